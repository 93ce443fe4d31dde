// How the dialogs of the game are laid out, read from the frames the game
// shows, each game in a child process of its own: titles stand clear of
// their panels' rims and the score table's rows inside its sheet's inner
// rim; the submission dialog hides what lies under it; the credits show on
// a picture of their own, not on black. With QUORVANE_FRAME_CAPTURE naming a
// folder, the frames looked at are written there as PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "app/TAppPlatform.h"
#include "game/gui/screens/THiscore.h"
#include "tests/game/gui/main/CopiedDataFolder.h"
#include "tests/game/gui/main/ScenarioChecks.h"
#include "tests/support/game/BuiltGameStart.h"
#include "windows/core/TMessage.h"
#include "windows/core/TWindowManager.h"
#include "windows/script/TWindowScript.h"

namespace GUI {
namespace {

// The paper panels' inner rim lies this far inside the picture's edge.
constexpr int32_t kLayoutInnerRim = 13;
// A title stands clear of the rim by about half its letters' height.
constexpr int32_t kLayoutTitleClearance = 16;
// The score table's sheet: its inner rim ends this far above its foot.
constexpr int32_t kLayoutSheetRimFromFoot = 17;
// Rows stand clear of the rim by at least this much.
constexpr int32_t kLayoutRowClearance = 6;
// Dialogs fade in within half a second.
constexpr uint32_t kLayoutFadedInMilliseconds = 1000;
constexpr uint32_t kLayoutStartUpMilliseconds = 3000;
constexpr uint32_t kLayoutWonFlowMilliseconds = 2100;
constexpr uint32_t kLayoutHurriedMilliseconds = 1200;
constexpr const char* kLayoutTargetRow = "L0101</Data></Cell><Cell><Data ss:Type=\"String\">";

// The dark ink of the panels' texts ("ink" of our palette, 27, 27, 42).
bool IsPanelInk(uint32_t pixel) {
  const uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
  return red + green + blue < 200;
}

// The first and last rows of a stretch of the frame that hold ink.
struct PanelInkRows {
  int32_t top = INT_MAX;
  int32_t bottom = -1;
};

PanelInkRows PanelInkIn(const sys::Picture& frame, const TRect& area) {
  PanelInkRows rows;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, frame.height); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, frame.width); ++x) {
      if (!IsPanelInk(frame.At(x, y))) continue;
      rows.top = std::min(rows.top, y);
      rows.bottom = std::max(rows.bottom, y);
    }
  }
  return rows;
}

TRect LaidOutRectOf(GameDriver& driver, const char* name) {
  TWindow* window = driver.WaitForWindow(name);
  return window ? window->GetScreenRect() : TRect();
}

// The title's ink, in the top `depth` rows of the panel, below its inner
// rim and away from its sides, stands clear of that rim.
void CheckTitleClearOfTheRim(GameDriver& driver, const char* panel, int32_t depth) {
  const TRect area = LaidOutRectOf(driver, panel);
  const int32_t belowTheRim = area.top + kLayoutInnerRim + 2;
  const PanelInkRows title =
      PanelInkIn(driver.ShownPicture(), TRect(area.left + 40, belowTheRim, area.right - 40, area.top + depth));
  driver.Check(title.bottom >= 0, std::string(panel) + ": its title is drawn");
  driver.Check(title.top >= area.top + kLayoutInnerRim + kLayoutTitleClearance,
               std::string(panel) + ": the title's top at " + std::to_string(title.top) + " touches the rim at " +
                   std::to_string(area.top + kLayoutInnerRim));
}

// Clicks the button, waits for the window it opens and for its fade-in,
// and captures the frame when asked.
void OpenAndLetFadeIn(GameDriver& driver, const char* button, const char* window, const char* capture) {
  driver.Click(button);
  driver.WaitForWindow(window);
  driver.AdvanceTime(kLayoutFadedInMilliseconds);
  CaptureScenarioFrame(driver, capture);
}

// The built data folder with level 1-1's target at a single point.
class ExpertAtOnePointData : public CopiedDataFolder {
 public:
  ExpertAtOnePointData() { SetRowValue("levels/scores.xml", kLayoutTargetRow, "1"); }
};

class LayoutScenario : public testing::Test {
 protected:
  BuiltGameStart game;
};

TEST_F(LayoutScenario, TheOptionsTitleStandsInsideItsPanel) {
  GameRun run = PlayGame(game.start, [](GameDriver& driver) {
    WaitForLoadedMenu(driver);
    OpenAndLetFadeIn(driver, "optionsButton", "optionsHeading", "options.png");
    CheckTitleClearOfTheRim(driver, "optionsBackground", 80);
    CloseWithACleanLog(driver);
  });
  EXPECT_EQ(run.failures, "");
}

