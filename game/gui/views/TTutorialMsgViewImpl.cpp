/*
 * Queues tutorial dialogs and draws the front one, fading it in on its own clock, along with an
 * optional overlay picture. A modal dialog suspends every game clock through the clock-proxy
 * registry until the queue empties. Once fully faded in, it shows a continue button. A press and
 * release on that button closes the dialog and asks the listener for the next step. A dialog
 * starts at once when a model is set and not filling; otherwise the next Draw starts it.
 */
#include "game/gui/views/TTutorialMsgViewImpl.h"

#include <algorithm>
#include <iterator>

#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/tower/ScreenReach.h"
#include "game/rules/control/IScriptTutorialView.h"
#include "game/rules/control/TClockProxyRegistry.h"
#include "game/rules/tower/ITowerModel.h"
#include "game/rules/tower/ITowerView.h"
#include "media/text/TTextLayout.h"
#include "platform/text/Log.h"

namespace GUI {
namespace {

constexpr int32_t kDialogTextMargin = 60;
// Lines centred in a block centred on the dialog, at a size read at a
// glance over the moving tower.
constexpr int32_t kDialogFontSize = 20;
constexpr int32_t kDialogLayoutFlags = TTextLayout::kCentreLines | TTextLayout::kCentreBlock;
constexpr char kDialogFont[] = "fonts/palabi.mvec";
// Where a dialog without items would stand, when no tower view says where
// the tower's centre is.
const TVec2 kMsgViewFallbackPlace(400.0f, 300.0f);

// Reads a size through the given member function; a missing picture counts as 0.
int32_t SizeOf(const std::shared_ptr<IGraphic>& graphic, int32_t (IGraphic::*size)()) {
  return graphic ? ((*graphic).*size)() : 0;
}

}  // namespace

TTutorialMsgViewImpl::TTutorialMsgViewImpl(TGraphicRegistry* registry)
    : mBackground(registry->GetGraphic("backgrounds/longdialog")),
      mButtonUp(registry->GetGraphic("sprites/tutorials/cont-btn-up")),
      mButtonDown(registry->GetGraphic("sprites/tutorials/cont-btn-down")),
      mTextWidth(SizeOf(mBackground, &IGraphic::GetWidth) - kDialogTextMargin),
      mTextHeight(SizeOf(mBackground, &IGraphic::GetHeight) - kDialogTextMargin),
      mRegistry(registry) {
  mTextBox = TTextLayout::Create("", mTextWidth, mTextHeight, kDialogLayoutFlags, kDialogFont,
                                 kDialogFontSize, TColor(0.0f, 0.0f, 0.0f, 1.0f));
}

// A level left while a modal dialog holds the game clocks must not leave
// the next level frozen.
TTutorialMsgViewImpl::~TTutorialMsgViewImpl() {
  if (mHoldingClocks) HoldClocks(false);
  TTextLayout::Delete(mTextBox);
}

bool TTutorialMsgViewImpl::IsModelFilling() { return mModel && mModel->IsFilling(); }

// The flag lets the destructor and HideDialog release a hold this view took; the suspension itself
// is registry-wide.
void TTutorialMsgViewImpl::HoldClocks(bool hold) {
  mHoldingClocks = hold;
  GamePlay::TClockProxyRegistry::Instance().SetSuspended(hold);
}

// Precondition: the queue is not empty.
void TTutorialMsgViewImpl::StartFront() {
  if (mDialogs.front().modal) HoldClocks(true);
  mShown = true;
  mClock.Reset();
  mClock.Start();
}

// A dialog queued behind a shown modal one leaves the clocks held: they run
// again only once the queue is empty.
void TTutorialMsgViewImpl::ShowDialog(const std::vector<GamePlay::TDialogItem>& items, bool modal,
                                      bool endsLevel) {
  // A text placed beyond the screen's reach is left out; its dialog still
  // shows, so a modal one can be closed.
  std::vector<GamePlay::TDialogItem> shown;
  std::copy_if(items.begin(), items.end(), std::back_inserter(shown),
               [](const GamePlay::TDialogItem& item) { return IsWithinScreenReach(item.position); });
  mDialogs.push_back({std::move(shown), modal, endsLevel});
  // Without a model, or while it fills, the dialog waits in the queue and Draw starts it later.
  // Otherwise a dialog that is already fading in restarts its fade clock.
  if (!mModel || mModel->IsFilling()) return;
  // A non-modal dialog keeps any hold already taken.
  HoldClocks(modal || mHoldingClocks);
  mShown = true;
  mClock.Reset();
  mClock.Start();
}

// Adding a name again replaces its picture, and the registry's answer is kept even if it is empty.
void TTutorialMsgViewImpl::AddOverlay(const TString& name) { mOverlays[name] = mRegistry->GetGraphic(name); }

void TTutorialMsgViewImpl::ShowOverlay(const TVec2& position, const TString& name) {
  // A refused position or an unknown name leaves the current overlay as it was.
  if (!IsWithinScreenReach(position)) return;
  const auto found = mOverlays.find(name);
  if (found == mOverlays.end()) {
    LogPrintf("Tutorial overlay '%s' was never added", name.CStr());
    return;
  }
  mOverlay = found->second;
  mOverlayPosition = position;
}

void TTutorialMsgViewImpl::HideOverlay() { mOverlay.reset(); }

void TTutorialMsgViewImpl::HideDialog() {
  if (mDialogs.empty()) return;
  // Read before the pop destroys the front dialog.
  const bool endsLevel = mDialogs.front().endsLevel;
  mDialogs.pop_front();
  if (!mDialogs.empty()) {
    // The next dialog shows at once at the fade reached; a modal one holds
    // the clocks as any modal dialog does.
    if (mDialogs.front().modal && !mHoldingClocks) HoldClocks(true);
    return;
  }
  // Setting the fade to 0 and mShown to false makes the next Draw start a newly queued dialog from
  // invisible.
  HoldClocks(false);
  mFade = 0.0f;
  mShown = false;
  if (endsLevel && mTowerView) mTowerView->OnLevelEnd();
}

// Precondition: a dialog is queued. The button hangs kButtonDrop below the first place found among
// these: the first item, the tower's centre, the fallback place.
TVec2 TTutorialMsgViewImpl::ButtonPlace() {
  const TDialog& front = mDialogs.front();
  TVec2 place = kMsgViewFallbackPlace;
  if (!front.items.empty()) {
    place = front.items.front().position;
  } else if (mTowerView) {
    const GamePlay::TPoint centre = mTowerView->GetCentre();
    place = TVec2(static_cast<float>(centre.x), static_cast<float>(centre.y));
  }
  return TVec2(place.x, place.y + kButtonDrop);
}

TRect TTutorialMsgViewImpl::GetContinueButtonRect() {
  // The right and bottom lie before the left and top, giving a rectangle with no area.
  if (mDialogs.empty()) return TRect(0, 0, -1, -1);
  const TVec2 place = ButtonPlace();
  const int32_t width = SizeOf(mButtonUp, &IGraphic::GetWidth);
  const int32_t height = SizeOf(mButtonUp, &IGraphic::GetHeight);
  // A 100 x 40 button placed at (400, 350) covers (350, 330) to (450, 370).
  const auto left = static_cast<int32_t>(place.x - static_cast<float>(width) / 2.0f);
  const auto top = static_cast<int32_t>(place.y - static_cast<float>(height) / 2.0f);
  return TRect(left, top, left + width, top + height);
}

void TTutorialMsgViewImpl::OnMouseDown(const TVec2& point) {
  mPressed = false;
  // Each press clears the last one, and a press counts only once the dialog has fully faded in.
  if (mFade >= 1.0f && GetContinueButtonRect().Contains(point)) mPressed = true;
}

void TTutorialMsgViewImpl::OnMouseUp(const TVec2& point) {
  const bool pressed = mPressed;
  mPressed = false;
  // Any release clears the press. It closes the dialog only if both the press and the release fell
  // on the button.
  if (!pressed || !IsWaitingForClick() || !GetContinueButtonRect().Contains(point)) return;
  HideDialog();
  if (mListener) mListener->RequestNextStep();
}

void TTutorialMsgViewImpl::AdvanceFade() {
  if (mFade >= 1.0f) return;
  // Half of kFadeMilliseconds gives 0.5. Past the end, the fade stays at 1 and the early return
  // stops further reads.
  mFade = static_cast<float>(mClock.GetTime()) / static_cast<float>(kFadeMilliseconds);
  if (mFade > 1.0f) {
    mFade = 1.0f;
    mClock.Reset();
  }
}

void TTutorialMsgViewImpl::DrawItem(const GamePlay::TDialogItem& item, bool withButton) {
  if (mBackground) mBackground->Draw(item.position, mFade * kBackgroundAlpha, 1.0f, 0.0f);
  mTextBox->SetText(item.text);
  const auto x = static_cast<int32_t>(item.position.x);
  const auto y = static_cast<int32_t>(item.position.y);
  const TRect box(x - mTextWidth / 2, y - mTextHeight / 2, x + mTextWidth / 2, y + mTextHeight / 2);
  mTextBox->Draw(box, 1.0f, 1.0f, 0.0f, TVec2(0, 0), mFade);
  if (!withButton) return;
  const std::shared_ptr<IGraphic>& button = mPressed ? mButtonDown : mButtonUp;
  if (button) button->Draw(TVec2(item.position.x, item.position.y + kButtonDrop), 1.0f, 1.0f, 0.0f);
}

void TTutorialMsgViewImpl::Draw() {
  if (!mDialogs.empty() && !IsModelFilling() && !mShown) StartFront();
  // With nothing queued and the fade at 0, the overlay is skipped too.
  if (mFade == 0.0f && mDialogs.empty()) return;
  AdvanceFade();
  if (!mDialogs.empty()) {
    const TDialog& front = mDialogs.front();
    // Every item of a fully faded-in modal dialog gets its own button.
    const bool withButton = mFade >= 1.0f && front.modal;
    for (const GamePlay::TDialogItem& item : front.items) DrawItem(item, withButton);
  }
  if (mOverlay) mOverlay->Draw(mOverlayPosition, 1.0f, 1.0f, 0.0f);
}

}  // namespace GUI
