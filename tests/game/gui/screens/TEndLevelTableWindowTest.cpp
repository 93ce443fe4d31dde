// The table between levels: the tips read from a tips file, the level and
// total shown from the last level's result, a tip picked when there are
// any, and the whole screen as its dirty area.
#include "game/gui/screens/TEndLevelTableWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/gui/progress/TWorldData.h"
#include "game/rules/scoring/TLevelResult.h"
#include "tests/game/gui/screens/ScreenDialogKit.h"
#include "tests/support/StringTableFile.h"
#include "tests/support/TestFileLayer.h"
#include "tests/support/game/FakeGameServices.h"
#include "windows/kinds/TText.h"

namespace GUI {
namespace {

// Rows labelled "1" to count, each holding "Tip n", so the text of the last tip read tells where
// loading stopped; a count of 3 gives ("1","Tip 1") to ("3","Tip 3").
TableRows NumberedTips(int count) {
  TableRows rows;
  for (int i = 1; i <= count; ++i) rows.emplace_back(std::to_string(i), "Tip " + std::to_string(i));
  return rows;
}

class EndLevelTableTest : public testing::Test {
 protected:
  // Each text gets an empty label and the synthetic font, so any label checked later was written
  // by the table.
  TText* AddText(const char* name) {
    TText* text = rig.Add(std::make_unique<TText>(), name);
    text->Setup("", 400, 40, 0, SyntheticFonts::kName, 10, TColor(1.0f, 1.0f, 1.0f, 1.0f));
    return text;
  }

  // The table as the script builds it, after its texts.
  TEndLevelTableWindow* AddTable() {
    auto* table = TEndLevelTableWindow::Cast(rig.Add(TEndLevelTableWindow::Create(modes), "endLevelTable"));
    // OnCreated runs before PostCreate, and the labels are checked only after both have returned.
    table->OnCreated();
    table->PostCreate();
    return table;
  }

  // The tips file that WriteStringTable writes is read back through this layer.
  TestFileLayer files;
  FakePlayModes modes;
  ScreenDialogKit rig;
};

TEST_F(EndLevelTableTest, TipsRunFromLabelOneToTheFirstMissingOrEmptyLabel) {
  struct TipsCase {
    const char* what;
    TableRows rows;
    size_t tips;
  };
  TableRows earlyEmpty = NumberedTips(12);
  // Index 4 holds label "5", so blanking it leaves four tips.
  earlyEmpty[4].second = "";
  TableRows gap = NumberedTips(3);
  // Labels run 1, 2, 3, 5: with no label 4, loading stops after three.
  gap.emplace_back("5", "Tip 5");
  const TipsCase cases[] = {
      {"labels 1 to 12", NumberedTips(12), 12},
      {"label 5 empty", earlyEmpty, 4},
      {"no label 4", gap, 3},
      {"no numbered label", {{"Tip", "Turn the rings"}}, 0},
  };
  for (const TipsCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteStringTable(files, "levels/gametips.xml", c.rows);
    const std::vector<TString> tips = TEndLevelTableWindow::LoadTips("levels/gametips.xml");
    ASSERT_EQ(tips.size(), c.tips);
    if (!tips.empty()) {
      // The last tip shows which label ended the run; for the "label 5 empty" case, c.tips is 4,
      // so the last tip is "Tip 4".
      EXPECT_STREQ(tips.back().CStr(), ("Tip " + std::to_string(c.tips)).c_str());
    }
  }
  // A missing file gives an empty list rather than a failure.
  EXPECT_TRUE(TEndLevelTableWindow::LoadTips("levels/missing.xml").empty());
}

TEST_F(EndLevelTableTest, LevelShowsAsWorldAndLevelOrTheZenLevelAlone) {
  struct LevelCase {
    uint32_t world;
    uint32_t level;
    const char* shown;
  };
  // With world 0, the Zen level shows alone in two digits (4 gives "04"); otherwise world and
  // level each take two digits joined by a dash (2 and 5 give "02-05").
  for (const LevelCase& c : {LevelCase{0, 4, "04"}, LevelCase{2, 5, "02-05"}, LevelCase{10, 12, "10-12"}}) {
    GamePlay::TLevelResult result;
    result.level = {c.world, c.level};
    EXPECT_STREQ(TEndLevelTableWindow::LevelText(result).CStr(), c.shown);
  }
}

TEST_F(EndLevelTableTest, TheTableShowsTheResultAndOneOfTheTips) {
  WriteStringTable(files, "levels/gametips.xml", NumberedTips(3));
  // The result lives in the shared world data, so the test sets level and score back to zero at
  // its end to keep later tests unaffected.
  GamePlay::TLevelResult& result = GamePlay::TWorldData::Instance().GetLevelResult();
  result.level = {2, 5};
  result.totalScore = 12345;
  TText* level = AddText("CurrentLevel");
  TText* total = AddText("TotalScore");
  TText* tip = AddText("GameTips");
  TEndLevelTableWindow* table = AddTable();
  EXPECT_STREQ(level->GetLabel().CStr(), "02-05");
  EXPECT_STREQ(total->GetLabel().CStr(), "12345");
  const std::string shown = tip->GetLabel().CStr();
  // The tip is picked from the three, so any of them passes.
  EXPECT_TRUE(shown == "Tip 1" || shown == "Tip 2" || shown == "Tip 3") << shown;
  EXPECT_EQ(table->GetTips().size(), 3u);
  result.level = {};
  result.totalScore = 0;
}

TEST_F(EndLevelTableTest, WithoutTipsTheTipIsEmpty) {
  // No tips file exists here, so the table clears the label that was set to "before".
  TText* tip = AddText("GameTips");
  tip->SetLabel("before");
  AddTable();
  EXPECT_STREQ(tip->GetLabel().CStr(), "");
}

TEST_F(EndLevelTableTest, TheDirtyAreaIsTheWholeScreen) {
  TEndLevelTableWindow* table = AddTable();
  // A null rectangle gives false; a given one is widened to the whole 800 by 600 screen.
  EXPECT_FALSE(table->InvalidateRect(nullptr));
  TRect rect(10, 10, 20, 20);
  EXPECT_TRUE(table->InvalidateRect(&rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 800);
  EXPECT_EQ(rect.bottom, 600);
}

}  // namespace
}  // namespace GUI