// Under the submission dialog lies the panel of the scores on this computer,
// with its heading; hiding it changes nothing of the dialog's heading.
TEST_F(LayoutScenario, TheSubmissionDialogHidesWhatLiesUnderIt) {
  GameRun run = PlayGame(game.start, [](GameDriver& driver) {
    WaitForLoadedMenu(driver);
    driver.Click("viewhighscores");
    THiscore* screen = THiscore::Cast(driver.WaitForWindow("hiscoreScreen"));
    if (!driver.Check(screen != nullptr, "the hiscore screen shows")) return;
    TMessage submit(kMessageButtonPress, "submitscores", nullptr);
    screen->HandleMessage(submit);
    const TRect heading = LaidOutRectOf(driver, "header");
    driver.AdvanceTime(kLayoutFadedInMilliseconds);
    CaptureScenarioFrame(driver, "submit.png");
    const sys::Picture over = driver.ShownPicture();
    TWindow* under = driver.FindWindow("leftpanel");
    if (!driver.Check(under && heading.Width() > 0, "the panel and the dialog's heading are there")) return;
    under->ClearFlags(kWindowVisible);
    driver.Platform()->GetWindowManager()->GetRootWindow()->Invalidate();
    driver.AdvanceTime(kLayoutFadedInMilliseconds);
    const sys::Picture without = driver.ShownPicture();
    int32_t changed = 0;
    for (int32_t y = heading.top; y < heading.bottom; ++y) {
      for (int32_t x = heading.left; x < heading.right; ++x) changed += over.At(x, y) != without.At(x, y);
    }
    driver.Check(changed == 0, std::to_string(changed) + " pixels of the heading show what lies under it");
    CloseWithACleanLog(driver);
  });
  EXPECT_EQ(run.failures, "");
}

// The credits' backdrop: hardly a pixel of the frame is black.
TEST_F(LayoutScenario, TheCreditsShowOnABackdropOfTheirOwn) {
  GameRun run = PlayGame(game.start, [](GameDriver& driver) {
    WaitForLoadedMenu(driver);
    OpenAndLetFadeIn(driver, "optionsButton", "creditsButton", "options.png");
    OpenAndLetFadeIn(driver, "creditsButton", "creditsWindow", "credits.png");
    const sys::Picture frame = driver.ShownPicture();
    int32_t black = 0;
    for (const uint32_t pixel : frame.pixels) {
      black += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 30;
    }
    driver.Check(black * 20 < static_cast<int32_t>(frame.pixels.size()),
                 std::to_string(black) + " pixels of the credits are black");
    CloseWithACleanLog(driver);
  });
  EXPECT_EQ(run.failures, "");
}

// Level 1-1 won at expert level: the counted table's rows, the expert
// score's last, end above the sheet's inner rim; the table between levels
// that follows has its title inside its panel.
TEST(LayoutScenarioWon, TheTablesRowsAndTitleStandInsideTheirFrames) {
  ExpertAtOnePointData data;
  BuiltGameStart game;
  game.start.programFolder = data.ProgramFolder();
  GameRun run = PlayGame(game.start, [](GameDriver& driver) {
    WaitForLoadedMenu(driver);
    driver.Click("playButton");
    driver.WaitForWindow("worldName");
    driver.Click("level1");
    if (!driver.Check(driver.WaitForWindow("playWindow") != nullptr, "level 1-1 is played")) return;
    driver.AdvanceTime(kLayoutStartUpMilliseconds);
    driver.Platform()->GetWindowManager()->GetScript()->DoLuaString("GameFinish()", -1);
    driver.AdvanceTime(kLayoutWonFlowMilliseconds);
    driver.Check(driver.WaitForWindow("collectableTable") != nullptr, "the won flow opens the table");
    driver.Click("hurryButton");
    driver.AdvanceTime(kLayoutHurriedMilliseconds);
    driver.Check(driver.WaitForWindow("ExpertScore") != nullptr, "the expert score shows");
    CaptureScenarioFrame(driver, "table.png");
    const TRect sheet = LaidOutRectOf(driver, "tablePanel");
    const int32_t rim = sheet.bottom - kLayoutSheetRimFromFoot;
    const PanelInkRows rows = PanelInkIn(driver.ShownPicture(), TRect(sheet.left + 30, sheet.top, sheet.right - 30, rim));
    driver.Check(rows.bottom >= 0 && rows.bottom <= rim - kLayoutRowClearance,
                 "the last row ends at " + std::to_string(rows.bottom) + ", on the rim at " + std::to_string(rim));

    driver.Click("hurryButton");
    driver.AdvanceTime(kLayoutFadedInMilliseconds);
    driver.Click("hurryButton");
    OpenAndLetFadeIn(driver, "continueButton", "GameTips", "level-done.png");
    CheckTitleClearOfTheRim(driver, "tableBackground", 70);
    CloseWithACleanLog(driver);
  });
  EXPECT_EQ(run.failures, "");
}

}  // namespace
}  // namespace GUI
