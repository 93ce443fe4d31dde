/*
 * Turns a Lua tutorial script into a TTutorial. LoadTutorialScript runs the file and takes its
 * global "Tutorial" table. Each entry there whose "__type__" is "Event" becomes a TTutorialEvent,
 * in table order, with a name, a delay and a list of attributes. Each named key of an event picks
 * a builder from a static map, and that builder reads the key's value into one attribute. Unknown
 * keys, and attributes that a builder rejects by returning null, are left out without stopping the
 * event. Only the overlay builder acts at load time, since it registers its overlay with the
 * message view.
 */
#include "game/gui/scenes/TutorialScript.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "game/gui/tower/ScreenReach.h"
#include "game/gui/scenes/LuaTableReader.h"
#include "platform/file/FileIndex.h"
#include "platform/text/Log.h"
#include "windows/script/LuaBinding.h"
#include "windows/script/TLuaTable.h"
#include "windows/script/TScript.h"

namespace GUI::ScriptTutorial {

namespace {

// Where an overlay given only by its name is shown: the screen's centre.
const TVec2 kTutorialOverlayPlace(400.0f, 300.0f);

using TAttributePtr = std::shared_ptr<ITutorialAttribute>;
using TAttributeBuilder = TAttributePtr (*)(const TLuaTableEntry&, const TTutorialContext&);

int32_t TutorialInt(double number) { return LuaNumberToInt(number); }

// The tables of a list value, in table order.
std::vector<std::unique_ptr<TLuaTable>> ListTables(const TLuaTableEntry& entry) {
  // Items that are not tables are dropped, so a list element of the wrong type vanishes instead of
  // failing the whole attribute.
  std::vector<std::unique_ptr<TLuaTable>> tables;
  const std::unique_ptr<TLuaTable> list = GetEntryTable(entry);
  for (const TLuaTableEntry& item : ReadLuaTableEntries(list.get())) {
    if (std::unique_ptr<TLuaTable> table = GetEntryTable(item)) tables.push_back(std::move(table));
  }
  return tables;
}

// A null table gives the origin, and a missing coordinate falls back to 0; for example {120, 45}
// gives (120, 45) and {120} gives (120, 0).
TVec2 TablePoint(const TLuaTable* table) {
  if (!table) return TVec2();
  return TVec2(static_cast<float>(table->GetNumberAt(1, 0.0)), static_cast<float>(table->GetNumberAt(2, 0.0)));
}

// Positions 1 and 2 become the arrow's integer pair and key "r" its float; each has 0 as the
// fallback.
GamePlay::TArrow TableArrow(const TLuaTable& table) {
  return {{TutorialInt(table.GetNumberAt(1, 0.0)), TutorialInt(table.GetNumberAt(2, 0.0))},
          static_cast<float>(table.GetNumber("r", 0.0))};
}

// Whether a place that the script gives for what it names is on the screen
// or near it; logged when not.
bool IsTutorialPlace(const TVec2& place, const char* what, const TString& name) {
  if (IsWithinScreenReach(place)) return true;
  LogPrintf("Tutorial %s '%s' placed at (%g, %g) lies beyond the screen; it is left out", what, name.CStr(),
            place.x, place.y);
  return false;
}

// Each part has the shape {{x, y}, "text"}. Parts placed off the screen are dropped, so a dialog
// can end up with fewer items, or none.
std::vector<GamePlay::TDialogItem> DialogItems(const TLuaTableEntry& entry) {
  std::vector<GamePlay::TDialogItem> items;
  for (const std::unique_ptr<TLuaTable>& part : ListTables(entry)) {
    GamePlay::TDialogItem item{TablePoint(part->GetTableAt(1).get()), part->GetStringAt(2, "")};
    if (IsTutorialPlace(item.position, "dialog text", item.text)) items.push_back(std::move(item));
  }
  return items;
}

// Each cell has the shape {a, b, absolute = bool}, and "absolute" defaults to false.
TAttributePtr BuildHighlights(const TLuaTableEntry& entry, const TTutorialContext& context) {
  std::vector<TTutorialHighlight> cells;
  for (const std::unique_ptr<TLuaTable>& cell : ListTables(entry)) {
    cells.push_back({TutorialInt(cell->GetNumberAt(1, 0.0)), TutorialInt(cell->GetNumberAt(2, 0.0)),
                     cell->GetBool("absolute", false)});
  }
  return std::make_shared<TTutAttrHighlights>(context, std::move(cells));
}

TAttributePtr BuildArrow(const TLuaTableEntry& entry, const TTutorialContext& context) {
  const auto [ring, slot] = GetEntryIntPair(entry);
  return std::make_shared<TTutAttrArrow>(context, ring, slot);
}

// Takes a single arrow table. A value that is not a table yields null, which BuildEvent leaves
// out. FixArrows builds the same attribute type from a list.
TAttributePtr BuildFixArrow(const TLuaTableEntry& entry, const TTutorialContext& context) {
  const std::unique_ptr<TLuaTable> table = GetEntryTable(entry);
  if (!table) return nullptr;
  return std::make_shared<TTutAttrFixArrow>(context, std::vector<GamePlay::TArrow>{TableArrow(*table)});
}

TAttributePtr BuildFixArrows(const TLuaTableEntry& entry, const TTutorialContext& context) {
  std::vector<GamePlay::TArrow> arrows;
  for (const std::unique_ptr<TLuaTable>& table : ListTables(entry)) arrows.push_back(TableArrow(*table));
  return std::make_shared<TTutAttrFixArrow>(context, std::move(arrows));
}

TAttributePtr BuildDialog(const TLuaTableEntry& entry, const TTutorialContext& context) {
  return std::make_shared<TTutAttrDialog>(context, DialogItems(entry));
}

TAttributePtr BuildModalDialog(const TLuaTableEntry& entry, const TTutorialContext& context) {
  return std::make_shared<TTutAttrModalDialog>(context, DialogItems(entry), false);
}

// Same attribute as ModalDialog; only the trailing flag is set.
TAttributePtr BuildModalDialogEndGame(const TLuaTableEntry& entry, const TTutorialContext& context) {
  return std::make_shared<TTutAttrModalDialog>(context, DialogItems(entry), true);
}

TAttributePtr BuildLockRings(const TLuaTableEntry& entry, const TTutorialContext& context) {
  std::vector<int32_t> rings;
  const std::unique_ptr<TLuaTable> list = GetEntryTable(entry);
  for (const TLuaTableEntry& item : ReadLuaTableEntries(list.get())) {
    rings.push_back(TutorialInt(GetEntryNumber(item)));
  }
  return std::make_shared<TTutAttrLockRing>(context, std::move(rings));
}

// Accepts two forms: a table {{x, y}, name} placed where it says, or a bare name placed at
// kTutorialOverlayPlace.
TAttributePtr BuildOverlay(const TLuaTableEntry& entry, const TTutorialContext& context) {
  TVec2 place = kTutorialOverlayPlace;
  TString name;
  if (const std::unique_ptr<TLuaTable> table = GetEntryTable(entry)) {
    place = TablePoint(table->GetTableAt(1).get());
    name = table->GetStringAt(2, "");
  } else {
    name = GetEntryString(entry);
  }
  if (!IsTutorialPlace(place, "overlay", name)) return nullptr;
  // Registration happens here, while the script loads, and not when the event starts; an overlay
  // rejected for its place is never registered.
  context.messageView->AddOverlay(name);
  return std::make_shared<TTutAttrOverlay>(context, place, name);
}

TAttributePtr BuildMoveRing(const TLuaTableEntry& entry, const TTutorialContext& context) {
  const auto [ring, steps] = GetEntryIntPair(entry);
  return std::make_shared<TTutAttrMoveRing>(context, ring, steps);
}

TAttributePtr BuildExplode(const TLuaTableEntry& entry, const TTutorialContext& context) {
  const auto [ring, slot] = GetEntryIntPair(entry);
  return std::make_shared<TTutAttrExplode>(context, ring, slot);
}

TAttributePtr BuildElimination(const TLuaTableEntry& entry, const TTutorialContext& context) {
  // Any nonzero number turns elimination on.
  return std::make_shared<TTutAttrSetElimination>(context, GetEntryNumber(entry) != 0.0);
}

TAttributePtr BuildBombActivity(const TLuaTableEntry& entry, const TTutorialContext& context) {
  return std::make_shared<TTutAttrBombActivity>(context, GetEntryBool(entry));
}

TAttributeBuilder FindAttributeBuilder(const TString& key) {
  // The map is built on first use. Keys must match exactly, case included.
  static const std::map<std::string_view, TAttributeBuilder> kBuilders = {
      {"Highlights", BuildHighlights},
      {"Arrow", BuildArrow},
      {"FixArrow", BuildFixArrow},
      {"FixArrows", BuildFixArrows},
      {"Dialog", BuildDialog},
      {"ModalDialog", BuildModalDialog},
      {"ModalDialogEndGame", BuildModalDialogEndGame},
      {"LockRings", BuildLockRings},
      {"Overlay", BuildOverlay},
      {"MoveRing", BuildMoveRing},
      {"ExplodePowerUp", BuildExplode},
      {"Elimination", BuildElimination},
      {"BombActivity", BuildBombActivity},
  };
  const auto found = kBuilders.find(std::string_view(key.CStr()));
  // A null result tells BuildEvent to skip the key.
  return found == kBuilders.end() ? nullptr : found->second;
}

// A negative delay reads as none, never as a wait of weeks.
uint32_t EventDelay(const TLuaTable& table) {
  // The number is clamped before the unsigned cast: -3 gives 0, and 1500 gives 1500.
  return static_cast<uint32_t>(std::max(0, TutorialInt(table.GetNumber("__delay__", 0.0))));
}

TTutorialEventPtr BuildEvent(const TLuaTable& table, const TTutorialContext& context) {
  std::vector<TAttributePtr> attributes;
  for (const TLuaTableEntry& entry : ReadLuaTableEntries(&table)) {
    // The array part of an event table holds no attributes. "__eventname__" and "__delay__" have
    // no builder, so they are ignored here as well.
    if (IsNumberKey(entry)) continue;
    if (const TAttributeBuilder builder = FindAttributeBuilder(entry.keyName)) {
      if (TAttributePtr attribute = builder(entry, context)) attributes.push_back(std::move(attribute));
    }
  }
  return std::make_shared<TTutorialEvent>(table.GetString("__eventname__", ""), EventDelay(table), context.owner,
                                          std::move(attributes));
}

std::deque<TTutorialEventPtr> BuildEvents(const TString& fileName, const TLuaTable& tutorial,
                                          const TTutorialContext& context) {
  std::deque<TTutorialEventPtr> events;
  for (const TLuaTableEntry& entry : ReadLuaTableEntries(&tutorial)) {
    // A "TargetPieces" entry is skipped without a log message. Entries that are not tables are
    // also skipped without one, on the next check.
    if (!IsNumberKey(entry) && entry.keyName == "TargetPieces") continue;
    const std::unique_ptr<TLuaTable> table = GetEntryTable(entry);
    if (!table) continue;
    const TString type = table->GetString("__type__", "");
    // A table without "__type__" reads as the empty string, so it is logged and skipped too.
    if (type != "Event") {
      LogPrintf("Tutorial %s: an entry of type '%s' is no event; skipped", fileName.CStr(), type.CStr());
      continue;
    }
    events.push_back(BuildEvent(*table, context));
  }
  return events;
}

// The events of the script's "Tutorial" table; none when the script fails
// or sets no such table.
std::deque<TTutorialEventPtr> ReadTutorialEvents(const TString& fileName, const TTutorialContext& context) {
  TScript script;
  // When the script fails, the tutorial gets an empty queue.
  if (!RequireDataScript(script, fileName)) return {};
  const std::unique_ptr<TLuaTable> tutorial = script.GetTable("Tutorial");
  if (!tutorial) {
    LogPrintf("Tutorial %s sets no Tutorial table", fileName.CStr());
    return {};
  }
  return BuildEvents(fileName, *tutorial, context);
}

}  // namespace

std::unique_ptr<TTutorial> LoadTutorialScript(const TString& fileName, const TTutorialContext& context) {
  // A missing file gives null. A file that exists but fails, or that has no events, still gives a
  // TTutorial, just with nothing queued.
  if (!FileExists(fileName)) return nullptr;
  return std::make_unique<TTutorial>(context, ReadTutorialEvents(fileName, context));
}

}  // namespace GUI::ScriptTutorial
