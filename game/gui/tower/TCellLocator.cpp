/*
 * Places one cell of a tower ring on screen. Set chooses the ring, the slot and an optional
 * outward offset, and the getters then combine the tower's measurements with the view's centre and
 * ring rotation. Angles are in radians, measured clockwise from straight up.
 */
#include "game/gui/tower/TCellLocator.h"

#include <cmath>

#include "game/rules/tower/ITowerMeasurementView.h"
#include "game/rules/tower/ITowerView.h"

namespace GUI {

TCellLocator::TCellLocator(GamePlay::ITowerView* view, bool fixedAngle)
    : mFixedAngle(fixedAngle), mMeasurement(view->GetMeasurement()), mView(view) {}

void TCellLocator::Set(int32_t ring, int32_t slot, bool withOffset) {
  mRing = ring;
  mSlot = slot;
  // The offset grows with the slot. For example, slot 2 with a piece height of 10 adds 30 to the
  // radius, while slot 0 adds 10.
  mOffset = withOffset ? mMeasurement->GetPieceHeight() * (static_cast<float>(slot) + 1) : 0.0f;
}

float TCellLocator::GetStartAngle() const {
  float angle = static_cast<float>(mSlot) * mMeasurement->GetPieceAngle();
  // With a fixed angle the ring's current rotation is ignored, so the cell keeps its unrotated
  // place.
  return mFixedAngle ? angle : angle + mView->GetRingAngle(mRing);
}

float TCellLocator::GetCentreAngle() const {
  // For example, slot 3 with a piece angle of 0.5 starts at 1.5 (plus the ring angle if it is not
  // fixed), and its centre is at 1.75.
  return GetStartAngle() + mMeasurement->GetPieceAngle() * 0.5f;
}

float TCellLocator::GetScaleX() const { return mMeasurement->GetRingScaleX(mRing); }

float TCellLocator::GetScaleY() const { return mMeasurement->GetRingScaleY(mRing); }

GamePlay::TPoint TCellLocator::GetCentre() const { return mView->GetCentre(); }

TVec2 TCellLocator::GetCentreVector() const {
  GamePlay::TPoint centre = GetCentre();
  return {static_cast<float>(centre.x), static_cast<float>(centre.y)};
}

// Screen y grows downward, so straight up is -y and the angle grows clockwise.
TVec2 TCellLocator::GetPosition() const {
  float angle = GetCentreAngle();
  float radius = mMeasurement->GetRingRadius(mRing) + mOffset;
  TVec2 centre = GetCentreVector();
  // At angle 0 the point is (cx, cy − r), straight above the centre. At π/2 it is (cx + r, cy), to
  // the right.
  return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

}  // namespace GUI
