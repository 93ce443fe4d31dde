/*
 * Draws a blocker piece. A colourless blocker shows its own base picture, and a coloured one shows
 * the view of the piece it wraps. Both then get the cracks animation on top, with the frame picked
 * by how worn the blocker is.
 */
#include "game/gui/views/TBlockedPieceView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/rules/pieces/PieceAs.h"
#include "game/rules/pieces/TBlockedPiece.h"

namespace GUI {

TBlockedPieceView::TBlockedPieceView(std::shared_ptr<IGraphic> base,
                                     std::shared_ptr<IGraphic> cracks,
                                     const GamePlay::TPiecePtr& piece,
                                     GamePlay::ITowerView* towerView)
    : TCellPieceView(piece, towerView), mBase(std::move(base)), mCracks(std::move(cracks)) {}

void TBlockedPieceView::Draw(const TVec2& pos, float alpha, float scaleX, float scaleY,
                             float rotation) {
  mShown.CountOnce();
  GamePlay::TPiecePtr piece = Piece();
  auto* blocker = GamePlay::PieceAs<GamePlay::TBlockedPiece>(piece.get());
  // A piece the rules have let go of, or one that is not a blocker, draws nothing, though it was
  // still counted as shown.
  if (!blocker) return;
  if (blocker->GetColour() == GamePlay::IPiece::kNoColour) {
    if (mBase) mBase->DrawScaled(pos, alpha, scaleX, scaleY, rotation);
  } else if (GamePlay::TPiecePtr inner = blocker->GetInner()) {
    if (GamePlay::TPieceViewPtr view = inner->GetView())
      view->Draw(pos, alpha, scaleX, scaleY, rotation);
  }
  if (!mCracks) return;
  // A whole blocker shows the last frame, a worn-through one the first; one
  // whose wear is no number stands whole.
  const float progress = blocker->GetProgress();
  const float whole = std::isnan(progress) ? 1.0f : std::clamp(1.0f - progress, 0.0f, 1.0f);
  // Four frames and progress 0.3 give 4 x 0.7 = 2.8, which truncates to frame 2.
  mCracks->SetFrame(static_cast<uint32_t>(static_cast<float>(mCracks->GetFrameCount()) * whole));
  mCracks->DrawScaled(pos, alpha, scaleX, scaleY, rotation);
}

}  // namespace GUI
