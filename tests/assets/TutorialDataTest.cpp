// Our tutorial scripts over the built data folder, read as the runner reads
// them: between them they use every attribute the runner knows, a delay,
// "StartNow", a modal dialog and an ending one, and every overlay names a
// graphic the registry preloads, so that it is there when the tutorial asks;
// and every dialog of every tutorial we ship stands inside the screen and
// off the rings of its level's tower.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/tower/TTowerMeasurement.h"
#include "game/gui/scenes/LuaTableReader.h"
#include "game/rules/level/TLevelSettings.h"
#include "tests/assets/DecodedPicture.h"
#include "platform/text/Log.h"
#include "tests/support/BuiltDataFolder.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TempFolder.h"
#include "windows/script/TLuaTable.h"
#include "windows/script/TScript.h"

namespace GUI {
namespace {

const char* const kOurTutorials[] = {"tutorials/tutorial0201.lua", "tutorials/tutorial0301.lua",
                                     "tutorials/tutorial0106.lua"};

const std::set<std::string> kEveryAttribute = {
    "Highlights", "Arrow",   "FixArrow", "FixArrows",      "Dialog",      "ModalDialog",  "ModalDialogEndGame",
    "LockRings",  "Overlay", "MoveRing", "ExplodePowerUp", "Elimination", "BombActivity",
};

// What the events of our scripts use between them.
struct TutorialUse {
  std::set<std::string> keys;
  std::set<std::string> eventNames;
  std::vector<std::string> overlays;
  int delayedEvents = 0;
  int events = 0;
};

std::string OverlayName(const TLuaTableEntry& entry) {
  if (const std::unique_ptr<TLuaTable> table = GetEntryTable(entry)) return table->GetStringAt(2, "").CStr();
  return GetEntryString(entry).CStr();
}

void NoteEvent(const TLuaTable& event, TutorialUse& use) {
  ++use.events;
  use.eventNames.insert(event.GetString("__eventname__", "").CStr());
  if (event.GetNumber("__delay__", 0.0) > 0.0) ++use.delayedEvents;
  for (const TLuaTableEntry& entry : ReadLuaTableEntries(&event)) {
    if (IsNumberKey(entry)) continue;
    use.keys.insert(entry.keyName.CStr());
    if (entry.keyName == "Overlay") use.overlays.push_back(OverlayName(entry));
  }
}

void NoteScript(const char* fileName, TutorialUse& use) {
  TScript script;
  RequireDataScript(script, fileName);
  const std::unique_ptr<TLuaTable> tutorial = script.GetTable("Tutorial");
  ASSERT_NE(tutorial, nullptr) << fileName;
  for (const TLuaTableEntry& entry : ReadLuaTableEntries(tutorial.get())) {
    const std::unique_ptr<TLuaTable> event = GetEntryTable(entry);
    ASSERT_NE(event, nullptr) << fileName << ": every entry is an event";
    EXPECT_EQ(std::string(event->GetString("__type__", "").CStr()), "Event") << fileName;
    NoteEvent(*event, use);
  }
}

class TutorialData : public testing::Test {
 protected:
  TutorialData() { SetLogFolder(mLogs.Path().c_str()); }
  std::string LogText() const { return ReadWholeFile(GetLogPath().CStr()); }

  FakePlatform platform;
  BuiltDataFolder folder;

