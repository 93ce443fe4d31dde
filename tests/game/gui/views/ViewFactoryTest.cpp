// The view factory: every picture of the views looked up by its name, none
// where the registry has none; the tower view made with the factory's parts;
// each maker's view drawing the pictures the piece's kind and colour call
// for; power-up views by the power-up's class, kept while their power-ups
// live; the grow and highlight marks; the one null view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/gui/effects/TBpmFlasher.h"
#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/tower/TTowerMeasurement.h"
#include "game/gui/play/TTowerViewImpl.h"
#include "game/gui/views/TDisappearingPieceView.h"
#include "game/gui/views/TViewFactory.h"
#include "game/rules/level/TLevelSettings.h"
#include "game/rules/pieces/TBlockedPiece.h"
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
#include "tests/support/rules/KitPowerUps.h"

namespace GUI {
namespace {

using Graphic = TViewGraphics::Graphic;

// Every picture of the views with the name it is held under.
std::vector<std::pair<std::string, Graphic TViewGraphics::*>> NamedSingles() {
  // Each registry name paired with the TViewGraphics member that should hold the picture
  // registered under it. The tests read a member through the pointer with graphics.*member. Names
  // ending in "%d" are registered and looked up as the literal string, pattern included.
  return {{"sprites/piece-spark-a8", &TViewGraphics::spark},
          {"sprites/blockers/piece-block12", &TViewGraphics::block},
          {"sprites/blockers/piece-blockers-darken", &TViewGraphics::darken},
          {"sprites/blockers/piece-blockers-alert", &TViewGraphics::alert},
          {"sprites/piece-edge-glow", &TViewGraphics::edgeGlow},
          {"sprites/blockers/breaks-%d", &TViewGraphics::breaks},
          {"sprites/piece-grow12", &TViewGraphics::grow},
          {"sprites/enery-filling-%d", &TViewGraphics::filling},
          {"sprites/piece-powerup-cbomb-%d", &TViewGraphics::colourBomb},
          {"sprites/piece-powerup-rbomb-%d", &TViewGraphics::ringBomb},
          {"sprites/piece-powerup-abomb-%d", &TViewGraphics::areaBomb},
          {"sprites/piece-powerup-clbomb-%d", &TViewGraphics::clBomb},
          {"sprites/piece-powerup-tbomb-%d", &TViewGraphics::timeBomb},
          {"sprites/piece-powerup-ccbomb-%d", &TViewGraphics::changeColour},
          {"sprites/piece-lock", &TViewGraphics::lock},
          {"sprites/piece-gear", &TViewGraphics::gear},
          {"sprites/piece-lock-glow", &TViewGraphics::lockGlow},
          {"sprites/piece-gear-glow", &TViewGraphics::gearGlow},
          {"sprites/blockers/counter/piece-blockers-ani", &TViewGraphics::blockerAnim},
          {"sprites/piece-counter-%d", &TViewGraphics::counter},
          {"sprites/piece-white", &TViewGraphics::white},
          {"sprites/abomb-exp", &TViewGraphics::bombBlast},
          {"sprites/areabomb-exp-org", &TViewGraphics::orangeBlast},
          {"backgrounds/longdialog", &TViewGraphics::dialog}};
}

// The colour lists: a name pattern with the colour's three letters for "*".
std::vector<std::pair<std::string, TViewGraphics::ByColour TViewGraphics::*>> NamedByColour() {
  // Each pattern expands to kColours names through ColourName, and the tests index the member's
  // list by that colour: (graphics.*list)[colour].
  return {{"sprites/piece-*-%d", &TViewGraphics::pieces},
          {"sprites/piece-spark-*", &TViewGraphics::sparkByColour},
          {"sprites/areabomb-exp-*", &TViewGraphics::areaBombByColour}};
}

// Takes the pattern by value and replaces its first '*' with the three letters at the colour's
// index. For example, ("sprites/piece-*-%d", 2) gives "sprites/piece-ind-%d". The pattern must
// contain a '*' and the colour must be below 6, or replace or the array index goes out of range.
std::string ColourName(std::string pattern, size_t colour) {
  static const char* const kLetters[] = {"blu", "grn", "ind", "org", "pur", "red"};
  return pattern.replace(pattern.find('*'), 1, kLetters[colour]);
}

// The fixture holds one registry and one journal shared by every recording graphic, so a single
// journal shows the order of draws across all pictures.
class ViewFactoryTest : public testing::Test {
 protected:
  // Points the log at the fixture's temporary folder, which is the log that LogLinesWith reads
  // back.
  ViewFactoryTest() { SetLogFolder(mLogs.Path().c_str()); }

