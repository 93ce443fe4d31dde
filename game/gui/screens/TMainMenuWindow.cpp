/*
 * Runs the title menu. The constructor binds two script functions, OnCreated starts the update
 * task and the music, and PostCreate starts the fade-in and sets up the dialog's widgets. Each
 * TGameUpdateMainMenuWindow tick calls Update, which moves the graphics registry's shared menu
 * phase. While mDrawingOn holds, Draw re-applies the greeting and button hiding every frame and
 * invalidates the root window. Hide acts only on children that cast to TButton.
 */
#include "game/gui/screens/TMainMenuWindow.h"

#include "game/gui/effects/TFadeInTask.h"
#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/progress/IPlayModes.h"
#include "game/gui/progress/IPlayerPrefs.h"
#include "game/gui/screens/GameWindowTasks.h"
#include "game/gui/screens/ScreenWindowParts.h"
#include "game/gui/sound/TSoundFactory.h"
#include "platform/TPlatform.h"
#include "platform/file/FileIndex.h"
#include "platform/xml/TStringTable.h"
#include "windows/core/TWindowManager.h"
#include "windows/kinds/TButton.h"
#include "windows/kinds/TText.h"
#include "windows/script/TWindowScript.h"
#include "windows/script/WindowBinding.h"

namespace GUI {

namespace {

constexpr float kMainMenuFadeSpeed = 1.0f;
constexpr const char* kMoreGamesFile = "xsell/xsell.xml";
// The portal mode for which PostCreate hides the hiscores button.
constexpr int32_t kMsnPortal = 1;

}  // namespace

TClassId TMainMenuWindow::ClassId() {
  static const char id = 0;
  return &id;
}

TMainMenuWindow* TMainMenuWindow::Cast(TWindow* window) {
  return window && window->IsKindOf(ClassId()) ? static_cast<TMainMenuWindow*>(window) : nullptr;
}

std::unique_ptr<TWindow> TMainMenuWindow::Create(const IPlayModes& modes, const IPlayerPrefs& players) {
  return std::make_unique<TMainMenuWindow>(modes, players);
}

// Bound through the window's link, a function the script keeps after this
// menu went does nothing instead of reaching a freed window.
TMainMenuWindow::TMainMenuWindow(const IPlayModes& modes, const IPlayerPrefs& players)
    : mModes(modes), mPlayers(players) {
  BindToNewestWindow("SetWelcomeName", this, &TMainMenuWindow::RefreshMenu);
  BindToNewestWindow("TurnOffDrawing", this, &TMainMenuWindow::TurnOffDrawing);
}

bool TMainMenuWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

void TMainMenuWindow::OnCreated() {
  StartInTopDialog(std::make_unique<TGameUpdateMainMenuWindow>(*this));
  TSoundFactory::Instance().PlayMainmenuBackground();
  mDrawingOn = true;
}

void TMainMenuWindow::PostCreate() {
  mFadeIn = TFadeInTask::AddToTopModal(*this, kMainMenuFadeSpeed);
  TButton* close = TButton::Cast(FindInDialog(*this, "hiddenCloseButton"));
  if (close) {
    close->ClearFlags(kWindowVisible);
    // While the registry is not complete, the hidden close button is pressed at once so the script
    // can move on to the loading screen. The button is hidden either way.
    if (!TGraphicRegistry::Instance().IsComplete()) close->DoCommand();
  }
  // Checked once here; after this, RefreshMenu hides MoreGames on every draw when the file was
  // absent.
  mMoreGamesAvailable = FileExists(kMoreGamesFile);
  mDrawingOn = true;
  if (mModes.GetPortalMode() == kMsnPortal) Hide("viewhighscores");
}

void TMainMenuWindow::Draw() {
  TPlatform* platform = TPlatform::Instance();
  if (!platform || !platform->Begin2d()) return;
  if (mDrawingOn) {
    // RefreshMenu runs on every drawn frame, so the greeting follows a change of player without a
    // script call.
    RefreshMenu();
    TWindowManager* manager = platform->GetWindowManager();
    // Invalidating the root has the whole screen redrawn on the next frame, which keeps Draw
    // coming while drawing is on.
    if (TWindow* root = manager ? manager->GetRootWindow() : nullptr) root->Invalidate();
  }
  platform->End2d();
}

void TMainMenuWindow::Update() {
  TGraphicRegistry& registry = TGraphicRegistry::Instance();
  // The phase lives in the registry, so it goes on from the value the loading screen left there.
  // 5000 updates add 1.0.
  registry.SetMenuPhase(registry.GetMenuPhase() + kPhasePerUpdate);
  Invalidate();
}

void TMainMenuWindow::RefreshMenu() {
  if (!mMoreGamesAvailable) Hide("MoreGames");
  ShowWelcome();
  if (mModes.IsZenModeLocked()) Hide("zenButton");
}

void TMainMenuWindow::ShowWelcome() {
  TText* welcome = TText::Cast(FindChild("welcome"));
  // With no players, the greeting is blanked, the change-player button is hidden and no name is
  // looked up.
  if (mPlayers.GetNumUsers() == 0) {
    if (welcome) welcome->SetLabel("");
    Hide("changeplayer");
    return;
  }
  TPlatform* platform = TPlatform::Instance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  if (welcome && strings) welcome->SetLabel(strings->GetString("WelcomeLabel", mPlayers.GetCurrentUserName()));
}

void TMainMenuWindow::Hide(const char* name) {
  if (TButton* button = TButton::Cast(FindChild(name))) button->ClearFlags(kWindowVisible);
}

bool TGameUpdateMainMenuWindow::Animate() {
  TMainMenuWindow* menu = TMainMenuWindow::Cast(GetWindow());
  if (menu) menu->Update();
  return menu != nullptr;
}

}  // namespace GUI
