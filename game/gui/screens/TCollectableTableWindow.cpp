/*
 * Shows the end-of-level score table and reveals it row by row. OnCreated attaches two tasks to
 * the top modal dialog and hands ownership of the score sequencer to that dialog; the window keeps
 * a raw pointer to the sequencer. PostCreate then queues the reveal steps. The sequencer calls
 * each step's handler with that step's delay: a handler returning false is run again after the
 * delay, and one returning true is dropped. Counting steps move bonus amounts out of the "to
 * count" members into the shown level and total scores and write what remains back into the shared
 * level result. The functions bound to Lua let the dialog script query and drive the end-level
 * quote and hurry the reveal; hurrying zeroes every pending delay, so the remaining steps run at
 * once.
 */
#include "game/gui/screens/TCollectableTableWindow.h"

#include <algorithm>
#include <string_view>

#include "game/gui/effects/IEndLevelAnimation.h"
#include "game/gui/progress/IPlayModes.h"
#include "game/gui/progress/IPlayRecords.h"
#include "game/gui/progress/TLevelStatusTable.h"
#include "game/gui/progress/TMetrics.h"
#include "game/gui/progress/TWorldData.h"
#include "game/gui/screens/ScreenWindowParts.h"
#include "game/rules/control/TClockProxyRegistry.h"
#include "game/rules/pieces/PieceAs.h"
#include "game/rules/scoring/IEndLevelAnimationView.h"
#include "game/rules/scoring/SaturatingScore.h"
#include "game/rules/pieces/TPowerUpPiece.h"
#include "game/rules/scoring/TLevelResult.h"
#include "game/rules/tower/ITowerModel.h"
#include "media/texture/TTexture.h"
#include "online/THostBridge.h"
#include "platform/TPlatform.h"
#include "windows/core/TWindowManager.h"
#include "windows/kinds/TImage.h"
#include "windows/kinds/TModalWindow.h"
#include "windows/kinds/TText.h"
#include "windows/script/TWindowScript.h"
#include "windows/script/WindowBinding.h"