  // Registers a fresh one-frame RecordingGraphic and returns it, so a test can check that the
  // factory hands back this very object by pointer.
  Graphic Hold(const std::string& name) {
    Graphic graphic = std::make_shared<RecordingGraphic>(name, &journal, 1);
    registry.Register(name.c_str(), graphic);
    return graphic;
  }

  // A level of four rings, as the play window gets it.
  std::unique_ptr<GamePlay::TLevelSettings> Settings() {
    // The string table has to be in the test file layer before Load reads it for level {1, 1}.
    WriteStringTable(mFiles, "levels/journey.xml", {{"Lvl01 Max Rings", "4"}});
    return GamePlay::TLevelSettings::Load({1, 1}, "levels/journey.xml", false);
  }

  // A factory whose pictures all record their draws, with its tower view.
  TViewFactory& Factory(bool ringHighlight = true) {
    // The pictures are registered before the factory is built, so the factory finds them. A second
    // call to Factory registers them again and replaces both the factory and the tower view.
    HoldRecordingPictures(registry, &journal);
    // The fixture's flasher drives the pulsing marks. ringHighlight decides whether CreateGrowView
    // gives a real view (see WithoutRingHighlightEveryGrowRequestGetsTheNullView).
    factory = std::make_unique<TViewFactory>(&registry, &flasher, ringHighlight, 1.0f);
    // Must follow the factory: PiecesBeforeTheTowerViewGetTheNullView shows that pieces made
    // before a tower view exists only get the null view.
    towerView = CreateTowerView(*factory, nullptr, playModes, playRecords, *Settings());
    return *factory;
  }

  // The piece with the view the maker gives it.
  template <class Maker>
  GamePlay::TPiecePtr WithView(GamePlay::TPiecePtr piece, Maker maker) {
    // The maker receives the piece before the piece has a view, and the view it returns is stored
    // on that same piece.
    piece->SetView(maker(piece));
    return piece;
  }
  GamePlay::TPiecePtr Standard(int32_t colour) {
    return WithView(
        std::make_shared<GamePlay::TStandardPiece>(colour),
        [this](const GamePlay::TPiecePtr& p) { return factory->CreateStandardView(p); });
  }
  // With no inner piece, -1 is passed as the blocker's colour. Otherwise the inner piece's own
  // colour is passed.
  GamePlay::TPiecePtr Blocker(GamePlay::TPiecePtr inner) {
    // The lambda below captures colour by reference. That only works because WithView calls the
    // maker at once, before this function returns.
    const int32_t colour = inner ? inner->GetColour() : -1;
    return WithView(
        std::make_shared<GamePlay::TBlockedPiece>(inner, true, nullptr, nullptr),
        [&](const GamePlay::TPiecePtr& p) { return factory->CreateBlockedView(p, colour); });
  }

  // What drawing the view in place drew.
  std::vector<std::string> DrawnInPlace(const GamePlay::TPieceViewPtr& view) {
    // The journal is shared by every picture, so it is cleared first to leave only this draw's
    // entries.
    journal.clear();
    view->DrawInPlace();
    return DrawnNames(journal);
  }

