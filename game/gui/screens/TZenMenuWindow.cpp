/*
 * The Zen menu's window. Its creation tells the play metrics that the menu is entered and starts
 * an update task in the top dialog. That task advances the graphics registry's menu phase on each
 * tick for as long as its window is still a Zen menu window. Each draw invalidates the root
 * window, so the whole screen repaints. Destruction tells the metrics the menu is left.
 */
#include "game/gui/screens/TZenMenuWindow.h"

#include "game/gui/effects/TFadeInTask.h"
#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/progress/IPlayRecords.h"
#include "game/gui/progress/TMetrics.h"
#include "game/gui/screens/ScreenWindowParts.h"
#include "platform/TPlatform.h"
#include "windows/core/TWindowManager.h"

namespace GUI {

namespace {

constexpr float kZenMenuFadeSpeed = 1.0f;

}  // namespace

// The address of this class's own Create function serves as its class id, so no other class can
// share it.
TClassId TZenMenuWindow::ClassId() { return reinterpret_cast<TClassId>(&TZenMenuWindow::Create); }

TZenMenuWindow* TZenMenuWindow::Cast(TWindow* window) {
  // A null window yields null rather than a failed check.
  return window && window->IsKindOf(ClassId()) ? static_cast<TZenMenuWindow*>(window) : nullptr;
}

std::unique_ptr<TWindow> TZenMenuWindow::Create(const IPlayRecords& records) {
  return std::make_unique<TZenMenuWindow>(records);
}

TZenMenuWindow::~TZenMenuWindow() {
  if (GamePlay::TMetrics* metrics = mRecords.GetMetrics()) metrics->LeaveZenMenu();
}

bool TZenMenuWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

void TZenMenuWindow::OnCreated() {
  if (GamePlay::TMetrics* metrics = mRecords.GetMetrics()) metrics->EnterZenMenu();
  // The task is bound to this window; its Animate re-checks the window's type on every tick.
  StartInTopDialog(std::make_unique<TGameUpdateZenMenuWindow>(*this));
}

void TZenMenuWindow::PostCreate() { TFadeInTask::AddToTopModal(*this, kZenMenuFadeSpeed); }

void TZenMenuWindow::Draw() {
  TPlatform* platform = TPlatform::Instance();
  if (!platform || !platform->Begin2d()) return;
  TWindowManager* manager = platform->GetWindowManager();
  // Invalidating the root, not this window, makes everything beneath the menu repaint as well.
  if (TWindow* root = manager ? manager->GetRootWindow() : nullptr) root->Invalidate();
  platform->End2d();
}

void TZenMenuWindow::Update() {
  TGraphicRegistry& registry = TGraphicRegistry::Instance();
  // The phase is never wrapped. For example, 100 updates add 100 × 0.0002 = 0.02.
  registry.SetMenuPhase(registry.GetMenuPhase() + kPhasePerUpdate);
}

bool TGameUpdateZenMenuWindow::Animate() {
  // Once the task's window is gone or is no longer a Zen menu window, the phase stops advancing
  // and false is returned.
  if (!TZenMenuWindow::Cast(GetWindow())) return false;
  TZenMenuWindow::Update();
  return true;
}

}  // namespace GUI
