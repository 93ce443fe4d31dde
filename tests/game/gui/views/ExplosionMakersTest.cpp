// The view factory's blasts: a vanishing piece bursts by the class of the
// power-up it holds, once however often it is offered, at its view's place
// and scaled as its ring; other pieces and locks and gears do not; every
// blocker the tower has started to break bursts briefly, in order, and the
// tower's list of them empties.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gui/effects/IEffect.h"
#include "game/gui/effects/TExplosionEffect.h"
#include "game/gui/tower/TTowerMeasurement.h"
#include "game/gui/play/TTowerViewImpl.h"
#include "game/gui/views/TViewFactory.h"
#include "game/rules/level/TLevelSettings.h"
#include "game/rules/pieces/TDisappearingPiece.h"
#include "game/rules/pieces/TPowerUpPiece.h"
#include "game/rules/pieces/TStandardPiece.h"
#include "game/rules/powerups/TBigAreaBombPowerUp.h"
#include "game/rules/powerups/TChangeColorPowerUp.h"
#include "game/rules/powerups/TColorBombPowerUp.h"
#include "game/rules/powerups/TLinkPowerUps.h"
#include "game/rules/powerups/TTimeBombPowerUp.h"
#include "platform/text/Log.h"
#include "tests/game/gui/views/ViewTestKit.h"
#include "tests/support/FakeClock.h"
#include "tests/support/StringTableFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFileLayer.h"
#include "tests/support/game/FakeGameServices.h"
#include "tests/support/rules/KitPieceFactory.h"
#include "tests/support/rules/KitPowerUps.h"
#include "tests/support/rules/KitTower.h"
#include "tests/support/rules/RecordingScoringModel.h"
#include "tests/support/rules/RecordingSoundView.h"

namespace GUI {
namespace {

// Every vanishing piece in these tests has its view placed on ring 2, slot 7, and that same cell
// is handed to CreateExplosionEffect. The expected ring scale and screen position in the first
// test both follow from this cell.
constexpr int32_t kBlastCellRing = 2;
constexpr int32_t kBlastCellSlot = 7;

// Every picture the factory looks up records its draws into journal. The tower view is built from
// level settings that are read from a string table written into the test file layer.
class ExplosionMakersTest : public testing::Test {
 protected:
  ExplosionMakersTest() {
    SetLogFolder(logs.Path().c_str());
    // Pictures taken from registry append a RecordedDraw to journal each time they draw. DrawnOnce
    // reads those records back.
    HoldRecordingPictures(registry, &journal);
    // The level file has to exist before Load, a few lines below, reads it. It gives level 1 a
    // "Lvl01 Max Rings" row of 4.
    WriteStringTable(files, "levels/journey.xml", {{"Lvl01 Max Rings", "4"}});
    factory = std::make_unique<TViewFactory>(&registry, nullptr, false, 1.0f);
    // Load's result is dereferenced without a check, so the string table above must load.
    // towerView is declared after factory and the fakes it is built from, so it is destroyed
    // before them.
    towerView = CreateTowerView(
        *factory, nullptr, playModes, playRecords,
        *GamePlay::TLevelSettings::Load({1, 1}, "levels/journey.xml", false));
  }

  // A piece of colour 1 holding the power-up (none when empty), vanishing,
  // with the view of a standard piece at the blast cell.
  GamePlay::TPiecePtr Vanishing(const GamePlay::TPowerUpPtr& held,
                                const GamePlay::TPowerUpPtr& extra = nullptr) {
    auto inner = std::make_shared<GamePlay::TPowerUpPiece>(1, nullptr, nullptr);
    // The held power-up goes on the inner piece. The first test's choice of blast depends on this
    // power-up, not on the wrapper's extra one.
    inner->ClearPowerUp(held);
    // extra is a second power-up given to the vanishing wrapper.
    // OnlyTheCellThatHeldThePowerUpBursts passes a bomb here and expects no blast.
    auto piece = std::make_shared<GamePlay::TDisappearingPiece>(inner, extra);
    piece->SetView(factory->CreateStandardView(piece));
    // The view must have its cell before the test reads GetScreenPos as the expected blast
    // position.
    piece->GetView()->SetCell(kBlastCellRing, kBlastCellSlot, false);
    return piece;
  }

  // What one draw of the effect drew.
  RecordedDraw DrawnOnce(IEffect& effect) {
    // Clearing first makes the count below cover only this one draw.
    journal.clear();
    effect.Draw();
    EXPECT_EQ(journal.size(), 1u);
    // If nothing was drawn, a default record is returned so the checks that follow fail cleanly
    // instead of reading an empty vector.
    return journal.empty() ? RecordedDraw{} : journal.front();
  }

