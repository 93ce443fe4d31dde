/*
 * Shows the tower for one level and leads the level to its end. Ring angles are kept here, while
 * marks, highlights, arrows and power-up previews go to the layer made in SetUp and are dropped
 * before it. The play window draws the view in two passes. The first pass ends by polling the
 * delayed action, which is how a lost level reaches its lose flow 2,000 ms after the message and a
 * won level reaches its won flow 1,000 ms after OnLevelEnd. Those flows may take the view away, so
 * nothing touches the view after they run.
 */
#include "game/gui/play/TTowerViewImpl.h"

#include <cmath>

#include "game/gui/effects/TEndLevelAnimation.h"
#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/play/LevelEndFlows.h"
#include "game/gui/progress/IPlayModes.h"
#include "game/gui/progress/IPlayRecords.h"
#include "game/gui/tower/TTowerMeasurement.h"
#include "game/gui/progress/TMetrics.h"
#include "game/gui/views/TViewFactory.h"
#include "game/rules/level/TLevelSettings.h"
#include "game/rules/scoring/IScoringModel.h"
#include "game/rules/control/ISoundFactoryView.h"
#include "game/rules/tower/ITowerModel.h"
#include "platform/T2dDrawingScope.h"
#include "platform/TPlatform.h"

namespace GUI {

namespace {

constexpr float kRingAngleFullTurn = 6.2831855f;
constexpr uint32_t kLoseFlowDelayMs = 2000;
constexpr uint32_t kAfterLevelDelayMs = 1000;
constexpr uint32_t kZenWorldOfView = 0;

// The closing animation with the level's end pictures; the jewels are its
// sparkles.
std::unique_ptr<IEndLevelAnimation> CreateEndLevelAnimation(GamePlay::ITowerView* view,
                                                             TGraphicRegistry& registry) {
  // The registry's graphics are looked up by name each time a view is made.
  std::vector<std::shared_ptr<IGraphic>> jewels = {registry.GetGraphic("sprites/jugs/jug-jewel-yel"),
                                                    registry.GetGraphic("sprites/jugs/jug-jewel-yel"),
                                                    registry.GetGraphic("sprites/jugs/jug-jewel-blu")};
  return std::make_unique<TEndLevelAnimation>(
      view, registry.GetGraphic("sprites/jugs/jug-glow-ends"), registry.GetGraphic("sprites/jugs/lightsfare-2"),
      std::move(jewels), registry.GetGraphic("backgrounds/ends-paper-1"), registry.GetGraphic("backgrounds/black-1"));
}

// Into [0, 2 pi) in one step, however far the angle lies outside; an angle
// that is no number at all, or infinite, stands for no turn.
float NormalisedAngle(float angle) {
  if (!std::isfinite(angle)) return 0.0f;
  // fmod keeps the angle's sign, so a negative angle lands in (-2 pi, 0] and has a full turn
  // added: -1 gives about 5.283, while 13 gives about 0.434 straight away.
  angle = std::fmod(angle, kRingAngleFullTurn);
  if (angle < 0) angle += kRingAngleFullTurn;
  return angle < kRingAngleFullTurn ? angle : 0.0f;  // a tiny negative angle rounds up to a full turn
}

}  // namespace

TTowerViewImpl::TTowerViewImpl(TArcadeWindow* playWindow, TGraphicRegistry* registry,
                               GamePlay::TPoint centre, TViewFactory* viewFactory,
                               TBpmFlasher* bpmFlasher, IPlayModes& modes, const IPlayRecords& records,
                               const GamePlay::TLevelSettings& settings)
    : mPlayWindow(playWindow),
      mRegistry(registry),
      mViewFactory(viewFactory),
      mBpmFlasher(bpmFlasher),
      mJugPie(std::make_unique<TJugPie>(TJugPieGraphics::Find(*registry),
                                        TVec2(static_cast<float>(centre.x), static_cast<float>(centre.y)))),
      mWorld(settings.GetWorld()),
      mLevel(settings.GetLevel()),
      mCentre(centre),
      mTutorialLevel(settings.IsTutorial()),
      mModes(modes),
      mRecords(records) {
  // The registry must not be null; the closing animation is made here, together with the view.
  mEndLevelAnimation = CreateEndLevelAnimation(this, *registry);
}

TTowerViewImpl::~TTowerViewImpl() = default;

void TTowerViewImpl::SetModel(GamePlay::ITowerModel* model) {
  mModel = model;
  // Every angle goes back to 0 on each call, and the model must not be null.
  mRingAngles.assign(model->GetRingCount(), 0.0f);
}

void TTowerViewImpl::SetUp(GamePlay::IScoringModel* scoring,
                           GamePlay::IScriptTutorialView* tutorial) {
  mScoring = scoring;
  RereadJugModel();
  // SetModel must come first, because the layer reads the ring count and slot count through
  // mModel.
  mLayer = std::make_unique<TTowerLayer>(mModel, this, mViewFactory, mRegistry);
  mScriptTutorial = tutorial;
}

void TTowerViewImpl::RereadJugModel() {
  if (mScoring) mJugPie->SetJugModel(mScoring->GetPieceJug());
}

uint32_t TTowerViewImpl::GetTopRingIndex() {
  // The index of the last ring, from the angles that SetModel sized.
  return static_cast<uint32_t>(mRingAngles.size()) - 1;
}

GamePlay::ITowerMeasurementView* TTowerViewImpl::GetMeasurement() {
  return mViewFactory->GetMeasurement();
}

bool TTowerViewImpl::IsRing(int32_t ring) const {
  return ring >= 0 && ring < static_cast<int32_t>(mRingAngles.size());
}

float TTowerViewImpl::GetRingAngle(int32_t ring) { return IsRing(ring) ? mRingAngles[ring] : 0.0f; }

void TTowerViewImpl::SetRingAngle(int32_t ring, float angle) {
  // Rings out of range are ignored; an angle of -pi/2 is kept as 3 pi/2.
  if (IsRing(ring)) mRingAngles[ring] = NormalisedAngle(angle);
}

void TTowerViewImpl::SetRingMark(int32_t ring, int32_t value) {
  if (mLayer) mLayer->SetRingMark(ring, value);
}

void TTowerViewImpl::SetPieceMark(int32_t ring, int32_t slot, int32_t value) {
  if (mLayer) mLayer->SetPieceMark(ring, slot, value);
}

void TTowerViewImpl::ShowNoMoveMessage() {
  // The flag is set even while the level is already being lost, so both messages can be reported.
  mNoMoveShown = true;
  EndWithMessage();
}

void TTowerViewImpl::ShowTimeUpMessage() {
  mTimeUpShown = true;
  EndWithMessage();
}

// The level is lost once: a second message neither sets the lose flow back
// nor records the failure again.
void TTowerViewImpl::EndWithMessage() {
  if (mLoseFlowArmed) return;
  StopAlmostTimeOut();
  TArcadeWindow* playWindow = mPlayWindow;
  const GamePlay::TLevelKey key = GetLevelKey();
  // The lambda holds copies of the window and the key, not the view, since the flow's script may
  // replace the level and this view with it.
  mDelayedAction.Set([playWindow, key] { RunLoseFlow(playWindow, key); }, kLoseFlowDelayMs);
  mLoseFlowArmed = true;
  // The failure is counted when the message comes, not when the flow runs.
  if (GamePlay::TMetrics* metrics = mRecords.GetMetrics()) metrics->AddLevelFailed();
}

void TTowerViewImpl::OnLevelEnd() {
  GamePlay::IScoringModel* scoring = mModel ? mModel->GetScoring() : nullptr;
  // Every piece left goes off as the level closes.
  if (scoring) scoring->ExplodeAll();
  StopAlmostTimeOut();
  if (mEndLevelAnimation) mEndLevelAnimation->ShowBanner(TakesTutorialSettings());
  // Capturing this holds because the action runs only from the poll in this view's DrawFirstPass.
  mDelayedAction.Set([this] { LeadOnFromTheWonLevel(); }, kAfterLevelDelayMs);
  // Once this is set, the layer stops drawing highlights and arrows, and IsShowingMessage answers
  // true.
  mLevelEnded = true;
}

void TTowerViewImpl::StopAlmostTimeOut() {
  GamePlay::ISoundFactoryView* sound = mModel ? mModel->GetSoundView() : nullptr;
  if (sound) sound->StopAlmostTimeOut();
}

bool TTowerViewImpl::TakesTutorialSettings() const {
  return GamePlay::HasTutorialSettings(GetLevelKey(), mModes);
}

void TTowerViewImpl::LeadOnFromTheWonLevel() {
  TArcadeWindow* playWindow = mPlayWindow;
  IPlayModes* modes = &mModes;
  const GamePlay::TLevelKey key = GetLevelKey();
  // The flash plays only when there is an animation, outside world 0 and on levels without
  // tutorial settings. Otherwise the won flow runs at once, from inside the poll.
  if (mEndLevelAnimation && key.world != kZenWorldOfView && !TakesTutorialSettings()) {
    mEndLevelAnimation->StartFlash([playWindow, modes, key] { RunWonFlow(playWindow, *modes, key); });
  } else {
    RunWonFlow(playWindow, mModes, key);
  }
}

void TTowerViewImpl::DrawFirstPass() {
  const TVec2 centre(static_cast<float>(mCentre.x), static_cast<float>(mCentre.y));
  if (mEndLevelAnimation) {
    // The flash may end in the won flow, whose script may replace the level and this view.
    const std::weak_ptr<bool> alive = mAlive;
    mEndLevelAnimation->DrawFlash(centre);
    if (alive.expired()) return;
  }
  // Piece views learn their cells before any of them is drawn.
  if (mLayer) mLayer->TellPieceViewsTheirCells();
  {
    T2dDrawingScope in2d(TPlatform::Instance());
    mJugPie->Draw(mLevelEnded);
    if (mLayer) {
      mLayer->DrawPieces(mLevelEnded);
      mLayer->DrawEffects();
    }
    // The message banners' first drawing comes with the banners.
  }
  // Polled last, after the 2D scope has closed, because the action it runs may destroy this view.
  mDelayedAction.Poll();
}

void TTowerViewImpl::DrawSecondPass() {
  T2dDrawingScope in2d(TPlatform::Instance());
  // Arrows come after the front scene, so they lie over it.
  if (mLayer) mLayer->DrawArrows(mLevelEnded);
  // The message banners' second drawing comes with the banners.
  const TVec2 centre(static_cast<float>(mCentre.x), static_cast<float>(mCentre.y));
  if (mEndLevelAnimation) mEndLevelAnimation->DrawPanel(centre);
}

void TTowerViewImpl::ResetHighlights() {
  if (mLayer) mLayer->ResetHighlights();
}

void TTowerViewImpl::AddHighlight(int32_t ring, int32_t slot, bool flag) {
  if (mLayer) mLayer->AddHighlight(ring, slot, flag);
}

bool TTowerViewImpl::SetHover(int32_t ring, int32_t slot) {
  GamePlay::TCell target{ring, slot};
  // Without a layer the answer is the same test the layer makes: whether the target is the
  // no-arrow cell (0, 0).
  return mLayer ? mLayer->SetArrowTarget(target) : target == GamePlay::TCell{0, 0};
}

void TTowerViewImpl::ShowArrow(const std::vector<GamePlay::TArrow>& arrows) {
  if (mLayer) mLayer->ShowArrows(arrows);
}

GamePlay::TCell TTowerViewImpl::GetHover() {
  return mLayer ? mLayer->GetArrowTarget() : GamePlay::TCell{};
}

void TTowerViewImpl::ShowPowerUpArea(int32_t ring, int32_t slot) {
  if (mLayer) mLayer->ShowPowerUpArea(ring, slot);
}

std::unique_ptr<TTowerViewImpl> CreateTowerView(TViewFactory& factory, TArcadeWindow* playWindow,
                                                IPlayModes& modes, const IPlayRecords& records,
                                                const GamePlay::TLevelSettings& settings) {
  // The middle of the 800 by 600 play window.
  constexpr GamePlay::TPoint kTowerCentre{400, 300};
  auto view = std::make_unique<TTowerViewImpl>(playWindow, factory.GetRegistry(), kTowerCentre, &factory,
                                               factory.GetFlasher(), modes, records, settings);
  // The factory keeps a plain pointer to the view, while the caller owns it.
  factory.SetTowerView(view.get());
  return view;
}

}  // namespace GUI