 private:
  TempFolder mLogs;
};

TEST_F(TutorialData, OurScriptsUseEveryAttributeADelayStartNowAndBothKindsOfModalDialog) {
  TutorialUse use;
  for (const char* fileName : kOurTutorials) NoteScript(fileName, use);
  std::set<std::string> unused;
  std::set_difference(kEveryAttribute.begin(), kEveryAttribute.end(), use.keys.begin(), use.keys.end(),
                      std::inserter(unused, unused.end()));
  EXPECT_EQ(unused, std::set<std::string>{});
  EXPECT_GT(use.delayedEvents, 0);
  EXPECT_EQ(use.eventNames.count("StartNow"), 1u);
  EXPECT_GT(use.events, static_cast<int>(std::size(kOurTutorials)) * 3);
  const std::string log = LogText();
  EXPECT_EQ(log.find("rror"), std::string::npos) << log;
}

TEST_F(TutorialData, EveryOverlayNamesAPreloadedGraphic) {
  TutorialUse use;
  for (const char* fileName : kOurTutorials) NoteScript(fileName, use);
  ASSERT_FALSE(use.overlays.empty());
  TGraphicRegistry registry;
  registry.Preload();
  std::set<std::string> preloaded;
  for (const auto& action : registry.GetFetchQueue()) preloaded.insert(action->GetName().CStr());
  for (const std::string& overlay : use.overlays) EXPECT_EQ(preloaded.count(overlay), 1u) << overlay;
}

// The tutorials we ship, by their level: "tutorials/tutorialWWLL.lua".
std::vector<GamePlay::TLevelKey> ShippedTutorials() {
  std::vector<GamePlay::TLevelKey> keys;
  for (const auto& file : std::filesystem::directory_iterator(BuiltDataFolder::Path("tutorials"))) {
    unsigned world = 0, level = 0;
    char end = 0;
    const std::string name = file.path().filename().string();
    if (std::sscanf(name.c_str(), "tutorial%2u%2u.lu%c", &world, &level, &end) == 3 && end == 'a') {
      keys.push_back({world, level});
    }
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

const char* const kDialogKinds[] = {"Dialog", "ModalDialog", "ModalDialogEndGame"};

// The middles of every dialog item of the script's events.
std::vector<TVec2> DialogPlaces(const char* fileName) {
  TScript script;
  RequireDataScript(script, fileName);
  std::vector<TVec2> places;
  const std::unique_ptr<TLuaTable> tutorial = script.GetTable("Tutorial");
  for (const TLuaTableEntry& entry : ReadLuaTableEntries(tutorial.get())) {
    const std::unique_ptr<TLuaTable> event = GetEntryTable(entry);
    for (const char* kind : kDialogKinds) {
      const std::unique_ptr<TLuaTable> items = event ? event->GetTable(kind) : nullptr;
      // An item: { { x, y }, text }.
      for (const TLuaTableEntry& item : ReadLuaTableEntries(items.get())) {
        const std::unique_ptr<TLuaTable> itemTable = GetEntryTable(item);
        const std::unique_ptr<TLuaTable> place = itemTable ? itemTable->GetTableAt(1) : nullptr;
        if (place) {
          places.emplace_back(static_cast<float>(place->GetNumberAt(1, 0)), static_cast<float>(place->GetNumberAt(2, 0)));
        }
      }
    }
  }
  return places;
}

// What a picture shows: the rectangle of its pixels that are not wholly
// see-through, from its middle.
struct ShownBox {
  float left = 0, top = 0, right = 0, bottom = 0;
};

ShownBox ShownBoxOf(const DecodedPicture& picture) {
  int left = picture.Width(), top = picture.Height(), right = -1, bottom = -1;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.Rgba(x, y)[3] <= 16) continue;
      left = std::min(left, x), right = std::max(right, x + 1);
      top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
  }
  const float middleX = static_cast<float>(picture.Width()) / 2, middleY = static_cast<float>(picture.Height()) / 2;
  return {static_cast<float>(left) - middleX, static_cast<float>(top) - middleY, static_cast<float>(right) - middleX,
          static_cast<float>(bottom) - middleY};
}

// The tutorial message view draws each item's box, its background picture,
// centred on the item's place. What the box shows must lie inside the
// 800 x 600 screen and keep off the tower's outer ring, a circle round
// (400, 300), over the whole box and not only its middle.
TEST_F(TutorialData, EveryDialogStandsInsideTheScreenAndOffItsTowersRings) {
  const DecodedPicture box = LoadPicture("backgrounds/longdialog");
  ASSERT_TRUE(box.loaded);
  const ShownBox shown = ShownBoxOf(box);
  TTowerMeasurement measurement;
  const std::vector<GamePlay::TLevelKey> tutorials = ShippedTutorials();
  ASSERT_GE(tutorials.size(), std::size(kOurTutorials));
  int dialogs = 0;
  for (const GamePlay::TLevelKey& key : tutorials) {
    const TString stem = TString::Format("tutorials/tutorial%02u%02u", key.world, key.level);
    SCOPED_TRACE(stem.CStr());
    const std::unique_ptr<GamePlay::TLevelSettings> settings =
        GamePlay::TLevelSettings::Load(key, stem + ".xml", true);
    ASSERT_NE(settings, nullptr);
    const float outerRadius = measurement.GetRadius(settings->GetMaxRings() - 1);
    for (const TVec2& place : DialogPlaces((stem + ".lua").CStr())) {
      ++dialogs;
      SCOPED_TRACE(testing::Message() << "dialog at " << place.x << ", " << place.y);
      const float left = place.x + shown.left, top = place.y + shown.top;
      const float right = place.x + shown.right, bottom = place.y + shown.bottom;
      EXPECT_GE(left, 0.0f);
      EXPECT_GE(top, 0.0f);
      EXPECT_LE(right, 800.0f);
      EXPECT_LE(bottom, 600.0f);
      const float nearestX = std::clamp(400.0f, left, right);
      const float nearestY = std::clamp(300.0f, top, bottom);
      EXPECT_GT(std::hypot(nearestX - 400.0f, nearestY - 300.0f), outerRadius) << "the box covers the tower";
    }
  }
  EXPECT_GT(dialogs, 0);
}

}  // namespace
}  // namespace GUI