  // Blast scales are checked as multiples of this ring's horizontal scale. For example, a colour
  // change on ring 2 is expected at RingScale(2) * 1.5.
  float RingScale(int32_t ring) { return factory->GetMeasurement()->GetRingScaleX(ring); }

  TempFolder logs;
  TestFileLayer files;
  FakeClock clock;
  TGraphicRegistry registry;
  // Declared before factory and towerView, so it is destroyed after them and outlives the pictures
  // that write into it.
  std::vector<RecordedDraw> journal;
  std::unique_ptr<TViewFactory> factory;
  FakePlayModes playModes;
  FakePlayRecords playRecords;
  std::unique_ptr<TTowerViewImpl> towerView;
};

TEST_F(ExplosionMakersTest, AVanishingPieceBurstsByThePowerUpItHolds) {
  struct Case {
    const char* what;
    GamePlay::TPowerUpPtr powerUp;
    std::string blast;  // empty: no blast
    float scale;
  };
  // Colour bomb and colour change share one picture, drawn at 1 and 1.5 times the ring scale. The
  // time, big-area and ring bombs are drawn at 3 times, and the time bomb uses its own picture. A
  // lock, a gear or no power-up gives no effect.
  const Case cases[] = {
      {"colour bomb", std::make_shared<GamePlay::TColorBombPowerUp>(), "sprites/abomb-exp", 1.0f},
      {"time bomb", std::make_shared<GamePlay::TTimeBombPowerUp>(nullptr, 0.1f),
       "sprites/areabomb-exp-org", 3.0f},
      {"big-area bomb", std::make_shared<GamePlay::TBigAreaBombPowerUp>(1, 1, false, false, false),
       "sprites/abomb-exp", 3.0f},
      {"ring bomb", std::make_shared<GamePlay::TBigAreaBombPowerUp>(0, 6, false, false, true),
       "sprites/abomb-exp", 3.0f},
      {"colour change", std::make_shared<GamePlay::TChangeColorPowerUp>(), "sprites/abomb-exp", 1.5f},
      {"lock", std::make_shared<GamePlay::TLockPowerUp>(), "", 0.0f},
      {"gear", std::make_shared<GamePlay::TGearPowerUp>(), "", 0.0f},
      {"none", nullptr, "", 0.0f},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh piece, because a piece bursts only once however often it is offered.
    GamePlay::TPiecePtr piece = Vanishing(c.powerUp);
    std::unique_ptr<IEffect> effect =
        factory->CreateExplosionEffect(kBlastCellRing, kBlastCellSlot, piece);
    if (c.blast.empty()) {
      EXPECT_EQ(effect, nullptr) << c.what;
      // Skipping the draw checks keeps the loop from dereferencing a null effect.
      continue;
    }
    // ASSERT ends the test before the static_cast and the draw can touch a null effect.
    ASSERT_NE(effect, nullptr) << c.what;
    // The static_cast holds only if the factory returns a TExplosionEffect. Every power-up blast
    // is expected to last 800 ms.
    EXPECT_FLOAT_EQ(static_cast<TExplosionEffect&>(*effect).GetDuration(), 800.0f) << c.what;
    const RecordedDraw drawn = DrawnOnce(*effect);
    EXPECT_EQ(drawn.name, c.blast) << c.what;
    EXPECT_FLOAT_EQ(drawn.scaleX, RingScale(kBlastCellRing) * c.scale) << c.what;
    // The expected place is read from the piece's own view, so the check does not depend on where
    // the measurement puts ring 2, slot 7.
    const TVec2 place = piece->GetView()->GetScreenPos();
    EXPECT_FLOAT_EQ(drawn.pos.x, place.x) << c.what;
    EXPECT_FLOAT_EQ(drawn.pos.y, place.y) << c.what;
  }
}

TEST_F(ExplosionMakersTest, APieceBurstsOnceHoweverOftenItIsOffered) {
  GamePlay::TPiecePtr piece = Vanishing(std::make_shared<GamePlay::TColorBombPowerUp>());
  int made = 0;
  // The same vanishing piece is offered on three frames. Only the first call may yield an effect.
  for (int frame = 0; frame < 3; ++frame) {
    if (factory->CreateExplosionEffect(kBlastCellRing, kBlastCellSlot, piece)) ++made;
  }
  EXPECT_EQ(made, 1);
}

// Pieces a bomb takes with it carry the bomb too; the bomb's own cell alone
// bursts. A piece that is not vanishing never does.
TEST_F(ExplosionMakersTest, OnlyTheCellThatHeldThePowerUpBursts) {
  // These constructor arguments match the "big-area bomb" case, which does burst when the inner
  // piece holds it.
  auto bomb = std::make_shared<GamePlay::TBigAreaBombPowerUp>(1, 1, false, false, false);
  // Here the bomb rides on the wrapper as its extra power-up while the inner piece holds nothing,
  // so no blast is expected.
  EXPECT_EQ(factory->CreateExplosionEffect(1, 0, Vanishing(nullptr, bomb)), nullptr);
  auto standing = std::make_shared<GamePlay::TPowerUpPiece>(1, nullptr, nullptr);
  standing->ClearPowerUp(bomb);
  // The standing piece is given a view, so a missing view cannot be what makes the result null.
  standing->SetView(factory->CreateStandardView(standing));
  EXPECT_EQ(factory->CreateExplosionEffect(1, 0, standing), nullptr);
}

TEST_F(ExplosionMakersTest, EachBreakingBlockerBurstsBrieflyInOrderAndTheListEmpties) {
  KitPieceFactory pieces(factory.get());
  RecordingScoringModel scoring;
  RecordingPowerUpFactory powerUps;
  RecordingSoundView sound;
  GamePlay::TTowerSetup setup;
  setup.scoring = &scoring;
  setup.powerUpFactory = &powerUps;
  setup.sound = &sound;
  // The three cells picked below are the positions of the non-'0' characters in these rows.
  KitTower kit(pieces, setup, {"A0000000000Z", "000000000000", "00000B000000"});
  // The test fills the tower's breaking list directly, so CreateBreakEffects sees exactly these
  // three entries.
  GamePlay::TBreakingList& breaking = kit.tower->GetBreakingList();
  // The first cell is deliberately out of ring order. The check that effects follow the list's
  // order therefore cannot pass by a sorted walk of the tower.
  const GamePlay::TCell cells[] = {{2, 5}, {0, 0}, {0, 11}};
  for (const GamePlay::TCell& cell : cells) {
    GamePlay::TPiecePtr piece = kit.tower->GetPiece(cell.ring, cell.slot);
    // Each view is placed at its cell so that GetScreenPos gives the spot the burst is expected
    // at.
    piece->GetView()->SetCell(cell.ring, cell.slot, false);
    breaking.emplace_back(cell.ring, piece);
  }
  std::vector<std::unique_ptr<IEffect>> effects;
  // A null entry sits at the front beforehand. The size of 4 and effects[0] staying null show that
  // CreateBreakEffects appends rather than replaces.
  effects.push_back(nullptr);  // what the list held before stays first
  factory->CreateBreakEffects(effects, *kit.tower);
  EXPECT_TRUE(kit.tower->GetBreakingList().empty());
  ASSERT_EQ(effects.size(), 4u);
  EXPECT_EQ(effects[0], nullptr);
  for (size_t k = 0; k < 3; ++k) {
    const GamePlay::TCell& cell = cells[k];
    // Index k + 1 skips the entry that was already there. The size assert above keeps this within
    // bounds.
    auto& burst = static_cast<TExplosionEffect&>(*effects[k + 1]);
    // A blocker's burst lasts 250 ms, against 800 ms for a power-up blast.
    EXPECT_FLOAT_EQ(burst.GetDuration(), 250.0f) << k;
    const RecordedDraw drawn = DrawnOnce(burst);
    // The recorded name is the registry key exactly as given, format marker included.
    EXPECT_EQ(drawn.name, "sprites/blockers/breaks-%d") << k;
    // The scale is three times the ring's scale. For example, cell (2, 5) gives RingScale(2) * 3,
    // and the two ring-0 cells give RingScale(0) * 3.
    EXPECT_FLOAT_EQ(drawn.scaleX, RingScale(cell.ring) * 3.0f) << k;
    // The expected place is read from the piece the tower still holds at that cell after the call.
    const TVec2 place = kit.tower->GetPiece(cell.ring, cell.slot)->GetView()->GetScreenPos();
    EXPECT_FLOAT_EQ(drawn.pos.x, place.x) << k;
    EXPECT_FLOAT_EQ(drawn.pos.y, place.y) << k;
  }
}

}  // namespace
}  // namespace GUI
