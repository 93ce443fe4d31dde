/*
 * Hosts one play level at a time. SetLevel builds a TPlayLevel of model, views and scenes, and two
 * repeating tasks step and redraw it for as long as their serial matches mLevelSerial. Update
 * advances scoring, control and flashers only while the game clocks run. Draw paints scenes, tower
 * passes, banners and messages in a fixed order, and once a Lua call has set mLeaving it runs
 * LeaveLevel to open the next script. Every accessor returns null without a level, so callers
 * check before use.
 */
#include "game/gui/play/TArcadeWindow.h"

#include <vector>

#include "game/gui/effects/TBpmFlasher.h"
#include "game/gui/effects/TComboViewImpl.h"
#include "game/gui/effects/TDeliverFlasher.h"
#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/effects/TLevelBanner.h"
#include "game/gui/effects/TLifeBar.h"
#include "game/gui/play/LevelEndFlows.h"
#include "game/gui/play/PlayTuning.h"
#include "game/gui/play/PregameTutorial.h"
#include "game/gui/play/TStatisticView.h"
#include "game/gui/play/TTowerViewImpl.h"
#include "game/gui/progress/IPlayModes.h"
#include "game/gui/progress/IPlayRecords.h"
#include "game/gui/progress/IPlayerMedals.h"
#include "game/gui/progress/TMetrics.h"
#include "game/gui/progress/TWorldData.h"
#include "game/gui/scenes/SceneLoader.h"
#include "game/gui/scenes/TScriptTutorial.h"
#include "game/gui/sound/TSoundFactory.h"
#include "game/gui/views/TTutorialMsgViewImpl.h"
#include "game/gui/views/TViewFactory.h"
#include "game/rules/control/ITowerControl.h"
#include "game/rules/control/TClockProxyRegistry.h"
#include "game/rules/level/TLevelSettings.h"
#include "game/rules/powerups/PowerUpTableFile.h"
#include "game/rules/powerups/TPowerUpControl.h"
#include "game/rules/scoring/TLevelResult.h"
#include "game/rules/scoring/TScoring.h"
#include "game/rules/tower/TTower.h"
#include "online/THostBridge.h"
#include "platform/T2dDrawingScope.h"
#include "platform/TPlatform.h"
#include "platform/text/Log.h"
#include "windows/core/TWindowManager.h"
#include "windows/kinds/TButton.h"
#include "windows/kinds/TModalWindow.h"
#include "windows/script/TWindowScript.h"
#include "windows/script/WindowBinding.h"

