/*
 * Drives the hiscore screen through five view states: the local table, waiting for categories,
 * waiting for scores, the online table and an error view. Button commands taken in HandleMessage
 * and client replies polled by the update task change the state. Every change ends in ShowState,
 * which first hides each informational child and row cell, then shows only what the current state
 * needs. Going online asks the client for its category tables, then chains to the scores of
 * mCategory, and a failed reply keeps the client's error text for the error view. An open submit
 * dialog is held through a window link, and the destructor posts that dialog's close.
 */
#include "game/gui/screens/THiscore.h"

#include <array>

#include "game/gui/progress/IHiscores.h"
#include "game/gui/progress/IPlayModes.h"
#include "game/gui/progress/IPlayerMedals.h"
#include "game/gui/screens/GameWindowTasks.h"
#include "game/gui/screens/ScreenWindowParts.h"
#include "game/gui/screens/THiscoreSubmit.h"
#include "media/text/MarkupText.h"
#include "online/TVqHiscores.h"
#include "platform/TPlatform.h"
#include "platform/xml/TStringTable.h"
#include "windows/core/TMessage.h"
#include "windows/core/TWindowManager.h"
#include "windows/kinds/TModalWindow.h"
#include "windows/kinds/TText.h"

namespace GUI {

namespace {

// The buffer size for a row's player name or a category name copied out of the client.
constexpr int32_t kNameSize = 256;
// The online list never starts more than this many entries from its end.
constexpr int32_t kLastRowsShown = 5;
constexpr char kPrivacyPath[] = "/privacy";

// Hidden first at every refresh; the state shows what it needs of them.
constexpr std::array<const char*, 17> kInformational{
    "eligible", "eligibleasterisk", "server", "error", "info", "category", "local", "global", "topplayers",
    "congratulations", "congratulationsmedal", "dnq", "yourrank", "yourrankglobalinfo", "rankvalue",
    "scrollup", "scrolldown"};
constexpr std::array<const char*, 7> kButtons{"submitscores", "submitmedals", "view", "viewlocal",
                                             "moreinfo", "categoryleft", "categoryright"};
// The four columns of a row, each printed with the row's number (1 to 10).
constexpr std::array<const char*, 4> kRowColumns{"name%d", "score%d", "%d", "p1_%d"};

// The modes in the order the arrows step through them: Journey, Zen, web
// Journey, web Zen.
struct TGameModeStep {
  bool zen;
  bool web;
  const char* title;
};
constexpr std::array<TGameModeStep, 4> kGameModes{{
    {false, false, "AdvMode"},
    {true, false, "ZenMode"},
    {false, true, "WebAdvMode"},
    {true, true, "WebZenMode"},
}};

// Falls back to the label itself when the platform or its string table is missing, so a string
// that cannot be looked up shows its key.
TString LookUp(const TString& label, const TString& argument = "") {
  TPlatform* platform = TPlatform::Instance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label, argument) : label;
}

// The privacy page lies on the host of the hiscore address.
TString PrivacyPage(const TString& serverAddress) {
  const int scheme = serverAddress.Find("://");
  // An address without a scheme is replaced by the client's default server, which is then parsed
  // the same way.
  if (scheme < 0) return PrivacyPage(TVqHiscores::kDefaultServer);
  // The search for '/' starts just past "://", so the slashes of the scheme are never taken as the
  // start of the path.
  const int path = serverAddress.FindChar('/', TFindFlags::None, scheme + 3);
  return (path < 0 ? serverAddress : serverAddress.Mid(0, path)) + kPrivacyPath;
}

}  // namespace

TClassId THiscore::ClassId() {
  static const char id = 0;
  return &id;
}

THiscore* THiscore::Cast(TWindow* window) {
  return window && window->IsKindOf(ClassId()) ? static_cast<THiscore*>(window) : nullptr;
}

std::unique_ptr<TWindow> THiscore::Create(const THiscoreServices& services) {
  return std::make_unique<THiscore>(services);
}

// Bound through the window's link, "ShowPrivacyWeb" kept by a script after
// the screen went does nothing.
THiscore::THiscore(const THiscoreServices& services)
    : mServices(services), mHiscores(services.hiscores.GetHiscores()) {
  // The update task polls Update every kUpdatePeriod for as long as the screen lives.
  StartInTopDialog(std::make_unique<TUpdateHiscoreWindow>(*this), kUpdatePeriod);
  BindToNewestWindow("ShowPrivacyWeb", this, &THiscore::ShowPrivacyWeb);
}

