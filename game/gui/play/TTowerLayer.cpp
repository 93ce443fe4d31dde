/*
 * Draws what lies over the tower's pieces: the pieces in their places, glows on the matches a turn
 * would make and on a power-up's area, tutorial highlights, marks, effects and arrows. The marks
 * grid is sized from the model when the layer is made, and it decides which cells IsCell accepts.
 * DrawPieces runs in a fixed order: piece views first, then the preview and the prediction are
 * brought up to date, then the glows, then the marks above them. DrawEffects and DrawArrows are
 * separate calls that the tower view makes after DrawPieces. Pieces are asked of the model cell by
 * cell on every draw, so the layer keeps no record of where a piece stood.
 */
#include "game/gui/play/TTowerLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/gui/effects/IEffect.h"
#include "game/gui/effects/IGraphic.h"
#include "game/gui/effects/TGraphicRegistry.h"
#include "game/gui/tower/TCellLocator.h"
#include "game/gui/views/TViewFactory.h"
#include "game/rules/pieces/IPiece.h"
#include "game/rules/pieces/IPieceView.h"
#include "game/rules/powerups/IPowerUp.h"
#include "game/rules/powerups/TBigAreaBombPowerUp.h"
#include "game/rules/tower/ITowerModel.h"

namespace GUI {

namespace {

// The pulse's full cycle; half of it is the fade from full to nothing.
constexpr uint32_t kPulsePeriodMs = 2000;
constexpr float kPulseHalfPeriodMs = 1000.0f;
constexpr int32_t kGlowBlendMode = 2;
// Marks 2 and 3 draw the factory's highlight view, 3 as an alert; any other non-zero mark draws
// its grow view.
constexpr int32_t kHighlightMark = 2;
constexpr int32_t kAlertMark = 3;
// A cell outside the tower, used as an arrow target or a highlight to mean the first big-area bomb
// found on the tower.
const GamePlay::TCell kFirstBigAreaBomb{-1, -1};
// An arrow target of ring 0, slot 0 stands for no arrow.
const GamePlay::TCell kNoArrowTarget{0, 0};

// Glows fade out and back in over two seconds of the clock.
float Pulse(const TClock& clock) {
  // The phase runs from 0 to 2 over each 2,000 ms and the alpha is |1 - phase|: 1 at 0 ms, 0.5 at
  // 500 ms, 0 at 1,000 ms, 0.5 at 1,500 ms, and near 1 again at 1,999 ms.
  const float phase = static_cast<float>(clock.GetTime() % kPulsePeriodMs) / kPulseHalfPeriodMs;
  return std::clamp(std::fabs(1.0f - phase), 0.0f, 1.0f);
}

// An empty cell is not void; only a piece that says so is, and void pieces get no glow and no
// mark.
bool IsVoidPiece(const GamePlay::TPiecePtr& piece) { return piece && piece->IsVoid(); }

}  // namespace

// The model must not be null: its ring count and slot count size the marks, giving every ring the
// same number of slots. Without a registry, no glow and no arrow is drawn.
TTowerLayer::TTowerLayer(GamePlay::ITowerModel* model, GamePlay::ITowerView* view, TViewFactory* viewFactory,
                         TGraphicRegistry* registry)
    : mModel(model),
      mView(view),
      mViewFactory(viewFactory),
      mMarks(model->GetRingCount(), std::vector<int32_t>(model->GetSlotCount(), 0)) {
  if (registry) {
    mPredictedGlow = registry->GetGraphic("sprites/jugs/piece-fill-highlight");
    mHighlightGlow = registry->GetGraphic("sprites/tutorials/piece-highlight");
    mArrow = registry->GetGraphic("sprites/tutorials/arrow-%d");
  }
  mPulseClock.Start();
}

TTowerLayer::~TTowerLayer() = default;

bool TTowerLayer::IsCell(int32_t ring, int32_t slot) const {
  return ring >= 0 && ring < static_cast<int32_t>(mMarks.size()) && slot >= 0 &&
         slot < static_cast<int32_t>(mMarks[ring].size());
}

void TTowerLayer::SetRingMark(int32_t ring, int32_t value) {
  // A ring is checked through its first slot, so a ring with no slots takes no mark.
  if (IsCell(ring, 0)) mMarks[ring].assign(mMarks[ring].size(), value);
}

void TTowerLayer::SetPieceMark(int32_t ring, int32_t slot, int32_t value) {
  if (IsCell(ring, slot)) mMarks[ring][slot] = value;
}

int32_t TTowerLayer::GetMark(int32_t ring, int32_t slot) const {
  return IsCell(ring, slot) ? mMarks[ring][slot] : 0;
}

// The target is kept even when it is the no-arrow cell. The answer tells whether it was, and a
// no-arrow target also drops the arrows that ShowArrows set.
bool TTowerLayer::SetArrowTarget(const GamePlay::TCell& target) {
  mArrowTarget = target;
  bool none = target == GamePlay::TCell{0, 0};
  if (none) mArrowsShown = false;
  return none;
}

void TTowerLayer::ShowArrows(const std::vector<GamePlay::TArrow>& arrows) {
  // A shown list wins over the target in DrawArrows until a no-arrow target clears it.
  mArrowsShown = true;
  mArrows = arrows;
}

// Nothing changes, and an earlier preview goes on, when the cell is outside the grid, empty,
// without a power-up or with an empty area. The piece is kept rather than the cell, and the clock
// restarts, so the glow starts at full strength and the preview lasts kPreviewMs.
void TTowerLayer::ShowPowerUpArea(int32_t ring, int32_t slot) {
  if (!IsCell(ring, slot)) return;
  GamePlay::TPiecePtr piece = mModel->GetPiece(ring, slot);
  GamePlay::TPowerUpPtr powerUp = piece ? piece->GetPowerUp() : nullptr;
  if (!powerUp) return;
  std::vector<GamePlay::TCell> area = powerUp->GetArea(ring, slot, mModel);
  if (area.empty()) return;
  mPreviewPiece = piece;
  mPreviewSet = std::set<GamePlay::TCell>(area.begin(), area.end());
  mPreviewClock.Reset();
  mPreviewClock.Start();
}

void TTowerLayer::EndPreview() {
  mPreviewClock.Reset();
  mPreviewSet.clear();
  mPreviewPiece.reset();
  mPreviewShown = false;
}

std::optional<GamePlay::TCell> TTowerLayer::FindPreviewPiece() const {
  // Searched by identity from the top ring down, since the piece may have moved since the preview
  // began; none when it has left the tower.
  for (int32_t ring = static_cast<int32_t>(mMarks.size()) - 1; ring >= 0; --ring) {
    for (int32_t slot = 0; slot < static_cast<int32_t>(mMarks[ring].size()); ++slot) {
      if (mModel->GetPiece(ring, slot) == mPreviewPiece) return GamePlay::TCell{ring, slot};
    }
  }
  return std::nullopt;
}

void TTowerLayer::RefreshPreview() {
  mPreviewShown = false;
  if (!mPreviewPiece) return;
  // Past its time the preview ends whole, and ShowPowerUpArea must be called again to bring it
  // back.
  if (mPreviewClock.GetTime() > kPreviewMs) {
    EndPreview();
    return;
  }
  const std::optional<GamePlay::TCell> cell = FindPreviewPiece();
  // While the piece's ring is turned, or the piece is nowhere on the tower, nothing is shown this
  // frame. The preview is kept until its time runs out.
  if (!cell || mView->GetRingAngle(cell->ring) != 0.0f) return;
  GamePlay::TPowerUpPtr powerUp = mPreviewPiece->GetPowerUp();
  if (!powerUp) return;
  // The area is worked out again from where the piece stands now, so it follows a piece carried to
  // another cell.
  std::vector<GamePlay::TCell> area = powerUp->GetArea(cell->ring, cell->slot, mModel);
  mPreviewSet = std::set<GamePlay::TCell>(area.begin(), area.end());
  mPreviewShown = true;
}

// Each piece view is told its current cell before anything is drawn, so views drawn in place stand
// where the model now puts them.
void TTowerLayer::TellPieceViewsTheirCells() {
  for (int32_t ring = 0; ring < static_cast<int32_t>(mMarks.size()); ++ring) {
    for (int32_t slot = 0; slot < static_cast<int32_t>(mMarks[ring].size()); ++slot) {
      GamePlay::TPiecePtr piece = mModel->GetPiece(ring, slot);
      GamePlay::TPieceViewPtr view = piece ? piece->GetView() : nullptr;
      if (view) view->SetCell(ring, slot, false);
    }
  }
}

}  // namespace GUI

