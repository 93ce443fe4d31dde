/*
 * Paces a scripted tutorial runner from frame to frame. The constructor loads the runner from the
 * level's script, and Start dispatches "Start" once. RequestNextStep records a request along with
 * the runner's count of started events. Update takes the step with "Next" once the tower has
 * settled and no other event has started since the request. Otherwise it dispatches "Step", so
 * that an event with a delay can end.
 */
#include "game/gui/scenes/TScriptTutorial.h"

#include "game/gui/scenes/TutorialScript.h"
#include "game/rules/control/ITowerControl.h"
#include "game/rules/control/ITutorialMsgView.h"
#include "game/rules/control/TInputLocks.h"
#include "game/rules/level/TLevelSettings.h"
#include "game/rules/pieces/PieceAs.h"
#include "game/rules/pieces/TDisappearingPiece.h"
#include "game/rules/tower/ITowerModel.h"

namespace GUI {

TString TScriptTutorial::ScriptNameFor(const GamePlay::TLevelSettings& level) {
  if (!level.IsTutorial()) return "";
  // World 3, level 7 gives "tutorials/tutorial0307.lua".
  return TString::Format("tutorials/tutorial%02d%02d.lua", static_cast<int32_t>(level.GetWorld()),
                         static_cast<int32_t>(level.GetLevel()));
}

TScriptTutorial::TScriptTutorial(const TString& scriptName, GamePlay::ITowerView* towerView,
                                 GamePlay::ITowerControl* towerControl,
                                 GamePlay::ITutorialMsgView* messageView)
    : mTowerControl(towerControl), mMessageView(messageView) {
  // With no name, no runner is made, and every method that dispatches returns early.
  if (scriptName.IsEmpty()) return;
  mRunner = ScriptTutorial::LoadTutorialScript(scriptName, {towerView, towerControl, messageView, this});
}

TScriptTutorial::~TScriptTutorial() = default;

void TScriptTutorial::RequestNextStep() {
  mNextStep = 1;
  // Example: a request is made at count 4; if a "Step" starts event 5 before the tower settles,
  // Update clears the request without dispatching "Next".
  mRequestedDuring = mRunner ? mRunner->GetStartedCount() : 0;
}

void TScriptTutorial::Start() {
  if (mRunner) mRunner->Dispatch("Start");
}

bool TScriptTutorial::IsTowerLocked() const {
  const GamePlay::TInputLocks* locks = mTowerControl->GetInputLocks();
  return locks && locks->IsAnyLocked();
}

bool TScriptTutorial::HasVanishingPiece() const {
  GamePlay::ITowerModel* model = mTowerControl->GetModel();
  if (!model) return false;
  for (int32_t ring = 0; ring < static_cast<int32_t>(model->GetRingCount()); ++ring) {
    for (int32_t slot = 0; slot < static_cast<int32_t>(model->GetSlotCount()); ++slot) {
      GamePlay::TPiecePtr piece = model->GetPiece(ring, slot);
      if (GamePlay::PieceAs<GamePlay::TDisappearingPiece>(piece.get())) return true;
    }
  }
  return false;
}

// A step taken while the message view waits for a click is lost: the runner
// ignores it, and the request is cleared all the same.
void TScriptTutorial::Update() {
  if (!mRunner) return;
  if (mNextStep != 0 && !IsTowerLocked()) {
    // Updating the tower can lock input again, so both checks are repeated afterwards.
    mTowerControl->Update();
    if (IsTowerLocked() || HasVanishingPiece()) return;
    // The request is cleared only once the tower is at rest.
    mNextStep = 0;
    if (mRequestedDuring == mRunner->GetStartedCount()) mRunner->Dispatch("Next");
    return;
  }
  // With one event left and nothing shown the tutorial has reached its end
  // and waits for nothing more.
  if (mRunner->GetQueuedCount() == 1 && !mMessageView->IsShowing()) return;
  mRunner->Dispatch("Step");
}

}  // namespace GUI
