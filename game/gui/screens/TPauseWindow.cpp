/*
 * Implements the pause dialog's window. The constructor binds SetCurrentLevelForPause, and
 * OnCreated starts an idle update task. PostCreate starts the fade-in, writes the caption, and
 * makes this window both the focus window and its dialog's focus child. OnChar turns Escape into a
 * press of returnGame. SetCurrentLevel stores the level and world and rewrites the caption.
 */
#include "game/gui/screens/TPauseWindow.h"

#include "game/gui/effects/TFadeInTask.h"
#include "game/gui/screens/ScreenWindowParts.h"
#include "game/rules/level/TLevelSettings.h"
#include "platform/text/TString.h"
#include "windows/core/TWindowManager.h"
#include "windows/kinds/TButton.h"
#include "windows/kinds/TModalWindow.h"
#include "windows/kinds/TText.h"

namespace GUI {

namespace {

// A quick fade: 125 ms.
constexpr float kPauseFadeSpeed = 4.0f;
// The ASCII Escape code.
constexpr uint8_t kPauseEscapeCharacter = 27;
// In world 0, level numbers are shown as they are; other worlds are offset by five levels per
// earlier world.
constexpr uint32_t kPauseZenWorld = 0;
constexpr uint32_t kPauseLevelsPerWorld = 5;

}  // namespace

// The address of Create is unique to this class, so it serves as the type identity IsKindOf
// compares.
TClassId TPauseWindow::ClassId() { return reinterpret_cast<TClassId>(&TPauseWindow::Create); }

TPauseWindow* TPauseWindow::Cast(TWindow* window) {
  return window && window->IsKindOf(ClassId()) ? static_cast<TPauseWindow*>(window) : nullptr;
}

std::unique_ptr<TWindow> TPauseWindow::Create(const GamePlay::IPlayMode& playMode) {
  return std::make_unique<TPauseWindow>(playMode);
}

TPauseWindow::TPauseWindow(const GamePlay::IPlayMode& playMode) : mPlayMode(playMode) {
  BindToNewestWindow("SetCurrentLevelForPause", this, &TPauseWindow::SetCurrentLevel);
}

bool TPauseWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

void TPauseWindow::OnCreated() { StartInTopDialog(std::make_unique<TGameUpdatePauseWindow>(*this)); }

// A click on the dialog away from its buttons makes the dialog the focus
// window; as its focus child this window takes the focus back, so Escape
// still resumes the game.
void TPauseWindow::PostCreate() {
  mFadeIn = TFadeInTask::AddToTopModal(*this, kPauseFadeSpeed);
  UpdateCaption();
  if (TWindowManager* manager = PlatformWindowManager()) manager->SetFocus(this);
  if (TModalWindow* dialog = EnclosingDialog()) dialog->SetFocusChild(this);
}

TModalWindow* TPauseWindow::EnclosingDialog() {
  // Walks up from the parent, so the nearest enclosing modal dialog is found. Null when none
  // encloses this window.
  for (TWindow* window = GetParent(); window; window = window->GetParent()) {
    if (TModalWindow* dialog = TModalWindow::Cast(window)) return dialog;
  }
  return nullptr;
}

bool TPauseWindow::OnChar(uint8_t character) {
  if (character != kPauseEscapeCharacter) return false;
  if (TButton* button = TButton::Cast(FindInDialog(*this, "returnGame"))) button->DoCommand();
  // Escape counts as handled even when no returnGame button is found.
  return true;
}

void TPauseWindow::SetCurrentLevel(int32_t level, int32_t world) {
  mLevel = static_cast<uint32_t>(level);
  mWorld = static_cast<uint32_t>(world);
  // The caption is rewritten at once, so a level set while the dialog shows appears immediately.
  UpdateCaption();
}

// Tutorial levels show no number; Journey levels count on from world to
// world, 1 to 50.
void TPauseWindow::UpdateCaption() {
  TText* text = TText::Cast(FindInDialog(*this, "LevelText"));
  if (!text) return;
  // The tutorial check gets the stored world and level along with the play mode; for a tutorial,
  // the caption is blanked.
  if (GamePlay::HasTutorialSettings({mWorld, mLevel}, mPlayMode)) {
    text->SetLabel("");
    return;
  }
  // World 3, level 2 shows LEVEL 12, from (3 - 1) x 5 + 2. World 0, level 2 shows LEVEL 2.
  const uint32_t number = mWorld == kPauseZenWorld ? mLevel : (mWorld - 1) * kPauseLevelsPerWorld + mLevel;
  text->SetLabel(TString::Format("LEVEL %d", static_cast<int>(number)));
}

}  // namespace GUI