namespace GUI {

// Each turned ring's angle in whole slots, rounded to the nearest, with rings at angle 0 or
// without slots left out. With 8 slots, 2.6 slots' worth gives 2 with 0.6 over, so 3; 7.7 rounds
// up to 8, which wraps to 0 but is still listed.
std::map<int32_t, int32_t> TTowerLayer::RingSteps() const {
  std::map<int32_t, int32_t> steps;
  for (int32_t ring = 0; ring < RingCount(); ++ring) {
    const float angle = mView->GetRingAngle(ring);
    if (angle == 0.0f || SlotCount(ring) == 0) continue;
    const float slotAngle = GamePlay::kFullTurn / static_cast<float>(SlotCount(ring));
    int32_t whole = static_cast<int32_t>(angle / slotAngle);
    if (angle - static_cast<float>(whole) * slotAngle > slotAngle / 2) whole = (whole + 1) % SlotCount(ring);
    steps[ring] = whole;
  }
  return steps;
}

// The look-ahead is worked out again only when the turns change.
void TTowerLayer::UpdatePrediction() {
  std::map<int32_t, int32_t> steps = RingSteps();
  // The first call always predicts, as no steps are kept yet.
  if (mPredictedSteps && *mPredictedSteps == steps) return;
  mPrediction = mModel->PredictMatches(steps);
  mPredictedSteps = std::move(steps);
}

void TTowerLayer::DrawPieces(bool levelEnded) {
  for (int32_t ring = RingCount() - 1; ring >= 0; --ring) {
    for (int32_t slot = 0; slot < SlotCount(ring); ++slot) {
      GamePlay::TPiecePtr piece = mModel->GetPiece(ring, slot);
      GamePlay::TPieceViewPtr view = piece ? piece->GetView() : nullptr;
      if (view && !view->IsTransient()) view->DrawInPlace();
    }
  }
  // The preview and the prediction are brought up to date before the glows read them; the marks
  // are drawn last so they sit above the glows.
  RefreshPreview();
  UpdatePrediction();
  DrawOverlays(levelEnded);
  DrawMarks();
}

void TTowerLayer::DrawOverCell(IGraphic& graphic, const GamePlay::TCell& cell, float alpha) const {
  TCellLocator place(mView, false);
  place.Set(cell.ring, cell.slot, false);
  graphic.DrawScaled(place.GetPosition(), alpha, place.GetScaleX(), place.GetScaleY(), place.GetCentreAngle());
}

bool TTowerLayer::IsHighlighted(int32_t ring, int32_t slot) const {
  return mHighlights.contains({ring, slot, false}) || mHighlights.contains({ring, slot, true});
}

void TTowerLayer::DrawOverlays(bool levelEnded) {
  if (mPredictedGlow) mPredictedGlow->SetBlendMode(kGlowBlendMode);
  if (mHighlightGlow) mHighlightGlow->SetBlendMode(kGlowBlendMode);
  const float predictedAlpha = Pulse(mPulseClock);
  // The preview's glow pulses on its own clock, which ShowPowerUpArea restarts, so it begins at
  // full strength.
  const float previewAlpha = Pulse(mPreviewClock);
  for (int32_t ring = RingCount() - 1; ring >= 0; --ring) {
    for (int32_t slot = 0; slot < SlotCount(ring); ++slot) {
      const GamePlay::TCell cell{ring, slot};
      const bool matchable = !IsVoidPiece(mModel->GetPiece(ring, slot));
      if (matchable && mPredictedGlow && mPrediction.contains(cell)) DrawOverCell(*mPredictedGlow, cell, predictedAlpha);
      if (matchable && mHighlightGlow && mPreviewShown && mPreviewSet.contains(cell)) {
        DrawOverCell(*mHighlightGlow, cell, previewAlpha);
      }
      // Highlights are drawn at full strength and stop once the level has ended.
      if (!levelEnded && mHighlightGlow && IsHighlighted(ring, slot)) DrawOverCell(*mHighlightGlow, cell, 1.0f);
    }
  }
  // A highlight on the outside cell means the first big-area bomb. IsHighlighted reads the
  // highlight set, not the grid, so that cell can be asked for.
  if (levelEnded || !mHighlightGlow || !IsHighlighted(kFirstBigAreaBomb.ring, kFirstBigAreaBomb.slot)) return;
  if (std::optional<GamePlay::TCell> bomb = FindBigAreaBomb()) DrawOverCell(*mHighlightGlow, *bomb, 1.0f);
}

// A marked piece shows the mark view the factory makes for it, then its own
// power-up glowing over it.
void TTowerLayer::DrawMarks() {
  if (!mViewFactory) return;
  for (int32_t ring = RingCount() - 1; ring >= 0; --ring) {
    for (int32_t slot = 0; slot < SlotCount(ring); ++slot) {
      const int32_t mark = mMarks[ring][slot];
      GamePlay::TPiecePtr piece = mModel->GetPiece(ring, slot);
      if (mark == 0 || !piece || piece->IsVoid()) continue;
      // A new mark view is made on every draw and dropped after it.
      GamePlay::TPieceViewPtr markView = mark == kHighlightMark || mark == kAlertMark
                                             ? mViewFactory->CreateHighlightView(piece, mark == kAlertMark)
                                             : mViewFactory->CreateGrowView(piece);
      if (markView) {
        markView->SetCell(ring, slot, false);
        markView->DrawInPlace();
      }
      // The piece's own power-up is drawn over its mark view.
      if (GamePlay::TPieceViewPtr own = piece->GetView()) own->DrawPowerUpLayer(true);
    }
  }
}

void TTowerLayer::KeepEffect(std::unique_ptr<IEffect> effect) {
  // A null effect, or one no longer alive, is dropped at once.
  if (effect && effect->IsAlive()) mEffects.push_back(std::move(effect));
}

void TTowerLayer::DrawEffects() {
  // Finished effects go before new ones are asked for, so each new effect is drawn at least once.
  std::erase_if(mEffects, [](const std::unique_ptr<IEffect>& effect) { return effect->IsFinished(); });
  if (mViewFactory) {
    for (int32_t ring = 0; ring < RingCount(); ++ring) {
      for (int32_t slot = 0; slot < SlotCount(ring); ++slot) {
        GamePlay::TPiecePtr piece = mModel->GetPiece(ring, slot);
        // The factory is asked about every piece on every draw; only the effects it hands back
        // alive are kept.
        if (piece) KeepEffect(mViewFactory->CreateExplosionEffect(ring, slot, piece));
      }
    }
    std::vector<std::unique_ptr<IEffect>> bursts;
    mViewFactory->CreateBreakEffects(bursts, *mModel);
    for (std::unique_ptr<IEffect>& burst : bursts) KeepEffect(std::move(burst));
  }
  for (const std::unique_ptr<IEffect>& effect : mEffects) effect->Draw();
}

std::optional<GamePlay::TCell> TTowerLayer::FindBigAreaBomb() const {
  for (int32_t ring = 0; ring < RingCount(); ++ring) {
    for (int32_t slot = 0; slot < SlotCount(ring); ++slot) {
      GamePlay::TPiecePtr piece = mModel->GetPiece(ring, slot);
      GamePlay::TPowerUpPtr powerUp = piece ? piece->GetPowerUp() : nullptr;
      // The first big-area bomb from ring 0 up, found by the power-up's type.
      if (dynamic_cast<GamePlay::TBigAreaBombPowerUp*>(powerUp.get())) return GamePlay::TCell{ring, slot};
    }
  }
  return std::nullopt;
}

std::optional<GamePlay::TCell> TTowerLayer::FindArrowTarget() const {
  if (mArrowTarget == kNoArrowTarget) return std::nullopt;
  if (mArrowTarget == kFirstBigAreaBomb) return FindBigAreaBomb();
  for (int32_t ring = 0; ring < RingCount(); ++ring) {
    for (int32_t slot = 0; slot < SlotCount(ring); ++slot) {
      GamePlay::TPiecePtr piece = mModel->GetPiece(ring, slot);
      if (!piece) continue;
      // Any other target names a piece by its offset, not by a cell. A target of ring 2, slot 5
      // finds the piece whose offset is (2, 5), wherever that piece now stands.
      const GamePlay::TIntPair identity = piece->GetOffset();
      if (identity.first == mArrowTarget.ring && identity.second == mArrowTarget.slot) {
        return GamePlay::TCell{ring, slot};
      }
    }
  }
  return std::nullopt;
}

void TTowerLayer::DrawArrows(bool levelEnded) {
  if (levelEnded || !mArrow) return;
  if (mArrowsShown) {
    for (const GamePlay::TArrow& arrow : mArrows) {
      const TVec2 point(static_cast<float>(arrow.point.x), static_cast<float>(arrow.point.y));
      // Arrow angles are given in degrees and turned into the tower's angle units, so 90 becomes a
      // quarter of kFullTurn.
      mArrow->Draw(point, 1.0f, 1.0f, arrow.angle * GamePlay::kFullTurn / 360.0f);
    }
    return;
  }
  const std::optional<GamePlay::TCell> cell = FindArrowTarget();
  if (!cell) return;
  TCellLocator place(mView, false);
  place.Set(cell->ring, cell->slot, false);
  mArrow->Draw(place.GetPosition(), 1.0f, 1.0f, place.GetCentreAngle());
}

}  // namespace GUI