// The dialog cannot outlive the screen it reports to: it is told to close
// by its own close message, which the manager delivers after this event.
THiscore::~THiscore() {
  // Reading the link gives null once the dialog is gone, and the cast gives null for a window that
  // is not modal, so only a live modal dialog is sent its close.
  TWindow* dialog = mSubmitDialog ? *mSubmitDialog : nullptr;
  TModalWindow* modal = TModalWindow::Cast(dialog);
  TWindowManager* manager = PlatformWindowManager();
  if (modal && manager) {
    manager->PostMessage(std::make_unique<TMessage>(kMessageClose, modal->GetCloseMessageName(), modal));
  }
}

bool THiscore::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

void THiscore::PostCreate() {
  // In local-only mode the left panel moves right by kLocalOnlyShift from wherever the script
  // placed it.
  if (IsLocalOnly()) {
    if (TWindow* panel = FindChild("leftpanel")) {
      panel->SetPosition(panel->GetRect().left + kLocalOnlyShift, panel->GetRect().top);
    }
  }
  ShowState();
}

bool THiscore::HandleMessage(TMessage& message) {
  // Messages that are not button presses, and button names RunCommand does not know, return false
  // so they stay unhandled. Handled commands rebuild the shown state and redraw.
  if (message.GetType() != kMessageButtonPress || !RunCommand(message.GetName())) return false;
  ShowState();
  Invalidate();
  return true;
}

bool THiscore::InvalidateRect(TRect* rect) {
  // A null rect goes to the base unchanged; any other rect is widened to the full screen.
  if (!rect) return TWindow::InvalidateRect(nullptr);
  *rect = TRect(0, 0, kScreenWidth, kScreenHeight);
  TWindow::InvalidateRect(rect);
  return true;
}

bool THiscore::RunCommand(const TString& command) {
  // Each arrow pair maps to a step of +1 or -1, and scrolling moves a whole page of kRows. "view"
  // clears the result message and starts the online fetch, while "viewlocal" returns to the top of
  // the local table without sending a request.
  if (command == "gamemodeleft" || command == "gamemoderight") {
    StepGameMode(command == "gamemoderight" ? 1 : -1);
  } else if (command == "categoryleft" || command == "categoryright") {
    StepCategory(command == "categoryright" ? 1 : -1);
  } else if (command == "view") {
    mResultMode = kNoResult;
    RequestCategories();
  } else if (command == "viewlocal") {
    mViewState = kLocalView;
    mFirstRow = 0;
  } else if (command == "scrollup" || command == "scrolldown") {
    Scroll(command == "scrolldown" ? kRows : -kRows);
  } else if (command == "submitscores" || command == "submitmedals") {
    OpenSubmitDialog(command == "submitmedals");
  } else {
    return false;
  }
  return true;
}

void THiscore::StepGameMode(int32_t step) {
  // The game-mode arrows act only in the local or online view, never while a request waits or on
  // an error.
  if (mViewState != kLocalView && mViewState != kOnlineView) return;
  const int32_t count = static_cast<int32_t>(kGameModes.size());
  // Adding count before the modulo keeps the index non-negative. From Journey (0) a step of -1
  // gives (0 - 1 + 4) % 4 = 3, web Zen, and from web Zen (3) a step of +1 gives 0.
  const TGameModeStep& mode = kGameModes[static_cast<size_t>((CurrentGameModeIndex() + step + count) % count)];
  mServices.modes.SetGameMode(mode.zen, mode.web);
  // A mode change clears the result message and the scroll position. The online view then
  // refetches scores using the same category index.
  mResultMode = kNoResult;
  mFirstRow = 0;
  if (mViewState == kOnlineView) RequestScores();
}

// Without categories there is nothing to wrap over: the index goes to -1
// or 0, and the request then names no category.
void THiscore::StepCategory(int32_t step) {
  const int32_t count = mHiscores ? mHiscores->GetTableCount() : 0;
  if (count <= 0) {
    mCategory = step < 0 ? -1 : 0;
  } else {
    // The double modulo wraps negative steps. With 3 categories, a step of -1 from 0 gives ((-1) %
    // 3 + 3) % 3 = 2.
    mCategory = ((mCategory + step) % count + count) % count;
  }
  mFirstRow = 0;
  RequestScores();
}

void THiscore::RequestCategories() {
  // Without a client nothing is requested and the view state stays as it was; RequestScores
  // behaves the same way.
  if (!mHiscores) return;
  mHiscores->RequestTables();
  mViewState = kWaitingForCategories;
}