namespace GUI {

namespace {

// kUpdatePeriod is in milliseconds, so this is the step in seconds that the flashers advance by on
// each update.
constexpr float kPlayStepSeconds = TArcadeWindow::kUpdatePeriod / 1000.0f;
// Button codes that OnMouseButton tells apart; any other code is reported as unhandled.
constexpr int32_t kRightButtonUp = 0;
constexpr int32_t kRightButtonDown = 1;
constexpr int32_t kMiddleButtonDown = 3;
constexpr uint8_t kEscapeCharacter = 27;
// A right click closer than 10 pixels to the tower's centre.
constexpr float kStatisticsToggleDistanceSquared = 100.0f;
// World and level numbers that SetUpLevel, LoadScenes and LeaveLevel compare keys against to pick
// scenes and end scripts.
constexpr uint32_t kLastJourneyWorld = 10;
constexpr uint32_t kLastLevelOfWorld = 5;
constexpr uint32_t kZenWorld = 0;
constexpr uint32_t kZenOpeningWorld = 2;
constexpr uint32_t kZenOpeningLevel = 2;
constexpr uint32_t kGameEndWorld = 99;
// The portal whose host may ask the game to quit or to play the level again.
constexpr int32_t kRequestingPortal = 1;

// Null without a window manager or its script; callers then skip their Lua work.
TWindowScript* PlayScript() {
  TWindowManager* manager = PlatformWindowManager();
  return manager ? manager->GetScript() : nullptr;
}

// Scenes draw in 2D; a pass already in 2D is left open.
void DrawSceneIn2d(const std::shared_ptr<ScriptAnim::TAnimations>& scene) {
  TPlatform* platform = TPlatform::Instance();
  // A level without that scene, or no platform, draws nothing.
  if (!scene || !platform) return;
  T2dDrawingScope in2d(platform);
  DrawScene(scene, 1.0f);
}

// SetUpLevel calls this only when the control has created a timer, so the bar always has one.
std::unique_ptr<TLifeBar> MakeLifeBar(TGraphicRegistry& registry, GamePlay::TPoint centre,
                                      GamePlay::ITimeController* timer) {
  return std::make_unique<TLifeBar>(
      centre.x, centre.y, registry.GetGraphic("sprites/jugs/timer-center-top"),
      registry.GetGraphic("sprites/jugs/timer-center-tick"), registry.GetGraphic("sprites/jugs/timer-center-tick2"),
      registry.GetGraphic("sprites/jugs/timer-center-tick-g"), registry.GetGraphic("sprites/jugs/timer-center-tick2-g"),
      registry.GetGraphic("sprites/jugs/timer-alert-red"), registry.GetGraphic("sprites/jugs/timer-center-arrow"),
      registry.GetGraphic("sprites/jugs/lightsfare-2"), timer);
}

// The lambda plays the expert banner sound for the banner; the graphics are moved into it.
std::unique_ptr<TLevelBanner> MakeLevelBanner(TGraphicRegistry& registry, GamePlay::IScoringModel* scoring,
                                              GamePlay::ITowerView* towerView, const IPlayRecords& records) {
  TLevelBannerGraphics graphics{registry.GetGraphic("backgrounds/msg-nomove"),
                                registry.GetGraphic("backgrounds/msg-timeup"),
                                registry.GetGraphic("backgrounds/msg-expert"),
                                registry.GetGraphic("buttons/scorebox-g"),
                                registry.GetGraphic("buttons/buttondown"),
                                registry.GetGraphic("buttons/scorebox")};
  return std::make_unique<TLevelBanner>(std::move(graphics), scoring, towerView, records,
                                        [] { TSoundFactory::Instance().PlayExpertBanner(); });
}

void DrawMessageViewIn2d(TTutorialMsgViewImpl& view) {
  TPlatform* platform = TPlatform::Instance();
  if (!platform) return;
  T2dDrawingScope in2d(platform);
  view.Draw();
}

}  // namespace

// The level's model and views. Members go in reverse order, so every object
// goes before those it uses: the input listener and the controls before the
// tower, the tower before its generator and the scoring model, those before
// the factories and the views that made them.
struct TArcadeWindow::TPlayLevel {
  // The level's record outlives the level: it must not point at the tower
  // or the timer that go now.
  ~TPlayLevel() {
    // Each pointer is cleared only if the shared result still holds this level's object, so a
    // result already holding another level's tower or timer is left alone.
    GamePlay::TLevelResult& result = GamePlay::TWorldData::Instance().GetLevelResult();
    if (tower && result.tower == tower.get()) result.tower = nullptr;
    if (timer && result.timer == timer) result.timer = nullptr;
  }

