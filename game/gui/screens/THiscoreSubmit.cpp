/*
 * Runs the modal dialog that sends the pending local score, or the earned medals, to the hiscore
 * service. Open pushes the dialog, runs its script to build the children, then fills in the name,
 * any stored account and the pending score before showing the form. A submit swaps the form for
 * the connecting view and starts an update task that polls the client until it replies. On
 * acceptance, the medals that were sent are marked as submitted, the dialog closes and the hiscore
 * screen is told the result. On failure, the error shows with an OK button that returns to the
 * form.
 */
#include "game/gui/screens/THiscoreSubmit.h"

#include <array>

#include "game/gui/progress/IHiscores.h"
#include "game/gui/progress/IPlayerMedals.h"
#include "game/gui/progress/IPlayerPrefs.h"
#include "game/gui/screens/THiscore.h"
#include "media/text/MarkupText.h"
#include "online/TVqHiscores.h"
#include "platform/text/Log.h"
#include "windows/core/TMessage.h"
#include "windows/core/TWindowManager.h"
#include "windows/kinds/TButton.h"
#include "windows/kinds/TText.h"
#include "windows/kinds/TTextEdit.h"

namespace GUI {

namespace {

constexpr char kScript[] = "scripts/hiscoresubmit.lua";
constexpr int32_t kAccountTextSize = 256;

// Each line names one medal; SubmitMedals joins the lines of the medals the player earned into one
// request.
constexpr char kJourneyMedal[] = "<medal name=\"quorvane_completedjourney\" per=\"game\"/>\n";
constexpr char kExpertMedal[] = "<medal name=\"quorvane_completedexpert\" per=\"game\"/>\n";
constexpr char kZenMedal[] = "<medal name=\"quorvane_completedzen\" per=\"game\"/>\n";

// What the form shows of the account: only online scores have accounts.
constexpr std::array<const char*, 6> kAccountGroup{"yourvqaccount", "nametext", "passtext",
                                                  "accounteditbox", "passeditbox", "remember"};
// What the form shows of the score being sent.
constexpr std::array<const char*, 3> kScoreGroup{"playertext", "yourscore", "nameeditbox"};

}  // namespace

// Only the flags carried by the action are set; medals left false in it keep their current state.
void THiscoreSubmitAction::MarkSubmitted(IPlayerMedals& medals) const {
  if (journey) medals.SetSubmittedJourneyMedal();
  if (expert) medals.SetSubmittedExpertMedal();
  if (zen) medals.SetSubmittedZenMedal();
}

THiscoreSubmit* THiscoreSubmit::Open(THiscore& screen, bool medals) {
  TWindowManager* manager = PlatformWindowManager();
  // Without a window manager no dialog is made and null is returned.
  if (!manager) return nullptr;
  auto owned = std::make_unique<THiscoreSubmit>(screen, medals);
  THiscoreSubmit* dialog = owned.get();
  // A failed push returns null, and the screen then keeps no link to a dialog.
  if (!manager->PushModal(std::move(owned))) return nullptr;
  // A missing script is only logged. The dialog still opens, and the lookups of children the
  // script would have made find nothing.
  if (!manager->RunDialogScript(dialog, kScript)) LogPrintf("The hiscore submission dialog has no %s", kScript);
  // Initialise runs after the script so that the children it fills already exist.
  dialog->Initialise();
  dialog->ShowLayout(false);
  manager->SetFocus(dialog);
  return dialog;
}

THiscoreSubmit::THiscoreSubmit(THiscore& screen, bool medals)
    : mScreen(screen.GetLink()),
      mServices(screen.GetServices()),
      mHiscores(mServices.hiscores.GetHiscores()),
      mMedalMode(medals) {
  // The whole screen, so that the screen under it takes no clicks.
  SetSize(THiscore::kScreenWidth, THiscore::kScreenHeight);
}

bool THiscoreSubmit::HandleMessage(TMessage& message) {
  const TString& name = message.GetName();
  switch (message.GetType()) {
    // Any edit or default action rechecks which submit button may show, so typing a name can
    // enable sending.
    case kMessageTextEdit:
    case kMessageDefaultAction:
      ShowSubmitButtons();
      return true;
    case kMessageButtonPress:
      if (name == "submittoserver") {
        SubmitScore();
      } else if (name == "medaltoserver") {
        SubmitMedals();
      } else if (name == "submiterrorok") {
        // The OK of an error brings back the form, with its fields as the player left them.
        ShowLayout(false);
      } else if (name == "submitcancel") {
        Close();
      } else {
        return false;
      }
      return true;
    default:
      // Message types other than these go to the modal base.
      return TModalWindow::HandleMessage(message);
  }
}

void THiscoreSubmit::OnFocus(TWindow* previous) {
  // The name edit takes the focus child whenever the dialog gains focus, but the dialog is never
  // made its own focus child.
  if (TWindow* edit = FindChild("nameedit"); edit && edit != this) SetFocusChild(edit);
  TModalWindow::OnFocus(previous);
}

void THiscoreSubmit::Initialise() {
  if (TTextEdit* name = TTextEdit::Cast(FindChild("nameedit"))) name->SetLabel(mServices.players.GetCurrentUserName());
  char account[kAccountTextSize] = "";
  char password[kAccountTextSize] = "";
  // Stored account details fill the account fields and tick "remember"; without them, those fields
  // stay as the script made them.
  if (mHiscores && mHiscores->GetAccount(account, kAccountTextSize, password, kAccountTextSize)) {
    if (TTextEdit* edit = TTextEdit::Cast(FindChild("accountedit"))) edit->SetLabel(account);
    if (TTextEdit* edit = TTextEdit::Cast(FindChild("passedit"))) edit->SetLabel(password);
    if (TButton* remember = TButton::Cast(FindChild("remember"))) remember->SetChecked(true);
  }
  int32_t score = 0;
  // Only score mode shows the pending score.
  if (!mMedalMode && mHiscores &&
      mHiscores->GetPendingScore(TVqHiscores::kPendingLocal, &score, nullptr, nullptr, 0)) {
    if (TText* shown = TText::Cast(FindChild("eligiblescore"))) shown->SetLabel(TString::Format("%d", score));
  }
}

void THiscoreSubmit::ShowLayout(bool connecting) {
  Show("header", !mMedalMode);
  Show("headerMedal", mMedalMode);
  const bool form = !connecting;
  for (const char* name : kScoreGroup) Show(name, form && !mMedalMode);
  Show("eligiblescore", form && !mMedalMode && HasPendingScore());
  // The account fields appear only in online hiscore mode.
  const bool accounts = mServices.hiscores.GetHiscoreMode() == THiscore::kOnlineHiscores;
  for (const char* name : kAccountGroup) Show(name, form && accounts);
  Show("submitconnect", connecting);
  Show("submiterror", false);
  Show("submiterrorok", false);
  if (form) {
    ShowSubmitButtons();
  } else {
    Show("submittoserver", false);
    Show("medaltoserver", false);
  }
  Invalidate();
}

// A name or an account to send under, and something to send.
void THiscoreSubmit::ShowSubmitButtons() {
  // Either field counts when it is not empty; the text is not trimmed, so a name of only spaces
  // counts too.
  const bool named = !EditText("nameedit").IsEmpty() || !EditText("accountedit").IsEmpty();
  Show("submittoserver", named && !mMedalMode && HasPendingScore());
  Show("medaltoserver", named && mMedalMode && mServices.medals.AreMedalsWaiting());
  Invalidate();
}

void THiscoreSubmit::SubmitScore() {
  if (!mHiscores) return;
  ShowLayout(true);
  const TString name = EditText("nameedit");
  const TString account = EditText("accountedit");
  const TString password = EditText("passedit");
  const TButton* remember = TButton::Cast(FindChild("remember"));
  const bool keep = remember && remember->IsChecked();
  // An empty account sends the score under the typed name with no password. Otherwise the account
  // and password are sent and the name is not used.
  const bool sent = account.IsEmpty() ? mHiscores->SubmitScore(name.CStr(), nullptr, keep)
                                      : mHiscores->SubmitScore(account.CStr(), password.CStr(), keep);
  // A submission the client refuses at once goes straight back to the form, with no error text and
  // no update task.
  if (!sent) {
    ShowLayout(false);
    return;
  }
  StartUpdate(nullptr);
}

// The medals are marked submitted only once the service took them, so a
// failed submission leaves them to be sent again.
void THiscoreSubmit::SubmitMedals() {
  if (!mHiscores) return;
  const TString account = EditText("accountedit");
  // Medals need an account: without one the form shows again and nothing is sent.
  if (account.IsEmpty()) {
    ShowLayout(false);
    return;
  }
  ShowLayout(true);
  const TString password = EditText("passedit");
  const TButton* remember = TButton::Cast(FindChild("remember"));
  auto action = std::make_shared<THiscoreSubmitAction>();
  // Each earned medal sets its flag in the action and adds its line below. The same flags later
  // decide what MarkSubmitted records, so what is sent and what is marked agree.
  action->journey = mServices.medals.IsCompletedJourneyMode();
  action->expert = mServices.medals.IsAllJourneyExpert();
  action->zen = mServices.medals.IsCompletedZenMode();
  TString lines;
  if (action->journey) lines += kJourneyMedal;
  if (action->expert) lines += kExpertMedal;
  if (action->zen) lines += kZenMedal;
  mHiscores->SubmitMedals(lines.CStr(), account.CStr(), password.CStr(), remember && remember->IsChecked());
  // The action travels with the task and reaches SubmissionAccepted only when the reply is
  // handled.
  StartUpdate(std::move(action));
}

void THiscoreSubmit::StartUpdate(std::shared_ptr<THiscoreSubmitAction> action) {
  auto task = std::make_unique<TUpdateHiscoreSubmitWindow>(*this, std::move(action));
  task->Start(kUpdatePeriod, true, true, false);
  AddTask(std::move(task));
}

void THiscoreSubmit::ShowSubmissionError(const TString& error) {
  // The error is escaped, so text from the service cannot act as mark-up.
  if (TText* shown = TText::Cast(FindChild("submiterror"))) shown->SetLabel(EscapeMarkup(error));
  Show("submiterror", true);
  Show("submitconnect", false);
  Show("submiterrorok", true);
  Invalidate();
}

void THiscoreSubmit::SubmissionAccepted(bool scoreEntered, const std::shared_ptr<THiscoreSubmitAction>& action) {
  if (action) action->MarkSubmitted(mServices.medals);
  // The screen is read through its link and is null once it is gone. The dialog closes either way,
  // and only a live screen is told the result.
  THiscore* screen = THiscore::Cast(mScreen ? *mScreen : nullptr);
  Close();
  if (!screen) return;
  if (mMedalMode) {
    screen->ShowSubmissionResult(THiscore::kMedalsAccepted);
  } else {
    // In score mode the reply tells whether the score made the table: congratulations if it did,
    // not qualified otherwise.
    screen->ShowSubmissionResult(scoreEntered ? THiscore::kScoreAccepted : THiscore::kNotQualified);
  }
}

void THiscoreSubmit::Close() {
  TWindowManager* manager = PlatformWindowManager();
  // The dialog pops only when it is the top modal, so a second Close, or a Close while another
  // modal lies above, does nothing.
  if (manager && manager->GetTopModal() == this) manager->PopModal();
}

bool THiscoreSubmit::HasPendingScore() const {
  return mHiscores && mHiscores->GetPendingScore(TVqHiscores::kPendingLocal, nullptr, nullptr, nullptr, 0);
}

TString THiscoreSubmit::EditText(const char* name) {
  TTextEdit* edit = TTextEdit::Cast(FindChild(name));
  // A missing edit gives empty text, which counts as no name or no account.
  return edit ? edit->GetLabel() : TString("");
}


bool TUpdateHiscoreSubmitWindow::Animate() {
  THiscoreSubmit* dialog = static_cast<THiscoreSubmit*>(GetWindow());
  TVqHiscores* hiscores = dialog ? dialog->GetHiscores() : nullptr;
  // Without the dialog or a client, the task ends.
  if (!dialog || !hiscores) return false;
  char error[THiscore::kErrorTextSize] = "";
  bool scoreEntered = false;
  // Pending keeps the task running; both final outcomes hand over to the dialog and then end the
  // task by returning false.
  switch (hiscores->Update(error, THiscore::kErrorTextSize, &scoreEntered)) {
    case TVqHiscores::kPending:
      return true;
    case TVqHiscores::kReplyHandled:
      dialog->SubmissionAccepted(scoreEntered, mAction);
      return false;
    default:
      dialog->ShowSubmissionError(error);
      return false;
  }
}

}  // namespace GUI
