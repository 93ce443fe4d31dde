// Every power-up a match earns stands in its cell as a piece without a
// colour, drawn by its power-up's own picture alone; the player clicks it to
// set it off, so it must show. Level 1-1's tower is drawn by the tower view
// with our pictures, once with the cell vacant and once with the power-up
// piece in it on the innermost, smallest ring, and the pixels of the cell
// that the piece changed are counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "game/rules/pieces/IPiece.h"
#include "game/rules/pieces/IPieceFactory.h"
#include "game/rules/pieces/PieceMaking.h"
#include "game/rules/powerups/IPowerUpFactory.h"
#include "game/rules/powerups/TTimeBombPowerUp.h"
#include "tests/game/gui/play/TowerFrameRig.h"

namespace GUI {
namespace {

constexpr GamePlay::TLevelKey kLevelWithATimer{1, 1};
constexpr int32_t kSmallestRing = 0;
constexpr int32_t kTheSlot = 0;
// A fifth of the cell: an orb of the ring's height covers about a quarter.
constexpr double kLeastShareOfTheCell = 0.2;

class PowerUpPiecesPixelTest : public TowerFrameRig {
 protected:
  PowerUpPiecesPixelTest() {
    Build(kLevelWithATimer, "levels/world01.xml");
    if (!IsReady()) return;
    GamePlay::TTower& tower = *rig->tower;
    for (int32_t ring = 0; ring < static_cast<int32_t>(tower.GetRingCount()); ++ring) {
      for (int32_t slot = 0; slot < static_cast<int32_t>(tower.GetSlotCount()); ++slot) {
        tower.SetPiece(ring, slot, tower.GetPieceFactory()->GetEmptyPiece());
      }
    }
  }

  // A piece of the power-up a match earns by its creation code: colourless.
  GamePlay::TPiecePtr Earned(int32_t code) {
    GamePlay::TTower& tower = *rig->tower;
    return GamePlay::MakePowerUpPiece(*tower.GetPieceFactory(), *tower.GetPowerUpFactory(), code,
                                      GamePlay::IPiece::kNoColour);
  }

  // The pixels of the cell, and how many of them the piece changed.
  struct CellPixels {
    int32_t all = 0;
    int32_t changed = 0;
  };

  CellPixels DrawnInTheCell(const GamePlay::TPiecePtr& piece) {
    GamePlay::TTower& tower = *rig->tower;
    tower.SetPiece(kSmallestRing, kTheSlot, tower.GetPieceFactory()->GetEmptyPiece());
    const sys::Picture vacant = DrawFrame();
    tower.SetPiece(kSmallestRing, kTheSlot, piece);
    const sys::Picture occupied = DrawFrame();
    CellPixels pixels;
    for (int32_t y = 0; y < vacant.height; ++y) {
      for (int32_t x = 0; x < vacant.width; ++x) {
        int32_t ring = 0, slot = 0;
        if (!CellAt(x, y, ring, slot) || ring != kSmallestRing || slot != kTheSlot) continue;
        ++pixels.all;
        pixels.changed += (vacant.At(x, y) & 0xFFFFFFu) != (occupied.At(x, y) & 0xFFFFFFu);
      }
    }
    return pixels;
  }
};

TEST_F(PowerUpPiecesPixelTest, AnEarnedPowerUpShowsInItsCellOnTheSmallestRing) {
  ASSERT_TRUE(desktop.IsOpen());
  ASSERT_TRUE(IsReady()) << "level 1-1 of our data";
  const GamePlay::TPiecePtr timeBomb = Earned(GamePlay::IPowerUpFactory::kTimeBomb);
  ASSERT_NE(timeBomb, nullptr);
  ASSERT_TRUE(dynamic_cast<GamePlay::TTimeBombPowerUp*>(timeBomb->GetPowerUp().get()))
      << "level 1-1 has a timer, so its time bomb is one";
  struct Case {
    const char* what;
    int32_t code;
  };
  const Case cases[] = {
      {"time bomb", GamePlay::IPowerUpFactory::kTimeBomb},
      {"ring bomb", GamePlay::IPowerUpFactory::kRingBomb},
      {"small cross bomb", GamePlay::IPowerUpFactory::kSmallCrossBomb},
      {"area bomb", GamePlay::IPowerUpFactory::kAreaBomb},
      {"change colour", GamePlay::IPowerUpFactory::kChangeColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GamePlay::TPiecePtr piece = Earned(c.code);
    ASSERT_NE(piece, nullptr);
    const CellPixels pixels = DrawnInTheCell(piece);
    ASSERT_GT(pixels.all, 0);
    std::printf("%-16s drew %d of its cell's %d pixels\n", c.what, pixels.changed, pixels.all);
    EXPECT_GE(pixels.changed, kLeastShareOfTheCell * pixels.all)
        << pixels.changed << " of the cell's " << pixels.all << " pixels drawn";
  }
}

}  // namespace
}  // namespace GUI