void THiscore::RequestScores() {
  if (!mHiscores) return;
  mHiscores->RequestScores(mCategory);
  mViewState = kWaitingForScores;
}

void THiscore::Scroll(int32_t rows) {
  // Only the lower bound is kept here. ShowRows later pulls an online start back so that it lies
  // no more than five entries before the end.
  mFirstRow += rows;
  if (mFirstRow < 0) mFirstRow = 0;
}

void THiscore::OpenSubmitDialog(bool medals) {
  // If the dialog cannot be opened, the previous link is left untouched.
  if (THiscoreSubmit* dialog = THiscoreSubmit::Open(*this, medals)) mSubmitDialog = dialog->GetLink();
}

void THiscore::Update() {
  // Polling happens only while a request waits; in every other state the task's calls return at
  // once.
  if (!mHiscores || (mViewState != kWaitingForCategories && mViewState != kWaitingForScores)) return;
  char error[kErrorTextSize] = "";
  // The error buffer starts empty, so a failure that writes no text leaves an empty error.
  switch (mHiscores->Update(error, kErrorTextSize, nullptr)) {
    case TVqHiscores::kPending:
      return;
    case TVqHiscores::kReplyHandled:
      // The categories reply chains straight into the scores request for mCategory, so the screen
      // stays in a waiting state until the second reply arrives.
      if (mViewState == kWaitingForCategories) {
        RequestScores();
      } else {
        mViewState = kOnlineView;
      }
      break;
    default:
      mErrorText = error;
      mViewState = kErrorView;
      break;
  }
  // Pending replies return before this point, so the screen redraws only once a reply has been
  // handled or has failed.
  ShowState();
  Invalidate();
}

void THiscore::ShowSubmissionResult(TResultMode result) {
  // The result mode is set after the request, and RequestCategories does not touch it, so the
  // online view reached after both replies shows the congratulation or not-qualified text.
  RequestCategories();
  mResultMode = result;
  ShowState();
  Invalidate();
}

void THiscore::ShowPrivacyWeb() {
  TPlatform* platform = TPlatform::Instance();
  // Without a platform or a client, no page opens.
  if (platform && mHiscores) platform->OpenURL(PrivacyPage(mHiscores->GetServerAddress()));
}

void THiscore::ShowState() {
  // All informational children and all 40 row cells (4 columns by 10 rows) are hidden first, so
  // nothing left over from an earlier state stays visible.
  for (const char* name : kInformational) Show(name, false);
  for (int32_t row = 1; row <= kRows; ++row) {
    for (const char* column : kRowColumns) Show(TString::Format(column, row).CStr(), false);
  }
  SetText("gamemode", GameModeTitle());
  const bool localOnly = IsLocalOnly();
  // The large right panel goes with the local view and the small one with every other view;
  // neither shows in local-only mode.
  Show("rightpanel", !localOnly && mViewState == kLocalView);
  Show("rightpanelsmall", !localOnly && mViewState != kLocalView);
  if (mViewState == kLocalView || mViewState == kOnlineView) ShowRows(mViewState == kLocalView);
  const bool pending = HasPendingLocalScore();
  if (mViewState == kLocalView) {
    Show("info", !localOnly);
    Show("eligible", pending);
    Show("eligibleasterisk", pending);
  }
  if (mViewState == kOnlineView) ShowOnlineResult();
  Show("server", mViewState == kWaitingForCategories || mViewState == kWaitingForScores);
  if (mViewState == kErrorView) {
    SetText("error", mErrorText);
    Show("error", true);
  }
  ShowButtons();
}