  // Counts every occurrence of the text in the whole log file, not only whole lines.
  size_t LogLinesWith(const std::string& text) const {
    const std::string log = ReadWholeFile(GetLogPath().CStr());
    size_t count = 0;
    // The next search starts one character past the last hit, so overlapping hits count too: "aa"
    // in "aaa" counts 2.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }

  TempFolder mLogs;
  TestFileLayer mFiles;
  FakeClock clock;
  TBpmFlasher flasher{120.0f};
  TGraphicRegistry registry;
  std::vector<RecordedDraw> journal;
  std::unique_ptr<TViewFactory> factory;
  FakePlayModes playModes;
  FakePlayRecords playRecords;
  // Declared after factory, so it is destroyed before the factory it was made from.
  std::unique_ptr<TTowerViewImpl> towerView;
};

// Registers every single picture and every colour picture, then checks that the factory holds
// exactly the registered object for each one.
TEST_F(ViewFactoryTest, EveryPictureIsTheOneHeldUnderItsName) {
  std::vector<std::pair<Graphic, Graphic>> expected;  // held, fetched
  for (const auto& [name, member] : NamedSingles()) expected.emplace_back(Hold(name), nullptr);
  for (const auto& [pattern, list] : NamedByColour()) {
    for (size_t colour = 0; colour < TViewGraphics::kColours; ++colour) {
      // Orange (colour 3) of the area-bomb blasts is skipped. ColourName gives
      // "sprites/areabomb-exp-org" for it, and that name is already registered above as
      // orangeBlast.
      if (pattern != "sprites/areabomb-exp-*" || colour != 3) Hold(ColourName(pattern, colour));
    }
  }
  // No flasher is needed just to look up the pictures.
  TViewFactory factory(&registry, nullptr, true, 1.0f);
  const TViewGraphics& graphics = factory.GetGraphics();
  for (const auto& [name, member] : NamedSingles()) {
    // The not-null check stops a missing picture from passing the equality below as null equal to
    // null.
    EXPECT_NE(graphics.*member, nullptr) << name;
    EXPECT_EQ(graphics.*member, registry.GetGraphic(name.c_str())) << name;
  }
  for (const auto& [pattern, list] : NamedByColour()) {
    for (size_t colour = 0; colour < TViewGraphics::kColours; ++colour) {
      std::string name = ColourName(pattern, colour);
      EXPECT_NE((graphics.*list)[colour], nullptr) << name;
      EXPECT_EQ((graphics.*list)[colour], registry.GetGraphic(name.c_str())) << name;
    }
  }
  // The orange slot of the area-bomb list and orangeBlast are the same object, because both are
  // fetched under one name.
  EXPECT_EQ(graphics.areaBombByColour[3], graphics.orangeBlast);
}

// Only the orange piece picture is registered, so every other colour and every single picture must
// stay null rather than fall back to something else.
TEST_F(ViewFactoryTest, NamesTheRegistryLacksLeaveEmptyPictures) {
  Graphic orange = Hold("sprites/piece-org-%d");
  TViewFactory factory(&registry, nullptr, false, 1.0f);
  const TViewGraphics& graphics = factory.GetGraphics();
  EXPECT_EQ(graphics.pieces[3], orange);
  for (size_t colour : {0u, 1u, 2u, 4u, 5u}) EXPECT_EQ(graphics.pieces[colour], nullptr) << colour;
  for (const auto& [name, member] : NamedSingles()) EXPECT_EQ(graphics.*member, nullptr) << name;
}

TEST_F(ViewFactoryTest, TheTowerViewIsCentredAndMeasuredByTheFactory) {
  // The ring record file is written before the factory is built, so the measurement's radius comes
  // from it.
  WriteStringTable(mFiles, TRingRecord::kFileName, {{"Ring Radius", "80"}});
  TViewFactory factory(&registry, nullptr, false, 1.0f);
  std::unique_ptr<TTowerViewImpl> view = CreateTowerView(factory, nullptr, playModes, playRecords, *Settings());
  EXPECT_EQ(view->GetCentre(), (GamePlay::TPoint{400, 300}));
  // The tower view uses the factory's own measurement object, compared here by pointer.
  EXPECT_EQ(view->GetMeasurement(), factory.GetMeasurement());
  EXPECT_FLOAT_EQ(view->GetMeasurement()->GetRadius(5), 40);
}

// GetNullView returns the same object every time. SetCell and Draw leave it at ring 0 and screen
// position (0, 0), and drawing it records nothing.
TEST_F(ViewFactoryTest, TheNullViewIsOneObjectThatDrawsNothingAtTheOrigin) {
  TViewFactory& views = Factory();
  GamePlay::TPieceViewPtr null = views.GetNullView();
  ASSERT_NE(null, nullptr);
  EXPECT_EQ(views.GetNullView(), null);
  null->SetCell(2, 5, true);
  null->Draw(TVec2(100, 100), 1.0f, 1.0f, 1.0f, 0.0f);
  EXPECT_TRUE(DrawnInPlace(null).empty());
  EXPECT_EQ(null->GetRing(), 0);
  EXPECT_EQ(null->GetScreenPos().x, 0);
  EXPECT_EQ(null->GetScreenPos().y, 0);
}

// Every view stands where the tower view says; before there is one, pieces
// are left undrawn rather than placed nowhere.
TEST_F(ViewFactoryTest, PiecesBeforeTheTowerViewGetTheNullView) {
  HoldRecordingPictures(registry, &journal);
  TViewFactory views(&registry, &flasher, true, 1.0f);
  auto piece = std::make_shared<GamePlay::TStandardPiece>(1);
  // No tower view has been made, so both kinds of view come back as the null view, and each
  // request writes one log line (two in all).
  EXPECT_EQ(views.CreateStandardView(piece), views.GetNullView());
  EXPECT_EQ(views.CreateFallingView(piece), views.GetNullView());
  EXPECT_EQ(LogLinesWith("before the tower view was made"), 2u);
}

// For each of the six colours, the piece draws its colour picture and then the shared spark. The
// view made for the piece as it vanishes holds the spark of that same colour.
TEST_F(ViewFactoryTest, AStandardPieceDrawsItsColoursPictureAndVanishesWithItsColoursSpark) {
  Factory();
  // The same order as ColourName's letters, so an index here is a colour index.
  const char* const letters[] = {"blu", "grn", "ind", "org", "pur", "red"};
  for (int32_t colour = 0; colour < 6; ++colour) {
    GamePlay::TPiecePtr piece = Standard(colour);
    // The clock is started before drawing; the expected draws below include the spark.
    std::static_pointer_cast<GamePlay::TStandardPiece>(piece)->StartClock();
    const std::string name = std::string("sprites/piece-") + letters[colour] + "-%d";
    EXPECT_EQ(DrawnInPlace(piece->GetView()),
              (std::vector<std::string>{name, "sprites/piece-spark-a8"}))
        << colour;
    auto vanishing = std::make_shared<GamePlay::TDisappearingPiece>(piece, nullptr);
    auto view = std::dynamic_pointer_cast<TDisappearingPieceView>(
        factory->CreateDisappearingView(vanishing, nullptr));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSpark(),
              registry.GetGraphic((std::string("sprites/piece-spark-") + letters[colour]).c_str()))
        << colour;
  }
}

// Colours come from the level's files: one outside the six has no picture.
TEST_F(ViewFactoryTest, AColourOutsideTheSixGetsTheNullViewWithALogLine) {
  // -1, 6 and 1000 each give the null view with one "has no picture" log line, three lines in all.
  Factory();
  for (int32_t colour : {-1, 6, 1000}) {
    auto piece = std::make_shared<GamePlay::TStandardPiece>(colour);
    EXPECT_EQ(factory->CreateStandardView(piece), factory->GetNullView()) << colour;
  }
  EXPECT_EQ(LogLinesWith("has no picture"), 3u);
}

TEST_F(ViewFactoryTest, APowerUpPieceOfNoColourIsDrawnByItsPowerUpAlone) {
  Factory();
  struct Case {
    int32_t colour;
    bool carriesBomb;
    std::vector<std::string> drawn;
  };
  // Colour -1 without the bomb draws nothing. Colour -1 after ClearPowerUp(bomb) draws only the
  // bomb. Colour 2 draws the indigo picture and then the bomb.
  const Case cases[] = {
      {-1, false, {}},
      {-1, true, {"sprites/piece-powerup-cbomb-%d"}},
      {2, false, {"sprites/piece-ind-%d", "sprites/piece-powerup-cbomb-%d"}},
  };
  for (const Case& c : cases) {
    auto piece = std::make_shared<GamePlay::TPowerUpPiece>(c.colour, nullptr, nullptr);
    GamePlay::TPowerUpPtr bomb = std::make_shared<GamePlay::TColorBombPowerUp>();
    // The bomb view is made before the piece view, and the bomb lives to the end of each pass, so
    // its weakly held view is still there when the piece is drawn.
    bomb->SetView(factory->CreatePowerUpView(bomb));
    if (c.carriesBomb) piece->ClearPowerUp(bomb);
    piece->SetView(factory->CreatePowerUpPieceView(piece));
    EXPECT_EQ(DrawnInPlace(piece->GetView()), c.drawn) << c.colour << " " << c.carriesBomb;
  }
}

TEST_F(ViewFactoryTest, APlainBlockerHasAPictureOfItsOwnAndOneAroundAPieceShowsThePiece) {
  Factory();
  // A blocker with nothing inside draws its own block picture. Around a standard piece, it draws
  // the piece's colour picture in place of the block. In both cases the blocker animation is drawn
  // last.
  EXPECT_EQ(DrawnInPlace(Blocker(nullptr)->GetView()),
            (std::vector<std::string>{"sprites/blockers/piece-block12",
                                      "sprites/blockers/counter/piece-blockers-ani"}));
  EXPECT_EQ(DrawnInPlace(Blocker(Standard(2))->GetView()),
            (std::vector<std::string>{"sprites/piece-ind-%d",
                                      "sprites/blockers/counter/piece-blockers-ani"}));
}

// Each case draws with the glow asked for (the first argument of Draw). The second loop checks the
// power-ups that get no view at all.
TEST_F(ViewFactoryTest, EachPowerUpClassGetsItsPictureAndGlow) {
  Factory();
  struct Case {
    const char* what;
    GamePlay::TPowerUpPtr powerUp;
    std::vector<std::string> drawn;  // with the glow asked for
  };
  const Case cases[] = {
      {"colour bomb",
       std::make_shared<GamePlay::TColorBombPowerUp>(),
       {"sprites/piece-powerup-cbomb-%d"}},
      {"lock",  // cross-fading two frames under its still picture
       std::make_shared<GamePlay::TLockPowerUp>(),
       {"sprites/piece-lock", "sprites/piece-lock", "sprites/piece-lock",
        "sprites/piece-lock-glow"}},
      {"gear",
       std::make_shared<GamePlay::TGearPowerUp>(),
       {"sprites/piece-gear", "sprites/piece-gear-glow"}},
      {"ring bomb",
       std::make_shared<GamePlay::TBigAreaBombPowerUp>(0, 6, false, false, true),
       {"sprites/piece-powerup-rbomb-%d"}},
      {"ring bomb of the small kind",
       std::make_shared<GamePlay::TBigAreaBombPowerUp>(0, 6, false, true, true),
       {"sprites/piece-powerup-rbomb-%d"}},
      {"area bomb",
       std::make_shared<GamePlay::TBigAreaBombPowerUp>(1, 1, false, false, false),
       {"sprites/piece-powerup-abomb-%d"}},
      {"small cross bomb",
       std::make_shared<GamePlay::TBigAreaBombPowerUp>(1, 1, true, true, false),
       {"sprites/piece-powerup-clbomb-%d"}},
      {"time bomb",
       std::make_shared<GamePlay::TTimeBombPowerUp>(nullptr, 0.1f),
       {"sprites/piece-powerup-tbomb-%d"}},
      {"change colour",
       std::make_shared<GamePlay::TChangeColorPowerUp>(),
       {"sprites/piece-powerup-ccbomb-%d"}},
  };
  for (const Case& c : cases) {
    std::shared_ptr<GamePlay::IPowerUpView> view = factory->CreatePowerUpView(c.powerUp);
    ASSERT_NE(view, nullptr) << c.what;
    journal.clear();
    view->Draw(true, 1, TVec2(100, 100), 1.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(DrawnNames(journal), c.drawn) << c.what;
  }
  // The RecordingPowerUp reports the ColorBomb kind yet still gets no view. This shows the view is
  // chosen by the object's class and not by the kind it reports.
  for (GamePlay::TPowerUpPtr viewless :
       {GamePlay::TPowerUpPtr(std::make_shared<GamePlay::TLockBreakerPowerUp>()),
        GamePlay::TPowerUpPtr(std::make_shared<GamePlay::TGearBreakerPowerUp>()),
        GamePlay::TPowerUpPtr(
            std::make_shared<RecordingPowerUp>(GamePlay::TPowerUpKind::ColorBomb))}) {
    EXPECT_EQ(factory->CreatePowerUpView(viewless), nullptr);
  }
}

// A power-up holds its view weakly: the view must last while the power-up
// does, and no longer.
TEST_F(ViewFactoryTest, APowerUpsViewLivesAsLongAsThePowerUp) {
  // Once the lock is reset, its view is expected to be released while the next power-up view is
  // being made. It is not expected to go at the reset itself.
  Factory();
  GamePlay::TPowerUpPtr lock = std::make_shared<GamePlay::TLockPowerUp>();
  lock->SetView(factory->CreatePowerUpView(lock));
  std::weak_ptr<GamePlay::IPowerUpView> view = lock->GetView();
  EXPECT_FALSE(view.expired());
  lock.reset();
  GamePlay::TPowerUpPtr gear = std::make_shared<GamePlay::TGearPowerUp>();
  gear->SetView(factory->CreatePowerUpView(gear));
  EXPECT_TRUE(view.expired()) << "let go as the next view was made";
  EXPECT_NE(gear->GetView(), nullptr);
}

// Runs once without ring highlight and once with it. Each pass rebuilds the factory, the pictures
// and the tower view. A blocker gets the null grow view in both passes.
TEST_F(ViewFactoryTest, WithoutRingHighlightEveryGrowRequestGetsTheNullView) {
  for (bool ringHighlight : {false, true}) {
    Factory(ringHighlight);
    GamePlay::TPiecePtr standard = Standard(0);
    GamePlay::TPiecePtr blocker = Blocker(nullptr);
    EXPECT_EQ(factory->CreateGrowView(blocker), factory->GetNullView());
    GamePlay::TPieceViewPtr grow = factory->CreateGrowView(standard);
    if (!ringHighlight) {
      EXPECT_EQ(grow, factory->GetNullView());
      continue;
    }
    ASSERT_NE(grow, factory->GetNullView());
    // The cell is set on the standard piece's own view. The grow mark must then draw at that
    // view's screen position, so the mark follows the piece it was made for.
    standard->GetView()->SetCell(1, 4, false);
    EXPECT_EQ(DrawnInPlace(grow), (std::vector<std::string>{"sprites/piece-grow12"}));
    EXPECT_EQ(journal[0].pos.x, standard->GetView()->GetScreenPos().x);
    EXPECT_EQ(journal[0].pos.y, standard->GetView()->GetScreenPos().y);
    EXPECT_EQ(journal[0].alpha, 0.8f) << "neither strong nor pulsing";
  }
}

// In place a pulsing mark is faintest at mid-beat, where the flasher is now.
TEST_F(ViewFactoryTest, HighlightsByPieceKindAndAlert) {
  // The clock is moved 250 and the flasher updated before any mark is drawn. The assert pins the
  // pulse value at 1 that the case table's alphas assume.
  Factory();
  clock.Advance(250);
  flasher.Update(0.01f);
  ASSERT_FLOAT_EQ(flasher.GetPulseValue(), 1.0f);
  struct Case {
    bool blocked;
    bool alert;
    const char* graphic;
    float alpha;
  };
  // Non-alert marks use the darken picture at 0.8, and so does a blocker without alert. An alert
  // on a standard piece uses darken at full alpha. An alert on a blocker uses the alert picture at
  // 0.15.
  const Case cases[] = {
      {false, false, "sprites/blockers/piece-blockers-darken", 0.8f},
      {false, true, "sprites/blockers/piece-blockers-darken", 1.0f},
      {true, false, "sprites/blockers/piece-blockers-darken", 0.8f},
      {true, true, "sprites/blockers/piece-blockers-alert", 0.15f},
  };
  for (const Case& c : cases) {
    GamePlay::TPiecePtr piece = c.blocked ? Blocker(nullptr) : Standard(5);
    GamePlay::TPieceViewPtr mark = factory->CreateHighlightView(piece, c.alert);
    DrawnInPlace(mark);
    ASSERT_EQ(journal.size(), 1u) << c.blocked << c.alert;
    EXPECT_EQ(journal[0].name, c.graphic) << c.blocked << c.alert;
    EXPECT_FLOAT_EQ(journal[0].alpha, c.alpha) << c.blocked << c.alert;
  }
  // A power-up piece gets no highlight at all, even with alert: the null view.
  auto powerUpPiece = std::make_shared<GamePlay::TPowerUpPiece>(1, nullptr, nullptr);
  powerUpPiece->SetView(factory->CreatePowerUpPieceView(powerUpPiece));
  EXPECT_EQ(factory->CreateHighlightView(powerUpPiece, true), factory->GetNullView());
}

}  // namespace
}  // namespace GUI