namespace GUI {

namespace {

constexpr uint32_t kTableStepDelay = 500;
constexpr uint32_t kTableShortDelay = 10;
constexpr uint32_t kTableQuotePause = 1000;
// When the portal mode equals this value, the hiscores button stays hidden.
constexpr int32_t kTablePortalModeNoHiscores = 1;
// QuoteLevel uses these two counts to map levels of world 0 onto quote keys for worlds 1 to 10.
constexpr uint32_t kQuoteWorldCount = 10;
constexpr uint32_t kQuoteLevelsPerWorld = 5;
constexpr const char* kTableStartScreens = "levels/startscreens.xml";
constexpr const char* kTableQuotes = "levels/quotes.xml";
constexpr const char* kTableJewelImages[] = {"sprites/jugs/jug-jewel-yel", "sprites/jugs/jug-jewel-blu"};
constexpr const char* kTableButtons[] = {"continueButton", "quit", "viewhighscores", "backtomain"};
constexpr const char* kTableHiscoresButton = "viewhighscores";
// The buttons that lead away from the table; they exclude "continueButton".
constexpr const char* kTableLeaveButtons[] = {"quit", kTableHiscoresButton, "backtomain"};
// FillTable hides every row in this list, and ShowWholeTable shows every one of them.
constexpr const char* kTableRows[] = {"DestroyedPieces", "MatchCombos", "ElapsedTime",     "LevelScore",
                                      "BlockerBonus",    "PowerUpBonus", "TimeBonus",      "TotalScore",
                                      "ExpertScore",     "PowerUpBonusHL", "BlockerBonusHL", "TimeBonusHL"};

// Every read and write of the level result goes through the TWorldData singleton, so the bonuses
// written back by WriteBackBonuses land in that shared result.
GamePlay::TLevelResult& TableLevelResult() { return GamePlay::TWorldData::Instance().GetLevelResult(); }

TString TableNumber(int32_t value) { return TString::Format("%d", value); }

// A bonus row shows what is still to count into the scores.
TString TableBonus(int32_t toCount) { return TString::Format("+%d", toCount); }

}  // namespace

// ---- The window type.

TClassId TCollectableTableWindow::ClassId() {
  // The address of a function-local static is unique to this class, so it can serve as the class
  // id without a registry.
  static const char id = 0;
  return &id;
}

TCollectableTableWindow* TCollectableTableWindow::Cast(TWindow* window) {
  // A null window, or one of another kind, gives null.
  return window && window->IsKindOf(ClassId()) ? static_cast<TCollectableTableWindow*>(window) : nullptr;
}

std::unique_ptr<TWindow> TCollectableTableWindow::Create(const IPlayModes& modes, const IPlayRecords& records) {
  return std::make_unique<TCollectableTableWindow>(modes, records);
}

// Parts that are zero are left out. For example, 3725 gives "1 hr 2 m 5 s " (with a trailing
// space), 60 gives "1 m ", and 0 gives the empty string.
TString TCollectableTableWindow::FormatElapsedTime(uint32_t seconds) {
  TString text;
  if (uint32_t hours = seconds / 3600) text = text + TString::Format("%d hr ", static_cast<int>(hours));
  if (uint32_t minutes = seconds / 60 % 60) text = text + TString::Format("%d m ", static_cast<int>(minutes));
  if (uint32_t rest = seconds % 60) text = text + TString::Format("%d s ", static_cast<int>(rest));
  return text;
}

// Only world 0 with a level from 1 upward is remapped. For level 12: n = 11, world = 11 / 5 % 10 +
// 1 = 3, level = 11 % 5 + 1 = 2. Level 51 wraps round to world 1, level 1.
GamePlay::TLevelKey TCollectableTableWindow::QuoteLevel(const GamePlay::TLevelKey& level) {
  if (level.world != 0 || level.level == 0) return level;
  const uint32_t n = level.level - 1;
  return {n / kQuoteLevelsPerWorld % kQuoteWorldCount + 1, n % kQuoteLevelsPerWorld + 1};
}

TCollectableTableWindow::TCollectableTableWindow(const IPlayModes& modes, const IPlayRecords& records)
    : mModes(modes),
      mRecords(records),
      mOwnedSequencer(std::make_unique<TScoreSequencer>(*this)), mSequencer(mOwnedSequencer.get()) {
  mStartScreens.SetQuiet(true);
  mQuotes.SetQuiet(true);
  // Binding in the constructor makes this, the newest table window, the one the Lua names reach.
  RegisterLuaFunctions();
}

TCollectableTableWindow::~TCollectableTableWindow() = default;

bool TCollectableTableWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

void TCollectableTableWindow::RegisterLuaFunctions() {
  BindToNewestWindow("IsShowedEndLevelQuote", this, &TCollectableTableWindow::IsShowedEndLevelQuote);
  BindToNewestWindow("ShowEndLevelQuote", this, &TCollectableTableWindow::ShowEndLevelQuote);
  BindToNewestWindow("SpeedUpEvents", this, &TCollectableTableWindow::SpeedUpEvents);
  BindToNewestWindow("IsFinishedEndLevelQuote", this, &TCollectableTableWindow::IsFinishedEndLevelQuote);
  BindToNewestWindow("FinishEndLevelQuote", this, &TCollectableTableWindow::FinishEndLevelQuote);
}

void TCollectableTableWindow::OnCreated() {
  TWindowManager* manager = PlatformWindowManager();
  // The tasks are attached only when the top modal is a TModalWindow. Otherwise neither task is
  // started, and the window keeps its sequencer.
  if (TModalWindow* dialog = manager ? TModalWindow::Cast(manager->GetTopModal()) : nullptr) {
    auto update = std::make_unique<TGameUpdateCollectableTableWindow>(*this);
    update->Start(kUpdatePeriod, true, true, false);
    dialog->AddTask(std::move(update));
    // The sequencer starts with a zero delay. Its steps arrive later, in PostCreate.
    mSequencer->Start(0, false, true, false);
    // After this move mOwnedSequencer is null, and the dialog owns the task.
    dialog->AddTask(std::move(mOwnedSequencer));
  }
  THostBridge::Instance().SendGameBreak();
  mStartScreens.Load(kTableStartScreens);
  mQuotes.Load(kTableQuotes);
  if (TLevelStatusTable* status = mRecords.GetLevelStatusTable()) status->CommitPendingResult();
  // ShowLeaveButtons also reads this flag, so the hiscores button stays hidden whenever leave
  // buttons are shown later.
  mHiscoresHidden = mModes.GetPortalMode() == kTablePortalModeNoHiscores;
  if (mHiscoresHidden) SetRowShown(kTableHiscoresButton, false);
}

void TCollectableTableWindow::PostCreate() {
  const GamePlay::TLevelResult& result = TableLevelResult();
  // mLevel must be set before QueueReveal, because ReachesTarget reads the expert target for
  // mLevel.
  mLevel = result.level;
  QueueReveal(result);
  FillTable(result);
  // The quote texts must be found before the animation starts, since they are passed to it.
  FindQuoteTexts(mLevel);
  if (GamePlay::IEndLevelAnimationView* animation = result.endLevelAnimation) {
    animation->Start(mQuoteTitle, mQuoteText);
  }
  SetUpJugJewels();
  // CountTimeBonus measures its ticks against this clock.
  mClockProxy.reset(GamePlay::TClockProxyRegistry::Instance().CreateClockProxy());
  mClockProxy->Stop();
  mClockProxy->Start();
  SetBlackFade(0.0f);
}

// A null handler is a pure pause. A step's delay is the wait after its handler succeeds, and it is
// also passed to the handler. Zen play skips the time bonus, a zero blocker bonus skips its step,
// and the expert row is queued only when the target is reached. With all three skipped the queue
// is: fade, pause, first rows, pause, power-up bonus, pause, total, finish.
void TCollectableTableWindow::QueueReveal(const GamePlay::TLevelResult& result) {
  using Self = TCollectableTableWindow;
  mSequencer->AddStep(kTableShortDelay, &Self::FadeToBlack);
  mSequencer->AddStep(kTableShortDelay, nullptr);
  mSequencer->AddStep(kTableStepDelay, &Self::ShowFirstRows);
  mSequencer->AddStep(kTableStepDelay, nullptr);
  mSequencer->AddStep(kTableStepDelay, &Self::CountPowerUpBonus);
  if (!IsZen()) {
    mSequencer->AddStep(kTableStepDelay, nullptr);
    mSequencer->AddStep(kTableShortDelay, &Self::CountTimeBonus);
  }
  if (result.blockerBonus != 0) {
    mSequencer->AddStep(kTableStepDelay, nullptr);
    mSequencer->AddStep(kTableStepDelay, &Self::CountBlockerBonus);
  }
  mSequencer->AddStep(kTableStepDelay, nullptr);
  mSequencer->AddStep(kTableStepDelay, &Self::ShowTotalScore);
  if (ReachesTarget()) {
    mSequencer->AddStep(kTableStepDelay, nullptr);
    mSequencer->AddStep(kTableStepDelay, &Self::ShowExpertScore);
  }
  mSequencer->AddStep(kTableStepDelay, &Self::FinishReveal);
}

// Rows start hidden; the shown total is the result's total less what the
// bonuses will add as they are counted.
void TCollectableTableWindow::FillTable(const GamePlay::TLevelResult& result) {
  for (const char* row : kTableRows) SetRowShown(row, false);
  // Negative bonuses are counted as zero.
  mPowerUpToCount = std::max(result.powerUpBonus, 0);
  mBlockerToCount = std::max(result.blockerBonus, 0);
  mTimeToCount = std::max(result.timeBonus, 0);
  mShownLevelScore = result.levelScore;
  // The total is computed in 64 bits. For example, a total of 1000 with bonuses of 100, 50 and 200
  // starts the shown total at 650.
  mShownTotalScore = int64_t{result.totalScore} - mPowerUpToCount - mBlockerToCount - mTimeToCount;
  const int32_t pieces = CountPowerUpPieces();
  // This is the share per power-up piece, using integer division: 310 over 4 pieces gives 77, and
  // the 2 left after four steps are counted whole by CountPowerUpBonus.
  mPowerUpStep = pieces == 0 ? 0 : mPowerUpToCount / pieces;
  SetRowValue("DestroyedPieces", TableNumber(result.activationCount));
  SetRowValue("MatchCombos", TableNumber(result.matchCount));
  // Milliseconds are truncated to whole seconds.
  SetRowValue("ElapsedTime", FormatElapsedTime(result.elapsedMs / 1000));
  SetRowValue("ExpertScore", TableNumber(ExpertTarget()));
  RefreshScores();
}

void TCollectableTableWindow::FindQuoteTexts(const GamePlay::TLevelKey& level) {
  // The key looks like "World03_02" for world 3, level 2.
  const GamePlay::TLevelKey shown = QuoteLevel(level);
  const TString key =
      TString::Format("World%02d_%02d", static_cast<int>(shown.world), static_cast<int>(shown.level));
  mQuoteTitle = mStartScreens.GetString(key);
  mQuoteText = mQuotes.GetString(key);
}

// The two jewels frame the table at its top corners, yellow on the left.
void TCollectableTableWindow::SetUpJugJewels() {
  bool left = true;
  for (const char* name : kTableJewelImages) {
    std::shared_ptr<TTexture> texture = TTexture::Get(name, 0);
    // A missing texture does not move `left` on, so if the yellow jewel is missing, the blue one
    // takes the left corner.
    if (!texture) continue;
    auto jewel = std::make_unique<TImage>(true);
    jewel->SetTexture(texture, nullptr, 1.0f);
    // The first jewel sits at x = 0, and the second sits flush with the right edge.
    jewel->SetPosition(left ? 0 : GetWidth() - jewel->GetWidth(), 0);
    std::unique_ptr<TWindow> child = std::move(jewel);
    AddChild(child, false);
    left = false;
  }
}

void TCollectableTableWindow::Draw() {
  // The buttons are hidden once, on the first draw; later calls leave their visibility alone.
  if (!mButtonsShown) {
    for (const char* button : kTableButtons) SetRowShown(button, false);
    mButtonsShown = true;
  }
  if (mQuoteSheetShown) DrawQuoteSheet();
}

// The play screen's closing animation draws the sheet; it is larger than
// the table, so it is drawn over the whole dialog. The table's own pictures
// (the jewels at its corners) come after it.
void TCollectableTableWindow::DrawQuoteSheet() {
  // An animation that does not implement IEndLevelAnimation draws no sheet.
  auto* sheet = dynamic_cast<IEndLevelAnimation*>(TableLevelResult().endLevelAnimation);
  TWindow* dialog = GetParent() ? GetParent()->GetParent() : nullptr;
  TPlatform* platform = TPlatform::Instance();
  if (!sheet || !dialog || !platform) return;
  const TRect area = dialog->GetScreenRect();
  // The viewport covers the dialog's screen rectangle while the sheet draws, and is popped again
  // afterwards.
  platform->PushViewport(area.left, area.top, area.right, area.bottom);
  sheet->DrawQuoteSheet(kQuoteSheetCentre);
  platform->PopViewport();
}

void TCollectableTableWindow::StepQuote() {
  GamePlay::IEndLevelAnimationView* animation = TableLevelResult().endLevelAnimation;
  // This runs on every update tick, advancing the animation only while its sheet is shown and it
  // is not done.
  if (mQuoteSheetShown && animation && !animation->IsDone()) animation->Advance();
}

// ---- The Lua functions.

bool TCollectableTableWindow::IsShowedEndLevelQuote() {
  // True whenever there is no quote to show, so the script can move on without waiting.
  return IsZen() || IsShownTotalBelowTarget() || mQuoteShown;
}

// Runs only once. SpeedUp zeroes the delays of the steps already queued, while the pause and
// ShowWholeTable added after it keep their own delays.
void TCollectableTableWindow::ShowEndLevelQuote() {
  if (mQuoteShown) return;
  mQuoteShown = true;
  mSequencer->SpeedUp();
  if (IsZen() || IsShownTotalBelowTarget()) return;
  mQuoteSheetShown = true;
  mSequencer->AddStep(kTableQuotePause, nullptr);
  mSequencer->AddStep(kTableShortDelay, &TCollectableTableWindow::ShowWholeTable);
  ShowLeaveButtons();
}

// Every click on the table comes here first: one on a quote that has faded
// in puts its sheet away, so that the quote stays as long as the player
// reads it.
bool TCollectableTableWindow::SpeedUpEvents() {
  // Once the total is shown, clicks report true and no longer hurry the steps; before that they
  // hurry the steps and report false.
  if (mQuoteSheetShown && IsFinishedEndLevelQuote()) mQuoteSheetShown = false;
  if (mFinished) return true;
  mSequencer->SpeedUp();
  return false;
}

// The animation goes with the play window, which clears it from the level
// result: without one there is nothing to wait for.
bool TCollectableTableWindow::IsFinishedEndLevelQuote() {
  GamePlay::IEndLevelAnimationView* animation = TableLevelResult().endLevelAnimation;
  return !animation || animation->IsDone();
}

void TCollectableTableWindow::FinishEndLevelQuote() {
  // Jumps the animation to its end; nothing happens when the play window has already cleared it.
  if (GamePlay::IEndLevelAnimationView* animation = TableLevelResult().endLevelAnimation) animation->SkipToEnd();
}

// ---- The steps.

bool TCollectableTableWindow::FadeToBlack(uint32_t) {
  // The clock is created on the first call. Alpha grows with time over kFadeMs, capped at 1, and
  // the step repeats until the fade is full; halfway through kFadeMs the alpha is 0.5.
  if (!mFadeClock) {
    mFadeClock = std::make_unique<TClock>();
    mFadeClock->Start();
  }
  const float alpha = std::min(1.0f, static_cast<float>(mFadeClock->GetTime()) / static_cast<float>(kFadeMs));
  SetBlackFade(alpha);
  return alpha >= 1.0f;
}

bool TCollectableTableWindow::ShowFirstRows(uint32_t) {
  for (const char* row : {"DestroyedPieces", "MatchCombos", "ElapsedTime", "LevelScore"}) SetRowShown(row, true);
  ShowLeaveButtons();
  return true;
}

bool TCollectableTableWindow::CountPowerUpBonus(uint32_t delay) {
  SetRowShown("PowerUpBonus", true);
  SetRowShown("PowerUpBonusHL", true);
  // The rest is counted at once when hurried (a zero delay), when there is no per-piece step, or
  // when less than one step remains.
  const bool whole = delay == 0 || mPowerUpStep == 0 || mPowerUpToCount < mPowerUpStep;
  MoveBonus(mPowerUpToCount, whole ? mPowerUpToCount : mPowerUpStep);
  if (delay == 0) {
    // When hurried, every untriggered power-up piece is set off in one call.
    while (SetOffPowerUpPiece()) {
    }
  } else {
    SetOffPowerUpPiece();
  }
  // Returning false keeps this step at the front, so it runs again after its delay.
  return mPowerUpToCount == 0;
}

bool TCollectableTableWindow::CountTimeBonus(uint32_t delay) {
  SetRowShown("TimeBonus", true);
  SetRowShown("TimeBonusHL", true);
  // Without a TimeBonus row, or when hurried, the whole time bonus is counted at once.
  if (!FindRow("TimeBonus") || delay == 0) {
    MoveBonus(mTimeToCount, mTimeToCount);
    return true;
  }
  const uint32_t now = mClockProxy ? mClockProxy->GetTime() : 0;
  int64_t amount = kTimeBonusPerTick;
  // The first call counts one tick's worth and records the time. Later calls count whole update
  // periods since the last count and move mTimeCountedAt on by those periods only, so a partial
  // period carries over; 2.5 periods count 2. The unsigned subtraction stays right across a clock
  // wrap.
  if (mTimeCounting) {
    const uint32_t ticks = (now - mTimeCountedAt) / kUpdatePeriod;
    amount = int64_t{ticks} * kTimeBonusPerTick;
    mTimeCountedAt += ticks * kUpdatePeriod;
  } else {
    mTimeCounting = true;
    mTimeCountedAt = now;
  }
  // The amount is capped at what remains, so mTimeToCount never goes below zero.
  MoveBonus(mTimeToCount, static_cast<int32_t>(std::min<int64_t>(amount, mTimeToCount)));
  return mTimeToCount == 0;
}

bool TCollectableTableWindow::CountBlockerBonus(uint32_t) {
  SetRowShown("BlockerBonus", true);
  SetRowShown("BlockerBonusHL", true);
  MoveBonus(mBlockerToCount, mBlockerToCount);
  return true;
}

bool TCollectableTableWindow::ShowTotalScore(uint32_t) {
  SetRowShown("TotalScore", true);
  // From here on, clicks no longer hurry the steps, and the level counts as completed in the
  // metrics.
  mFinished = true;
  if (GamePlay::TMetrics* metrics = mRecords.GetMetrics()) metrics->AddLevelCompleted();
  return true;
}

bool TCollectableTableWindow::ShowExpertScore(uint32_t) {
  SetRowShown("ExpertScore", true);
  return true;
}

// With no quote to show, the table leads on from here; else the quote step
// shows the way on.
bool TCollectableTableWindow::FinishReveal(uint32_t) {
  if (!IsZen() && !IsShownTotalBelowTarget()) return true;
  mQuoteShown = true;
  SetRowShown("continueButton", true);
  return true;
}

// Where the portal keeps the hiscores to itself, their button stays hidden.
void TCollectableTableWindow::ShowLeaveButtons() {
  for (const char* button : kTableLeaveButtons) {
    if (!(mHiscoresHidden && std::string_view(button) == kTableHiscoresButton)) SetRowShown(button, true);
  }
}

bool TCollectableTableWindow::ShowWholeTable(uint32_t) {
  for (const char* row : kTableRows) SetRowShown(row, true);
  SetRowShown("continueButton", true);
  return true;
}

// ---- Counting.

void TCollectableTableWindow::MoveBonus(int32_t& toCount, int32_t amount) {
  // toCount is one of the three bonus members. Both shown scores rise by the same amount the bonus
  // falls, and the write-back leaves only the uncounted part in the shared result.
  toCount -= amount;
  mShownLevelScore += amount;
  mShownTotalScore += amount;
  WriteBackBonuses();
  RefreshScores();
}

void TCollectableTableWindow::WriteBackBonuses() {
  GamePlay::TLevelResult& result = TableLevelResult();
  result.powerUpBonus = mPowerUpToCount;
  result.blockerBonus = mBlockerToCount;
  result.timeBonus = mTimeToCount;
}

// The scores are counted past the 32-bit range that the rules keep them
// in and shown as the rules would keep them.
void TCollectableTableWindow::RefreshScores() {
  SetRowValue("LevelScore", TableNumber(GamePlay::SaturatedScore(mShownLevelScore)));
  SetRowValue("PowerUpBonus", TableBonus(mPowerUpToCount));
  SetRowValue("BlockerBonus", TableBonus(mBlockerToCount));
  SetRowValue("TimeBonus", TableBonus(mTimeToCount));
  SetRowValue("TotalScore", TableNumber(GamePlay::SaturatedScore(mShownTotalScore)));
}

// The tower belongs to the play window, which may be gone already: the
// level result forgets it then.
GamePlay::ITowerModel* TCollectableTableWindow::Tower() const { return TableLevelResult().tower; }

// Looks ring by ring, then slot by slot, for the first untriggered power-up piece. It marks the
// piece triggered before activating its cell, so the same piece is never set off twice. False,
// with no tower or no piece left, ends the hurried loop.
bool TCollectableTableWindow::SetOffPowerUpPiece() {
  GamePlay::ITowerModel* tower = Tower();
  if (!tower) return false;
  for (uint32_t ring = 0; ring < tower->GetRingCount(); ++ring) {
    for (uint32_t slot = 0; slot < tower->GetSlotCount(); ++slot) {
      GamePlay::TPiecePtr piece = tower->GetPiece(static_cast<int32_t>(ring), static_cast<int32_t>(slot));
      auto* powerUpPiece = GamePlay::PieceAs<GamePlay::TPowerUpPiece>(piece.get());
      if (!powerUpPiece || powerUpPiece->IsTriggered()) continue;
      powerUpPiece->SetTriggered(true);
      tower->ActivateCell(static_cast<int32_t>(ring), static_cast<int32_t>(slot), powerUpPiece->GetPowerUp());
      return true;
    }
  }
  return false;
}

// Counts the same pieces that SetOffPowerUpPiece goes through, so the number of per-piece steps
// matches the pieces still to set off.
int32_t TCollectableTableWindow::CountPowerUpPieces() {
  GamePlay::ITowerModel* tower = Tower();
  if (!tower) return 0;
  int32_t count = 0;
  for (uint32_t ring = 0; ring < tower->GetRingCount(); ++ring) {
    for (uint32_t slot = 0; slot < tower->GetSlotCount(); ++slot) {
      GamePlay::TPiecePtr piece = tower->GetPiece(static_cast<int32_t>(ring), static_cast<int32_t>(slot));
      auto* powerUpPiece = GamePlay::PieceAs<GamePlay::TPowerUpPiece>(piece.get());
      if (powerUpPiece && !powerUpPiece->IsTriggered()) ++count;
    }
  }
  return count;
}

// ---- The target.

int32_t TCollectableTableWindow::ExpertTarget() const {
  TLevelStatusTable* status = mRecords.GetLevelStatusTable();
  // Without a status table the target is 0.
  return status ? status->GetExpertTarget(mLevel) : 0;
}

// A level without a target score has a target of 0, which every score reaches.
bool TCollectableTableWindow::ReachesTarget() const {
  const GamePlay::TLevelResult& result = TableLevelResult();
  // The sum is taken in 64 bits, from the bonuses still held in the result. QueueReveal calls this
  // before any bonus is counted down.
  const int64_t scored = int64_t{result.levelScore} + result.powerUpBonus + result.timeBonus + result.blockerBonus;
  return scored >= ExpertTarget();
}

// The answer can change while counting runs: with a target of 800, a shown total of 650 is below
// it, but after 350 in bonuses have been counted it is not.
bool TCollectableTableWindow::IsShownTotalBelowTarget() const { return mShownTotalScore < ExpertTarget(); }

// ---- Rows.

TWindow* TCollectableTableWindow::FindRow(const char* name) {
  // Rows are siblings of this window under its parent, and are searched in this window only when
  // it has no parent.
  TWindow* holder = GetParent() ? GetParent() : this;
  return holder->FindChild(name);
}

void TCollectableTableWindow::SetRowShown(const char* name, bool shown) {
  TWindow* row = FindRow(name);
  if (!row) return;
  if (shown) {
    row->AddFlags(kWindowVisible);
  } else {
    row->ClearFlags(kWindowVisible);
  }
  row->Invalidate();
}

void TCollectableTableWindow::SetRowValue(const char* name, const TString& value) {
  // Rows that are not text windows are left unchanged.
  if (TText* text = TText::Cast(FindRow(name))) text->SetLabel(value);
}

void TCollectableTableWindow::SetBlackFade(float alpha) {
  // The fade image belongs to the grandparent. If it is missing, or is not an image, nothing
  // happens.
  TWindow* grandparent = GetParent() ? GetParent()->GetParent() : nullptr;
  TWindow* fade = grandparent ? grandparent->FindChild("blackFade") : nullptr;
  if (!fade || !fade->IsKindOf(TImage::ClassId())) return;
  static_cast<TImage*>(fade)->SetAlpha(alpha);
  fade->Invalidate();
}

// ---- The tasks.

TScoreSequencer::TScoreSequencer(TCollectableTableWindow& window) : TWindowTask(window) {}

void TScoreSequencer::AddStep(uint32_t delay, TCollectableTableWindow::TStepHandler handler) {
  mSteps.push_back({delay, handler});
}

void TScoreSequencer::SpeedUp() {
  // Every pending step loses its wait, and the task restarts with no delay if any step remains.
  for (TStep& step : mSteps) step.delay = 0;
  if (!mSteps.empty()) Start(0, false, true, false);
}

bool TScoreSequencer::Animate() {
  auto* window = TCollectableTableWindow::Cast(GetWindow());
  if (!window) return false;
  if (mSteps.empty()) return true;
  // The step is copied because pop_front would destroy the original.
  const TStep step = mSteps.front();
  // A null handler counts as done. A handler returning false is retried after the same delay.
  if (step.handler && !(window->*step.handler)(step.delay)) {
    Start(step.delay, false, true, false);
    return true;
  }
  mSteps.pop_front();
  Start(step.delay, false, true, false);
  return true;
}

// On each tick this advances the quote animation and invalidates both the top modal and this
// window, so the table and sheet are redrawn.
bool TGameUpdateCollectableTableWindow::Animate() {
  TWindow* window = GetWindow();
  if (!window) return false;
  if (TCollectableTableWindow* table = TCollectableTableWindow::Cast(window)) table->StepQuote();
  TWindowManager* manager = PlatformWindowManager();
  if (TWindow* top = manager ? manager->GetTopModal() : nullptr) top->Invalidate();
  window->Invalidate();
  return true;
}

}  // namespace GUI
