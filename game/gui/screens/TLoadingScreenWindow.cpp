/*
 * Runs the loading screen from its update task. PostCreate has the graphics registry queue its
 * preload list and keeps the count it returns. Each TGameUpdateWindow tick calls Update with a 10
 * ms budget. Update decodes waiting sounds and fetches queued graphics, then shows the progress.
 * When the queue is found empty, FinishLoading marks the screen finished, prepares every graphic
 * and presses the hidden close button. After that, Update returns false.
 */
#include "game/gui/screens/TLoadingScreenWindow.h"

#include <algorithm>

#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/screens/GameWindowTasks.h"
#include "media/sound/TSound.h"
#include "platform/TPlatform.h"
#include "platform/xml/TStringTable.h"
#include "windows/kinds/TButton.h"
#include "windows/kinds/TText.h"

namespace GUI {

namespace {

// The clock is checked only after each decode or fetch, so one slow item can carry a slice past
// this budget.
constexpr uint32_t kLoadingSliceBudget = 10;
// The phase added per update at full progress; at 50% progress each update adds 0.025.
constexpr float kLoadingPhasePerProgress = 0.05f;

}  // namespace

TClassId TLoadingScreenWindow::ClassId() {
  static const char id = 0;
  return &id;
}

TLoadingScreenWindow* TLoadingScreenWindow::Cast(TWindow* window) {
  return window && window->IsKindOf(ClassId()) ? static_cast<TLoadingScreenWindow*>(window) : nullptr;
}

std::unique_ptr<TWindow> TLoadingScreenWindow::Create() { return std::make_unique<TLoadingScreenWindow>(); }

bool TLoadingScreenWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

void TLoadingScreenWindow::OnCreated() { StartInTopDialog(std::make_unique<TGameUpdateWindow>(*this)); }

void TLoadingScreenWindow::PostCreate() {
  mTotal = TGraphicRegistry::Instance().Preload();
  if (TButton* button = TButton::Cast(FindInDialog(*this, "hiddenCloseButton"))) button->ClearFlags(kWindowVisible);
}

void TLoadingScreenWindow::Draw() {
  TPlatform* platform = TPlatform::Instance();
  if (platform && platform->Begin2d()) platform->End2d();
}

bool TLoadingScreenWindow::Update(uint32_t budget) {
  if (mFinished) return false;
  TGraphicRegistry& registry = TGraphicRegistry::Instance();
  // Reset before Start, so the slice measures only this call's work and not the time since the
  // previous update.
  mSliceClock->Reset();
  mSliceClock->Start();
  // A do-while does at least one decode or fetch even with a budget of 0. Here continue jumps to
  // the budget check, so sound decoding also stops when the slice is used up.
  do {
    // The sounds opened before this screen showed come first: the title
    // menu after it plays them.
    if (TSound::DecodeNextWaiting()) continue;
    // The queue is looked at only once DecodeNextWaiting reports false, so loading cannot finish
    // ahead of the waiting sounds.
    if (registry.GetFetchQueue().empty()) {
      FinishLoading();
      return false;
    }
    registry.FetchNext();
    ++mDone;
  } while (mSliceClock->GetTime() < budget);
  ShowProgress();
  Invalidate();
  return true;
}

// Nothing queued by this screen's Preload (the registry knew names
// already) counts as loaded, whatever the queue still holds.
void TLoadingScreenWindow::ShowProgress() {
  const float progress =
      mTotal == 0 ? 1.0f : std::min(1.0f, static_cast<float>(mDone) / static_cast<float>(mTotal));
  mMenuPhase += progress * kLoadingPhasePerProgress;
  TGraphicRegistry::Instance().SetMenuPhase(mMenuPhase);
  TText* text = TText::Cast(FindInDialog(*this, "loadingText"));
  TPlatform* platform = TPlatform::Instance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  if (!text || !strings) return;
  // The int cast truncates and %02d pads: progress 0.079 shows as 07%.
  const TString percentage = TString::Format("%02d%%", static_cast<int>(progress * 100.0f));
  text->SetLabel(strings->GetString("LoadingLabel", percentage));
}

void TLoadingScreenWindow::FinishLoading() {
  mFinished = true;
  TGraphicRegistry::Instance().FetchAll();
  if (TButton* button = TButton::Cast(FindInDialog(*this, "hiddenCloseButton"))) button->DoCommand();
}

bool TGameUpdateWindow::Animate() {
  TLoadingScreenWindow* window = TLoadingScreenWindow::Cast(GetWindow());
  return window && window->Update(kLoadingSliceBudget);
}

}  // namespace GUI