  std::unique_ptr<TTutorialMsgViewImpl> messageView;
  std::unique_ptr<TScriptTutorial> scriptTutorial;
  // Filled by the scene loaders; holding the shared pointers here keeps those graphics alive as
  // long as the level's scenes.
  std::vector<std::shared_ptr<IGraphic>> sceneGraphics;
  std::shared_ptr<ScriptAnim::TAnimations> backScene;
  std::shared_ptr<ScriptAnim::TAnimations> foreScene;
  std::unique_ptr<TStatisticView> statisticView;
  std::unique_ptr<TBpmFlasher> bpmFlasher;
  std::unique_ptr<TViewFactory> viewFactory;
  std::unique_ptr<TTowerViewImpl> towerView;
  std::unique_ptr<TComboViewImpl> comboView;
  std::unique_ptr<GamePlay::TTowerFactory> towerFactory;
  std::unique_ptr<GamePlay::TScoring> scoring;
  std::unique_ptr<GamePlay::IRingGenerator> generator;
  std::unique_ptr<GamePlay::TTower> tower;
  std::unique_ptr<GamePlay::ITowerControl> control;
  GamePlay::IRateController* delivery = nullptr;  // owned by the control
  GamePlay::ITimeController* timer = nullptr;     // owned by the control; null without a time limit
  std::unique_ptr<TLifeBar> lifeBar;              // null without a timer
  std::unique_ptr<TLevelBanner> banner;           // null on tutorial levels
  std::unique_ptr<TDeliverFlasher> deliverFlasher;
  // Each listener gets a left press before the tower control does; SetUpLevel adds only a
  // TPowerUpControl.
  std::vector<std::unique_ptr<GamePlay::IInputControl>> inputListeners;
};

// The address of Create serves as the class's unique id; Cast and IsKindOf compare against it.
TClassId TArcadeWindow::ClassId() { return reinterpret_cast<TClassId>(&TArcadeWindow::Create); }

TArcadeWindow* TArcadeWindow::Cast(TWindow* window) {
  return window && window->IsKindOf(ClassId()) ? static_cast<TArcadeWindow*>(window) : nullptr;
}

std::unique_ptr<TWindow> TArcadeWindow::Create(IPlayModes& modes, IPlayRecords& records, IPlayerMedals& medals) {
  return std::make_unique<TArcadeWindow>(modes, records, medals);
}

// A pause or a suspension of the clock registry each stops the game. Update, the tutorial step in
// Draw, and the press, release and move handlers act only when this is true.
bool TArcadeWindow::AreGameClocksRunning() {
  const GamePlay::TClockProxyRegistry& clocks = GamePlay::TClockProxyRegistry::Instance();
  return !clocks.IsPaused() && !clocks.IsSuspended();
}

// The Lua functions are bound once here; if there is no script at this moment, they are never
// bound for this window.
TArcadeWindow::TArcadeWindow(IPlayModes& modes, IPlayRecords& records, IPlayerMedals& medals)
    : mModes(modes), mRecords(records), mMedals(medals) {
  SetSize(kWidth, kHeight);
  RegisterLuaFunctions();
}

// Nothing of the level may go on sounding over the screen that follows it.
TArcadeWindow::~TArcadeWindow() { TSoundFactory::Instance().StopAllSounds(); }

// Scripts call these names to restart, reset, change level, pause, quit, finish or ask why the
// level ended; each call runs on this window.
void TArcadeWindow::RegisterLuaFunctions() {
  TWindowScript* script = PlayScript();
  if (!script) return;
  lua_State* L = script->GetState();
  BindWindowMethod(L, "Restart", this, &TArcadeWindow::Restart);
  BindWindowMethod(L, "ResetGame", this, &TArcadeWindow::ResetGame);
  BindWindowMethod(L, "SetLevel", this, &TArcadeWindow::SetLevel);
  BindWindowMethod(L, "PauseGame", this, &TArcadeWindow::PauseGame);
  BindWindowMethod(L, "ResumeGame", this, &TArcadeWindow::ResumeGame);
  BindWindowMethod(L, "QuitFromGame", this, &TArcadeWindow::QuitFromGame);
  BindWindowMethod(L, "GameFinish", this, &TArcadeWindow::GameFinish);
  BindWindowMethod(L, "IsGameEndScreen", this, &TArcadeWindow::IsGameEndScreen);
  BindWindowMethod(L, "GetLevelEndReason", this, &TArcadeWindow::GetLevelEndReason);
}

bool TArcadeWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

void TArcadeWindow::PostCreate() {
  if (TWindowManager* manager = PlatformWindowManager()) manager->SetFocus(this);
}

// With a rect, the whole window is always invalidated and the rect is overwritten to report it: a
// 10×10 rect at (5,5) comes back as (0,0,kWidth,kHeight). With null, the base class handles it and
// false is returned.
bool TArcadeWindow::InvalidateRect(TRect* rect) {
  if (!rect) {
    TWindow::InvalidateRect(nullptr);
    return false;
  }
  *rect = TRect(0, 0, kWidth, kHeight);
  TWindow::InvalidateRect(rect);
  return true;
}

// Its tasks see a newer level and end; what still asks finds no model.
void TArcadeWindow::ReleaseBeforeDeletion() {
  mLevel.reset();
  // Tasks started with serial 3 fail IsCurrentLevel once it reads 4.
  ++mLevelSerial;
}

GamePlay::ITowerControl* TArcadeWindow::GetTowerControl() const {
  return mLevel ? mLevel->control.get() : nullptr;
}

GamePlay::ITowerModel* TArcadeWindow::GetTowerModel() const { return mLevel ? mLevel->tower.get() : nullptr; }

GamePlay::IScoringModel* TArcadeWindow::GetScoring() const { return mLevel ? mLevel->scoring.get() : nullptr; }

TTowerViewImpl* TArcadeWindow::GetTowerView() const { return mLevel ? mLevel->towerView.get() : nullptr; }

TTutorialMsgViewImpl* TArcadeWindow::GetTutorialMsgView() const {
  return mLevel ? mLevel->messageView.get() : nullptr;
}

GamePlay::ITimeController* TArcadeWindow::GetLevelTimer() const { return mLevel ? mLevel->timer : nullptr; }

TLifeBar* TArcadeWindow::GetLifeBar() const { return mLevel ? mLevel->lifeBar.get() : nullptr; }

TLevelBanner* TArcadeWindow::GetBanner() const { return mLevel ? mLevel->banner.get() : nullptr; }

GamePlay::IRateController* TArcadeWindow::GetDelivery() const { return mLevel ? mLevel->delivery : nullptr; }

// ---- The Lua functions.

void TArcadeWindow::Restart() { mLeaving = true; }

// LeaveLevel checks mReset before mQuit, so a reset wins over a quit asked in the same frame.
void TArcadeWindow::ResetGame() {
  mLeaving = true;
  mReset = true;
}

// The old level is dropped and the serial bumped before new tasks start, so the new tasks carry
// the new serial and the old ones end. The new level is built apart and moved in only after
// SetUpLevel succeeds, so a failed set-up leaves mLevel null; mLevelKey keeps the key, so music
// and the skip button still follow it.
void TArcadeWindow::SetLevel(int32_t world, int32_t level) {
  const GamePlay::TLevelKey key{static_cast<uint32_t>(world), static_cast<uint32_t>(level)};
  mLevelKey = key;
  mLevel.reset();
  ++mLevelSerial;
  // The tasks start before the level exists; Update and Draw cope with a null level in the
  // meantime.
  StartTasks();
  auto playLevel = std::make_unique<TPlayLevel>();
  if (SetUpLevel(*playLevel, key)) {
    mLevel = std::move(playLevel);
    TSoundFactory::Instance().PrepareMusic(key);
  } else {
    LogPrintf("Level %d-%d cannot be set up: the play screen stays empty", world, level);
  }
  ShowSkipButton();
}

// The host's play time leaves out the spans in which the game stands still,
// so it hears of every pause and of every resumption.
void TArcadeWindow::PauseGame() {
  if (AreGameClocksRunning()) GamePlay::TClockProxyRegistry::Instance().PauseAll();
  // The flag is read back from the registry after the change, so a pause while already suspended
  // still reports the game as paused.
  THostBridge::Instance().SetGamePaused(!AreGameClocksRunning());
}

void TArcadeWindow::ResumeGame() {
  if (!AreGameClocksRunning()) GamePlay::TClockProxyRegistry::Instance().ResumeAll();
  THostBridge::Instance().SetGamePaused(!AreGameClocksRunning());
}

void TArcadeWindow::QuitFromGame() {
  mLeaving = true;
  mQuit = true;
  // The quit is recorded as a failed level at once; the quit script itself runs later from Draw
  // through LeaveLevel.
  if (GamePlay::TMetrics* metrics = mRecords.GetMetrics()) {
    metrics->AddLevelFailed();
    metrics->EndLevel();
  }
}

void TArcadeWindow::GameFinish() {
  // GetTowerControl is null without a level, so mLevel is known to be set below.
  if (!GetTowerControl()) return;
  // Only a suspension is lifted here; a pause stays in place while scoring tallies the end of the
  // level.
  GamePlay::TClockProxyRegistry::Instance().SetSuspended(false);
  mLevel->scoring->LevelEndTally();
}

TString TArcadeWindow::GetLevelEndReason() {
  TTowerViewImpl* view = GetTowerView();
  if (!view) return "";
  // Time-up is checked before no-move, so when both are shown the reason is "time"; with neither,
  // or with no level, it is empty.
  if (view->IsTimeUpShown()) return "time";
  if (view->IsNoMoveShown()) return "nomove";
  return "";
}

// ---- Set-up.

void TArcadeWindow::StartTasks() {
  auto update = std::make_unique<TUpdateTask>(*this, mLevelSerial);
  update->Start(kUpdatePeriod, true, true, false);
  TWindowManager* manager = PlatformWindowManager();
  TModalWindow* top = manager ? TModalWindow::Cast(manager->GetTopModal()) : nullptr;
  // The update task joins the top modal window when there is one, otherwise this window's own
  // modal tasks; both tasks carry the current serial.
  if (top) {
    top->AddTask(std::move(update));
  } else {
    AddModalTask(std::move(update));
  }
  TPlatform* platform = TPlatform::Instance();
  // Without a platform task list only the update task runs, and the root window is not invalidated
  // each period.
  if (!platform || !platform->GetTaskList()) return;
  auto frame = std::make_unique<TGameUpdate2d>(*this, mLevelSerial);
  frame->Start(kUpdatePeriod, true, true, false);
  platform->GetTaskList()->Add(std::move(frame));
}

// Returns false only when CreateLevelSettings yields nothing; the parts already built stay in the
// passed level and are destroyed with it by the caller.
bool TArcadeWindow::SetUpLevel(TPlayLevel& level, const GamePlay::TLevelKey& key) {
  TPlatform* platform = TPlatform::Instance();
  const TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  TGraphicRegistry& registry = TGraphicRegistry::Instance();
  TSoundFactory& sound = TSoundFactory::Instance();
  const GamePlay::TGameRecords records = mRecords.GetGameRecords();

  // The model: what every level of the window is made with.
  const TPlayTuning tuning = ReadPlayTuning(strings);
  // The cheat flag is refreshed on every set-up, even one that then fails.
  mCheatMode = mModes.IsCheatMode();
  level.bpmFlasher = std::make_unique<TBpmFlasher>(tuning.bpm);
  level.viewFactory = std::make_unique<TViewFactory>(&registry, level.bpmFlasher.get(),
                                                     tuning.ringHighlight, tuning.pieceAnimationSpeed);
  level.messageView = level.viewFactory->CreateTutorialMsgView();
  level.towerFactory = std::make_unique<GamePlay::TTowerFactory>(level.viewFactory.get(), &sound,
                                                                 records, tuning.tower);
  level.scoring = level.towerFactory->CreateScoring(GamePlay::LoadPowerUpMatchTable(),
                                                    GamePlay::LoadPowerUpComboTable(),
                                                    GamePlay::LoadEnergyScaleTable());

  // The level.
  const TLevelTuning levelTuning = ReadLevelTuning(strings);
  std::unique_ptr<GamePlay::TLevelSettings> settings = GamePlay::CreateLevelSettings(key, mModes);
  if (!settings) return false;
  if (GamePlay::TMetrics* metrics = mRecords.GetMetrics()) metrics->StartLevel(key, settings->IsTutorial());
  // This flag only ever turns on: once a game-end tutorial has been set up, later levels of this
  // window keep it true.
  mGameEndScreen = mGameEndScreen || (settings->IsTutorial() && settings->GetWorld() == kGameEndWorld);
  LoadScenes(level, *settings);
  level.towerView = CreateTowerView(*level.viewFactory, this, mModes, mRecords, *settings);
  level.towerFactory->SetLevel(*settings, level.viewFactory.get());
  level.towerView->SetPieceFactory(level.towerFactory->GetPieceFactory());
  level.generator = level.towerFactory->CreateRingGenerator();
  level.tower = level.towerFactory->CreateTower(level.towerView.get(), level.generator.get(),
                                                level.scoring.get());
  // CreateControl fills level.delivery and level.timer through the pointers; the timer stays null
  // without a time limit, which decides whether a life bar and a time source are set below.
  level.control = level.towerFactory->CreateControl(
      level.tower.get(), level.towerView.get(), &level.delivery, &level.timer,
      settings->GetPieceDeliveryFromTop() != 0, settings->GetPieceDeliveryWhenTopRingClear() != 0);
  // The script tutorial needs the tower view, the control and the message view, so it is built
  // after all three and before it is made their listener and passed to SetUp.
  level.scriptTutorial = std::make_unique<TScriptTutorial>(
      TScriptTutorial::ScriptNameFor(*settings), level.towerView.get(), level.control.get(), level.messageView.get());
  level.messageView->SetListener(level.scriptTutorial.get());
  level.tower->SetListener(level.scriptTutorial.get());
  level.towerView->SetModel(level.tower.get());
  level.towerView->SetUp(level.scoring.get(), level.scriptTutorial.get());
  if (level.timer) {
    level.lifeBar = MakeLifeBar(registry, level.towerView->GetCentre(), level.timer);
    level.scoring->SetTimeSource(level.timer, settings->GetGameTime());
  }
  // Tutorial levels get no banner, so GetBanner returns null for them.
  if (!settings->IsTutorial()) {
    level.banner = MakeLevelBanner(registry, level.scoring.get(), level.towerView.get(), mRecords);
  }
  // The tower view is set as the scoring's observer; the combo view, the metrics (only when the
  // records have them) and the statistic view are added beside it.
  level.scoring->SetObserver(level.towerView.get());
  level.comboView = std::make_unique<TComboViewImpl>();
  level.comboView->SetTowerView(level.towerView.get());
  level.scoring->AddObserver(level.comboView.get());
  if (GamePlay::TMetrics* metrics = mRecords.GetMetrics()) level.scoring->AddObserver(metrics);
  level.statisticView = std::make_unique<TStatisticView>();
  level.scoring->AddObserver(level.statisticView.get());

  GamePlay::TScoringStart start;
  start.tower = level.tower.get();
  start.singlePieceEnergy = settings->GetBombEnergyScale();
  // A key of world 0 and any level, such as {0,3}, starts scoring in zen.
  start.zen = key.world == kZenWorld;
  start.explosionStepTime = levelTuning.explosionStepTime;
  start.jugLinkFactor = levelTuning.jugLinkFactor;
  start.level = key;
  start.scoreGoal = settings->GetTimeBonusScores();
  start.jugTimeBoost = settings->GetCompleteJugTimeBoost();
  start.clearBlockerBonus = settings->GetClearBlockerBonus();
  level.scoring->StartLevel(start);
  level.scoring->ResetJugEnergyRate(settings->GetNumberOfJugColors(), settings->GetGemEnergyRate(),
                                    settings->GetRemoveJugColor(), settings->GetPieJugs());
  // The tower view rereads the jug model once the jug energy rates have been reset.
  level.towerView->RereadJugModel();
  level.scoring->SetTowerControl(level.control.get());

  level.inputListeners.push_back(std::make_unique<GamePlay::TPowerUpControl>(
      level.towerView.get(), level.tower.get(), level.control.get(),
      level.towerFactory->GetPieceFactory(), level.scriptTutorial.get(), records.metrics));
  level.deliverFlasher = std::make_unique<TDeliverFlasher>(level.delivery);
  level.towerView->SetDeliverFlasher(level.deliverFlasher.get());
  level.messageView->SetTowerView(level.towerView.get());
  level.messageView->SetModel(level.tower.get());

  if (TWindowManager* manager = PlatformWindowManager()) manager->SetFocus(this);
  level.scriptTutorial->Start();
  // Read last; Draw opens it through OpenPregameTutorial on the next frame.
  mPregameTutorial = ReadPregameTutorial(key);
  return true;
}

// The back scene and the front scene of the level; the random choice between
// a world's two scenes is made for the back scene first.
void TArcadeWindow::LoadScenes(TPlayLevel& level, const GamePlay::TLevelSettings& settings) {
  if (settings.IsTutorial() && settings.GetWorld() == kGameEndWorld) {
    level.backScene = LoadSceneAnimationFile("backgrounds/back_gameend.lua", level.sceneGraphics);
    level.foreScene = LoadSceneAnimationFile("backgrounds/fore_gameend.lua", level.sceneGraphics);
  } else if (settings.IsTutorial()) {
    // Tutorials played in the tutorial mode get the help-menu back scene, others the tutorial one;
    // both use the help-menu front scene.
    const char* back = mModes.IsTutorialMode() ? "backgrounds/back_helpmenu.lua"
                                                              : "backgrounds/back_tutorial.lua";
    level.backScene = LoadSceneAnimationFile(back, level.sceneGraphics);
    level.foreScene = LoadSceneAnimationFile("backgrounds/fore_helpmenu.lua", level.sceneGraphics);
  } else {
    const GamePlay::TLevelKey key{settings.GetWorld(), settings.GetLevel()};
    level.backScene = LoadSceneAnimation(key, "back", level.sceneGraphics);
    level.foreScene = LoadSceneAnimation(key, "fore", level.sceneGraphics);
  }
}

void TArcadeWindow::ShowSkipButton() {
  TWindow* skip = FindInParent("skipButton");
  // Without a skip button beside this window, or before any SetLevel, the button is left as it is.
  if (!skip || !mLevelKey) return;
  // Visible in the tutorial mode or on a tutorial level, hidden otherwise.
  const bool tutorial = mModes.IsTutorialMode() ||
                        mModes.IsTutorialLevel(static_cast<int32_t>(mLevelKey->world),
                                               static_cast<int32_t>(mLevelKey->level));
  if (tutorial) {
    skip->AddFlags(kWindowVisible);
  } else {
    skip->ClearFlags(kWindowVisible);
  }
}

// A window without a parent finds nothing.
TWindow* TArcadeWindow::FindInParent(const char* name) {
  return GetParent() ? GetParent()->FindChild(name) : nullptr;
}

// ---- Steps.

bool TArcadeWindow::Update(uint32_t levelSerial) {
  // A task holding an old serial gets false here and so ends.
  if (!IsCurrentLevel(levelSerial)) return false;
  if (mLevel && AreGameClocksRunning()) {
    mLevel->scoring->Step();
    mLevel->control->Update();
    mLevel->bpmFlasher->Update(kPlayStepSeconds);
    mLevel->deliverFlasher->Update(kPlayStepSeconds);
    // Focus is taken back on every running step.
    if (TWindowManager* manager = PlatformWindowManager()) manager->SetFocus(this);
  }
  // Invalidation happens even while the clocks stand still, so a paused level still redraws.
  Invalidate();
  // Host requests are polled on every update, with or without a level.
  if (mModes.GetPortalMode() == kRequestingPortal) TakeHostRequests();
  return true;
}

// A resumption asked by the host plays the level again; a quit leaves it as
// the player's "quitGame" would.
void TArcadeWindow::TakeHostRequests() {
  THostBridge& bridge = THostBridge::Instance();
  // ResumeGame runs first, so the clocks start and the host hears of it; ResetGame then only sets
  // the flags that Draw acts on.
  if (bridge.TakeHostResumeRequest()) {
    ResumeGame();
    ResetGame();
  }
  if (bridge.TakeHostQuitRequest()) {
    // The quit goes through the button's own command, the same path as the player's click.
    if (TButton* quit = TButton::Cast(FindInParent("quitGame"))) quit->DoCommand();
  }
}

bool TUpdateTask::Animate() {
  TArcadeWindow* window = TArcadeWindow::Cast(GetWindow());
  // False ends the task: the window is gone, is not an arcade window, or its serial has moved on.
  return window && window->Update(mLevelSerial);
}

bool TGameUpdate2d::Animate() {
  TArcadeWindow* window = TArcadeWindow::Cast(GetWindow());
  if (!window || !window->IsCurrentLevel(mLevelSerial)) return false;
  TWindowManager* manager = PlatformWindowManager();
  // The whole root window is invalidated, not just this window.
  if (manager && manager->GetRootWindow()) manager->GetRootWindow()->Invalidate();
  return true;
}

void TArcadeWindow::Draw() {
  // On the very first draw this opens the pregame tutorial and pauses the clocks, so the tutorial
  // update just below is skipped in that same frame.
  OpenPregameTutorial();
  if (mLevel && AreGameClocksRunning()) mLevel->scriptTutorial->Update();
  if (mLevel) DrawSceneIn2d(mLevel->backScene);
  // Called on every frame while a key is set, even when set-up failed.
  if (mLevelKey) TSoundFactory::Instance().StartMusic(*mLevelKey);
  if (mLevel && mLevel->lifeBar) mLevel->lifeBar->Draw(mLevel->towerView->IsShowingMessage());
  // The first pass may run a script that replaces the level: what follows asks anew.
  if (TTowerViewImpl* view = GetTowerView()) view->DrawFirstPass();
  if (TLevelBanner* banner = GetBanner()) banner->Draw();
  // The front scene is left out while the tower view shows a message.
  if (mLevel && !mLevel->towerView->IsShowingMessage()) DrawSceneIn2d(mLevel->foreScene);
  // The banners over the tower show under the tutorial arrows and the end-of-level panel.
  if (TLevelBanner* banner = GetBanner()) banner->UpdateBanners();
  if (TTowerViewImpl* view = GetTowerView()) view->DrawSecondPass();
  if (mLevel) mLevel->comboView->Draw();
  if (mLevel) DrawMessageViewIn2d(*mLevel->messageView);
  if (mLevel && mStatisticsShown) mLevel->statisticView->Draw();
  // Lua calls only set mLeaving; the leaving itself waits until this frame has been drawn in full.
  if (mLeaving) {
    LeaveLevel();
    mLeaving = false;
  }
}

void TArcadeWindow::OpenPregameTutorial() {
  // mTutorialShown is set on the first call and nothing here clears it, so every later call
  // returns at once, even after SetLevel.
  if (mTutorialShown) return;
  mTutorialShown = true;
  if (mPregameTutorial.IsEmpty()) return;
  RunPlayLuaString(TString::Format("DoModal('tutorials/%s')", mPregameTutorial.CStr()).CStr());
  GamePlay::TClockProxyRegistry::Instance().PauseAll();
}

void TArcadeWindow::LeaveLevel() {
  if (GamePlay::TMetrics* metrics = mRecords.GetMetrics()) metrics->EndLevel();
  // A reset wins over a quit, and both win over the choice made by level key.
  if (mReset) {
    RunPlayLuaString("DoModal('scripts/resetgame.lua')");
    return;
  }
  if (mQuit) {
    // The quit script is run directly rather than opened through DoModal.
    if (TWindowScript* script = PlayScript()) script->RunScript("scripts/quitfromgame.lua");
    return;
  }
  const GamePlay::TLevelKey key = mLevelKey.value_or(GamePlay::TLevelKey{});
  // {10,5} marks the journey complete and opens the end game; {0,5} and {2,2} swap to the zen end
  // game; any other zen level, such as {0,3}, returns to the zen menu; all other keys return to
  // the metamap.
  if (key.world == kLastJourneyWorld && key.level == kLastLevelOfWorld) {
    mMedals.SetCompletedJourneyMode(true);
    RunPlayLuaString("DoModal('scripts/endgame.lua')");
  } else if (key.world == kZenWorld && key.level == kLastLevelOfWorld) {
    RunPlayLuaString("SwapToModal('scripts/zenendgame.lua')");
  } else if (key.world == kZenWorld) {
    RunPlayLuaString("DoModal('scripts/backtozenmenu.lua')");
  } else if (key.world == kZenOpeningWorld && key.level == kZenOpeningLevel) {
    RunPlayLuaString("SwapToModal('scripts/zenendgame.lua')");
  } else {
    RunPlayLuaString("DoModal('scripts/backtometamap.lua')");
  }
}

// ---- Input.

// The tutorial's dialogs take the left button even while the game clocks
// stand still: a modal dialog holds them until it is closed.
bool TArcadeWindow::OnMouseDown(int32_t x, int32_t y) {
  if (mLevel) mLevel->messageView->OnMouseDown(TVec2(static_cast<float>(x), static_cast<float>(y)));
  if (!mLevel || !AreGameClocksRunning()) return true;
  const GamePlay::TPoint point{x, y};
  // Listeners see the press before the control, and only while the clocks run.
  for (const auto& listener : mLevel->inputListeners) listener->OnPress(point);
  mLevel->control->OnPress(point);
  return true;
}

bool TArcadeWindow::OnMouseUp(int32_t x, int32_t y) {
  // The message view gets every release; the control gets it only while the clocks run.
  if (mLevel) mLevel->messageView->OnMouseUp(TVec2(static_cast<float>(x), static_cast<float>(y)));
  if (mLevel && AreGameClocksRunning()) mLevel->control->OnRelease({x, y});
  return true;
}

bool TArcadeWindow::OnMouseMove(int32_t x, int32_t y) {
  if (mLevel && AreGameClocksRunning()) mLevel->control->OnMove({x, y});
  return true;
}

bool TArcadeWindow::OnMouseButton(int32_t button, int32_t x, int32_t y) {
  const GamePlay::TPoint point{x, y};
  GamePlay::ITowerControl* control = GetTowerControl();
  switch (button) {
    case kRightButtonUp:
      if (control) control->OnButton(point);
      return true;
    case kRightButtonDown:
      if (!control) return true;
      // A right press re-presses the control; in cheat mode it also toggles the statistics when it
      // is close to the centre: an offset of (6,7) gives 36+49=85 < 100 and toggles, while (8,8)
      // gives 128 and does not.
      control->RePress(point);
      if (mCheatMode) {
        const GamePlay::TPoint centre = control->GetView()->GetCentre();
        const float dx = static_cast<float>(x - centre.x);
        const float dy = static_cast<float>(y - centre.y);
        if (dx * dx + dy * dy < kStatisticsToggleDistanceSquared) mStatisticsShown = !mStatisticsShown;
      }
      return true;
    case kMiddleButtonDown:
      // In cheat mode a middle press ends the level at once through the same tally as the Lua
      // GameFinish.
      if (mCheatMode) GameFinish();
      return true;
    default:
      // Unknown codes are reported as unhandled.
      return false;
  }
}

bool TArcadeWindow::OnChar(uint8_t character) {
  // Escape presses the pause button, then sends a right press at (0,0), which re-presses the
  // control there; the key is always reported as unhandled, escape included.
  if (character == kEscapeCharacter) {
    PressPauseButton();
    OnMouseButton(kRightButtonDown, 0, 0);
  }
  return false;
}

void TArcadeWindow::PressPauseButton() {
  // Nothing happens when the pause button is missing or is not a button.
  if (TButton* button = TButton::Cast(FindInParent("pauseButton"))) button->DoCommand();
}

}  // namespace GUI
