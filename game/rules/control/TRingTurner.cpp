/*
 * Turns a ring together with the rings that locks and gears bind to it. FreeLinkedRings gets each
 * bound ring and its way (+1 or -1) from FindLinkedRings, and returns nothing when any of them is
 * busy. SetDragAngle and TurnOneSlot both apply the turn through that map.
 */
#include "game/rules/control/TRingTurner.h"

#include "game/rules/control/ISoundFactoryView.h"
#include "game/rules/tower/ITowerMeasurementView.h"
#include "game/rules/tower/ITowerModel.h"
#include "game/rules/tower/ITowerView.h"
#include "game/rules/tower/LinkedRings.h"

namespace GamePlay {

std::map<int32_t, int32_t> TRingTurner::FreeLinkedRings(int32_t ring) {
  bool turnsGears = false;
  std::map<int32_t, int32_t> linked = FindLinkedRings(*mModel, ring, turnsGears);
  // The gear sound starts as soon as a gear is among the links, before the busy check below.
  if (turnsGears) mSound->StartGearRotating();
  for (const auto& [linkedRing, way] : linked) {
    if (mModel->IsRingBusy(linkedRing)) return {};
  }
  return linked;
}

bool TRingTurner::SetDragAngle(int32_t ring, float angle) {
  std::map<int32_t, int32_t> linked = FreeLinkedRings(ring);
  if (linked.empty()) return true;
  // With angle 30, a ring bound by a gear (way -1) is drawn at -30.
  for (const auto& [linkedRing, way] : linked) mView->SetRingAngle(linkedRing, angle * way);
  return false;
}

void TRingTurner::TurnOneSlot(int32_t ring, int32_t direction) {
  for (const auto& [linkedRing, way] : FreeLinkedRings(ring)) {
    // Direction -1 with way -1 gives +1, so a ring behind a gear turns right while the dragged
    // ring turns left.
    if (direction * way > 0) {
      mModel->RotateRight(linkedRing);
    } else {
      mModel->RotateLeft(linkedRing);
    }
  }
}

float TRingTurner::GetSlotAngle() { return mView->GetMeasurement()->GetPieceAngle(); }

uint32_t TRingTurner::GetSlotCount() { return mModel->GetSlotCount(); }

}  // namespace GamePlay
