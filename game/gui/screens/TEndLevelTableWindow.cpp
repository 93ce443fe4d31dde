/*
 * Builds the table shown between levels. OnCreated attaches a redraw task to the top modal dialog
 * and reads the tips file, then PostCreate fills the level label, the total score and one random
 * tip from the world data's last level result. The update task and InvalidateRect both make every
 * redraw cover the whole 800 by 600 screen. On the host portal the "Reset" child is hidden.
 */
#include "game/gui/screens/TEndLevelTableWindow.h"

#include <cstdlib>

#include "game/gui/progress/IPlayModes.h"
#include "game/gui/progress/TWorldData.h"
#include "game/gui/screens/ScreenLookups.h"
#include "game/rules/scoring/TLevelResult.h"
#include "platform/TPlatform.h"
#include "platform/xml/TStringTable.h"
#include "windows/core/TWindowManager.h"
#include "windows/kinds/TButton.h"
#include "windows/kinds/TModalWindow.h"
#include "windows/kinds/TText.h"

namespace GUI {

namespace {

constexpr uint32_t kTableUpdatePeriod = 10;
constexpr const char* kTipsFile = "levels/gametips.xml";
// The portal mode on which OnCreated hides "Reset"; every other mode keeps it.
constexpr int32_t kHostPortal = 1;
constexpr int32_t kTableScreenWidth = 800;
constexpr int32_t kTableScreenHeight = 600;

void SetTableText(TWindow* window, const TString& text) {
  if (TText* shown = TText::Cast(window)) shown->SetLabel(text);
}

}  // namespace

TClassId TEndLevelTableWindow::ClassId() {
  // The address of this function-local static differs for each class, so it serves as the class id
  // that IsKindOf compares; its value is never read.
  static const char id = 0;
  return &id;
}

TEndLevelTableWindow* TEndLevelTableWindow::Cast(TWindow* window) {
  // Both null and windows of another kind give null, so callers need only one check.
  return window && window->IsKindOf(ClassId()) ? static_cast<TEndLevelTableWindow*>(window) : nullptr;
}

std::unique_ptr<TWindow> TEndLevelTableWindow::Create(const IPlayModes& modes) {
  return std::make_unique<TEndLevelTableWindow>(modes);
}

bool TEndLevelTableWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

std::vector<TString> TEndLevelTableWindow::LoadTips(const TString& fileName) {
  std::vector<TString> tips;
  TStringTable table;
  table.SetQuiet(true);
  if (!table.Load(fileName)) return tips;
  // Labels are counted up from 1 with no upper bound. The first empty or missing label ends the
  // list, so with labels 1, 2 and 4 present only the first two tips load.
  for (int32_t label = 1;; ++label) {
    TString tip = table.GetString(TString::Format("%d", label));
    if (tip.IsEmpty() || tip == TStringTable::kMissing) break;
    tips.push_back(tip);
  }
  return tips;
}

TString TEndLevelTableWindow::LevelText(const GamePlay::TLevelResult& result) {
  const auto world = static_cast<int32_t>(result.level.world);
  const auto level = static_cast<int32_t>(result.level.level);
  // World 2 level 5 gives "02-05" and world 0 level 4 gives "04". Because %02d only pads, larger
  // numbers still print in full.
  return world == 0 ? TString::Format("%02d", level) : TString::Format("%02d-%02d", world, level);
}

void TEndLevelTableWindow::OnCreated() {
  // Without a top modal dialog no update task starts, and the table redraws only when something
  // else invalidates it.
  if (TModalWindow* dialog = ScreenTopModal()) {
    auto task = std::make_unique<TGameUpdateEndLevelTableWindow>(*this);
    task->Start(kTableUpdatePeriod, true, true, false);
    dialog->AddTask(std::move(task));
  }
  mTips = LoadTips(kTipsFile);
  // The tips load on every portal; only the host portal goes on to hide Reset.
  if (mModes.GetPortalMode() != kHostPortal) return;
  if (TWindow* reset = FindInDialog(*this, "Reset")) reset->ClearFlags(kWindowVisible);
}

void TEndLevelTableWindow::PostCreate() {
  const GamePlay::TLevelResult& result = GamePlay::TWorldData::Instance().GetLevelResult();
  SetTableText(FindInDialog(*this, "CurrentLevel"), LevelText(result));
  SetTableText(FindInDialog(*this, "TotalScore"), TString::Format("%d", result.totalScore));
  // No tips to choose from shows no tip.
  const TString tip = mTips.empty() ? TString() : mTips[static_cast<size_t>(std::rand()) % mTips.size()];
  // The index is rand() modulo the tip count, so with 3 tips a rand of 7 picks tips[1]. An empty
  // label is set when no tips loaded.
  SetTableText(FindInDialog(*this, "GameTips"), tip);
}

bool TEndLevelTableWindow::InvalidateRect(TRect* rect) {
  // A null rect is refused and nothing is invalidated. Otherwise the caller's rect is overwritten
  // with the full screen before the base marks it dirty, so the caller also sees the enlarged
  // area.
  if (!rect) return false;
  *rect = TRect(0, 0, kTableScreenWidth, kTableScreenHeight);
  TWindow::InvalidateRect(rect);
  return true;
}

bool TGameUpdateEndLevelTableWindow::Animate() {
  TWindow* window = GetWindow();
  // Returning false once the window is gone ends the task.
  if (!window) return false;
  if (TModalWindow* dialog = ScreenTopModal()) dialog->Invalidate();
  window->Invalidate();
  return true;
}

}  // namespace GUI