void THiscore::ShowRows(bool local) {
  if (!mHiscores) return;
  const int32_t count = mHiscores->GetScoreCount(local);
  // Online, the start is pulled back so at least five entries show: with 23 scores, a start of 20
  // becomes 18. A count under five makes it negative, and the next line clamps it to 0.
  if (!local && mFirstRow > count - kLastRowsShown) mFirstRow = count - kLastRowsShown;
  if (mFirstRow < 0) mFirstRow = 0;
  const bool localOnly = IsLocalOnly();
  Show(local ? (localOnly ? "topplayers" : "local") : "global", true);
  Show("scrollup", mFirstRow != 0);
  // The down arrow shows while entries lie beyond this page: with 23 scores it shows from a start
  // of 10 but not from 18.
  Show("scrolldown", mFirstRow + kRows < count);
  const bool online = mServices.hiscores.GetHiscoreMode() == kOnlineHiscores;
  for (int32_t row = 1; row <= kRows; ++row) {
    char name[kNameSize] = "";
    int32_t score = 0;
    bool anonymous = true;
    // The first row the client cannot supply ends the page, and the rows below stay hidden from
    // the reset in ShowState.
    if (!mHiscores->GetScore(local, mFirstRow + row - 1, nullptr, name, kNameSize, &anonymous, &score, nullptr, 0)) {
      break;
    }
    SetText(TString::Format("name%d", row), name);
    SetText(TString::Format("score%d", row), TString::Format("%d ", score));
    // The rank column shows the absolute position, counted from 1: the third row from a start of
    // 10 shows 13.
    SetText(TString::Format("%d", row), TString::Format("%d", mFirstRow + row));
    Show(TString::Format("name%d", row).CStr(), true);
    Show(TString::Format("score%d", row).CStr(), true);
    Show(TString::Format("%d", row).CStr(), true);
    // The p1_ marker shows only for named players, and only in online hiscore mode.
    Show(TString::Format("p1_%d", row).CStr(), !anonymous && online);
  }
}

void THiscore::ShowOnlineResult() {
  char category[kNameSize] = "";
  if (mHiscores) mHiscores->GetTableName(mCategory, category, kNameSize);
  SetText("category", category);
  Show("category", true);
  Show("yourrankglobalinfo", true);
  // At most one result text shows, and any of them replaces the global info line.
  const char* result = mResultMode == kScoreAccepted    ? "congratulations"
                       : mResultMode == kMedalsAccepted ? "congratulationsmedal"
                       : mResultMode == kNotQualified   ? "dnq"
                                                        : nullptr;
  if (result) {
    Show(result, true);
    Show("yourrankglobalinfo", false);
  }
  int32_t rank = 0;
  // A downloaded pending score carries the player's rank. It is shown through the string table's
  // "yourrank" text with the rank as its argument, and it also hides the info line.
  if (mHiscores && mHiscores->GetPendingScore(TVqHiscores::kPendingDownloaded, nullptr, &rank, nullptr, 0)) {
    SetText("yourrank", LookUp("yourrank", TString::Format("%d", rank)));
    Show("yourrank", true);
    Show("yourrankglobalinfo", false);
  }
}

void THiscore::ShowButtons() {
  for (const char* name : kButtons) Show(name, false);
  const bool localOnly = IsLocalOnly();
  if (mViewState == kLocalView) {
    // The local view offers submitting only when the scores are not local-only, and each submit
    // button only when there is something to send.
    Show("moreinfo", mServices.hiscores.GetHiscoreMode() == kOnlineHiscores);
    Show("view", !localOnly);
    Show("submitscores", !localOnly && HasPendingLocalScore());
    Show("submitmedals", !localOnly && mServices.medals.AreMedalsWaiting());
  } else if (mViewState == kOnlineView) {
    Show("viewlocal", true);
    Show("categoryleft", true);
    Show("categoryright", true);
  } else if (mViewState == kErrorView) {
    Show("viewlocal", true);
  }
}

bool THiscore::HasPendingLocalScore() const {
  return mHiscores && mHiscores->GetPendingScore(TVqHiscores::kPendingLocal, nullptr, nullptr, nullptr, 0);
}

bool THiscore::IsLocalOnly() const { return mServices.hiscores.GetHiscoreMode() == kLocalHiscores; }

int32_t THiscore::CurrentGameModeIndex() const {
  // This is the index into kGameModes: web adds 2 and Zen adds 1, which matches that table's
  // order.
  return (mServices.modes.IsWebMode() ? 2 : 0) + (mServices.modes.IsZenMode() ? 1 : 0);
}

TString THiscore::GameModeTitle() const {
  return LookUp(kGameModes[static_cast<size_t>(CurrentGameModeIndex())].title);
}

void THiscore::SetText(const TString& name, const TString& text) {
  // The text is escaped before display, so names and errors from outside cannot act as mark-up.
  if (TText* shown = TText::Cast(FindChild(name))) shown->SetLabel(EscapeMarkup(text));
}

bool TUpdateHiscoreWindow::Animate() {
  THiscore* screen = THiscore::Cast(GetWindow());
  // Returning false ends the task once the window is gone or is no longer a hiscore screen.
  if (screen) screen->Update();
  return screen != nullptr;
}

}  // namespace GUI
