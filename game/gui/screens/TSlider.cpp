/*
 * Implements a slider window configured once from a script table. Configure sets the direction and
 * the rail and knob pictures, and adopts the knob image as a child. The value is kept clamped to
 * 0..1. SetValue moves the knob and, unless silent, tells the parent. Draw lays the rail as up to
 * three textured quads. The mouse handlers drag the knob under capture, page on clicks beside it,
 * and report drag ends. mDragJustLost carries a lost capture over to the next move.
 */
#include "game/gui/screens/TSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "media/display/TVertexList.h"
#include "media/texture/TTexture.h"
#include "platform/TPlatform.h"
#include "platform/text/Log.h"
#include "system/gfx/raster/Vertex.h"
#include "windows/core/TMessage.h"
#include "windows/core/TWindowManager.h"
#include "windows/core/WindowCoordinates.h"
#include "windows/kinds/TImage.h"
#include "windows/script/TWindowScript.h"

namespace GUI {

namespace {

using sys::gfx::TransformedVertex;

// Passed to DrawVertices as the primitive kind for RailQuad's six vertices, two triangles per
// quad.
constexpr int32_t kSliderTriangleList = 4;
constexpr uint32_t kSliderOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kSliderBlackSpecular = 0xFF000000u;
// The knob never reaches the very ends: value 0 places it 5% along its free length, and value 1
// places it at 95%.
constexpr float kKnobLowest = 0.05f;
constexpr float kKnobHighest = 0.95f;

// A picture that failed to load has no size.
int32_t TextureWidth(const std::shared_ptr<TTexture>& texture) { return texture ? texture->GetWidth() : 0; }
int32_t TextureHeight(const std::shared_ptr<TTexture>& texture) { return texture ? texture->GetHeight() : 0; }

// The table's "scale": a positive number a float can hold, else 1. Sizes
// made with it are clamped as window extents are.
float SliderScale(double scale) {
  // NaN fails both comparisons and falls through, as do 0, negatives and values beyond float
  // range.
  if (scale > 0.0 && scale <= std::numeric_limits<float>::max()) return static_cast<float>(scale);
  // A NaN's sign differs from machine to machine; the line does not.
  LogPrintf("TSlider: scale %g is not a positive number; 1 is used", std::isnan(scale) ? std::fabs(scale) : scale);
  return 1.0f;
}

// The table's "yoffset", truncated, within where windows can be placed.
int32_t SliderOffset(double offset) {
  const double bound = static_cast<double>(kMaxPlacedCoordinate);
  // In range, the value is truncated toward zero: 12.9 becomes 12 and -3.7 becomes -3.
  if (offset >= -bound && offset <= bound) return static_cast<int32_t>(offset);
  // Out of range, the value is clamped to the bound. NaN cannot be ordered by clamp, so it becomes
  // 0.
  const int32_t used = std::isnan(offset) ? 0 : static_cast<int32_t>(std::clamp(offset, -bound, bound));
  LogPrintf("TSlider: yoffset %g is no place for a window; %d is used",
            std::isnan(offset) ? std::fabs(offset) : offset, used);
  return used;
}

// The integer part of size x scale, clamped as extents are.
int32_t ScaledExtent(int32_t size, float scale) {
  // Size 40 at scale 1.5 gives 60. A negative product clamps to 0.
  const double scaled = static_cast<float>(size) * scale;
  return static_cast<int32_t>(std::clamp(scaled, 0.0, static_cast<double>(kMaxPlacedCoordinate)));
}

std::shared_ptr<TTexture> SliderTexture(const TString& name) {
  // An empty name gives no texture, so that piece is neither drawn nor counted in the thickness.
  return name.IsEmpty() ? nullptr : TTexture::Get(name, 0);
}

// One piece of the rail, measured along the slider and across it; a
// horizontal slider lays the texture with x and y exchanged.
struct TRailPiece {
  float alongFrom;
  float alongTo;
  float acrossFrom;
  float acrossTo;
};

std::vector<TransformedVertex> RailQuad(const TRailPiece& piece, const TTexture& texture, const TVec2& origin,
                                        bool horizontal) {
  const auto [surfaceWidth, surfaceHeight] = texture.GetSurfaceSize();
  // The picture can fill only part of its surface, so u and v are scaled to stop at the picture's
  // edge. For example, 100 of 128 pixels gives 0.78125. A surface size of 0 uses the whole range.
  const float uExtent = surfaceWidth > 0 ? static_cast<float>(texture.GetWidth()) / static_cast<float>(surfaceWidth) : 1.0f;
  const float vExtent =
      surfaceHeight > 0 ? static_cast<float>(texture.GetHeight()) / static_cast<float>(surfaceHeight) : 1.0f;
  auto corner = [&](float along, float across, float u, float v) {
    // Along is x on a horizontal slider and y on a vertical one. u always runs across and v along,
    // so a horizontal slider shows the texture turned on its side.
    const float x = origin.x + (horizontal ? along : across);
    const float y = origin.y + (horizontal ? across : along);
    return TransformedVertex{x, y, 0.0f, 1.0f, kSliderOpaqueWhite, kSliderBlackSpecular, u * uExtent, v * vExtent};
  };
  const TransformedVertex first = corner(piece.alongFrom, piece.acrossFrom, 0.0f, 0.0f);
  const TransformedVertex acrossEnd = corner(piece.alongFrom, piece.acrossTo, 1.0f, 0.0f);
  const TransformedVertex alongEnd = corner(piece.alongTo, piece.acrossFrom, 0.0f, 1.0f);
  const TransformedVertex last = corner(piece.alongTo, piece.acrossTo, 1.0f, 1.0f);
  // Two triangles sharing the acrossEnd-alongEnd diagonal: first, acrossEnd, alongEnd, and then
  // acrossEnd, last, alongEnd.
  return {first, acrossEnd, alongEnd, acrossEnd, last, alongEnd};
}

}  // namespace

TSliderTable TSliderTable::Read(TScript& script) {
  TSliderTable table;
  // Missing keys take the defaults given here. Of w and h, only their comparison is used, in
  // Configure, to choose the direction.
  table.width = script.GetNumber("w", 0.0);
  table.height = script.GetNumber("h", 0.0);
  table.railTop = script.GetString("railtop", "");
  table.railMid = script.GetString("railmid", "");
  table.railBot = script.GetString("railbot", "");
  table.knob = script.GetString("sliderimage", "");
  table.knobRoll = script.GetString("sliderrollimage", "");
  table.name = script.GetString("name", "");
  table.scale = SliderScale(script.GetNumber("scale", 1.0));
  table.offset = SliderOffset(script.GetNumber("yoffset", 0.0));
  table.horizontal = script.GetBool("hslider", false);
  return table;
}

TClassId TSlider::ClassId() {
  static const char id = 0;
  return &id;
}

TSlider* TSlider::Cast(TWindow* window) {
  return window && window->IsKindOf(ClassId()) ? static_cast<TSlider*>(window) : nullptr;
}

std::unique_ptr<TWindow> TSlider::Create() { return std::make_unique<TSlider>(); }

TSlider::TSlider() {
  // mUnlinkedKnob owns the knob until Configure passes it to AddChild; mKnob keeps a plain pointer
  // to it for positioning and pictures.
  auto knob = std::make_unique<TImage>(true);
  mKnob = knob.get();
  mUnlinkedKnob = std::move(knob);
}

bool TSlider::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

bool TSlider::Init() {
  // The table is read only once; later calls return true at once. Without a window manager or
  // script, the default table gives a slider with no pictures.
  if (mInitialised) return true;
  TWindowManager* manager = PlatformWindowManager();
  TScript* script = manager ? manager->GetScript() : nullptr;
  Configure(script ? TSliderTable::Read(*script) : TSliderTable());
  return true;
}

void TSlider::Configure(const TSliderTable& table) {
  mInitialised = true;
  // Wider than tall, or hslider set, means horizontal: w 200 and h 20 is horizontal even without
  // hslider.
  mHorizontal = table.width > table.height || table.horizontal;
  mOffset = table.offset;
  SetName(table.name);
  mScale = table.scale;
  SetRailImages(SliderTexture(table.railTop), SliderTexture(table.railMid), SliderTexture(table.railBot));
  SetKnobImages(SliderTexture(table.knob), SliderTexture(table.knobRoll));
  // The pictures are set before PlaceKnob and UpdateSize, so both work from the knob as its
  // picture leaves it.
  PlaceKnob();
  if (mUnlinkedKnob) AddChild(mUnlinkedKnob, true);
  UpdateSize();
}

void TSlider::SetValue(float value, bool silent) {
  // Clamped: 1.3 is stored as 1.0, and PlaceKnob still keeps the knob at 95%.
  mValue = std::clamp(value, 0.0f, 1.0f);
  PlaceKnob();
  if (!silent) TellParent(kSliderChanged);
}

void TSlider::SetRailImages(std::shared_ptr<TTexture> top, std::shared_ptr<TTexture> middle,
                            std::shared_ptr<TTexture> bottom) {
  mRail = {std::move(top), std::move(middle), std::move(bottom)};
  UpdateSize();
}

void TSlider::SetKnobImages(std::shared_ptr<TTexture> normal, std::shared_ptr<TTexture> rollOver) {
  mKnobNormal = std::move(normal);
  mKnobRollOver = std::move(rollOver);
  // Back to the normal picture, so the new knob picture shows at once.
  ShowKnob(false);
  UpdateSize();
}

void TSlider::UpdateSize() {
  // The thickness is the widest scaled rail picture, or the knob's cross size plus the absolute
  // offset if larger. A rail 12 wide at scale 2 gives 24; a knob 20 across at offset -6 gives 26,
  // so the thickness is 26. Rail width is across for both directions, since horizontal rails are
  // laid sideways.
  mThickness = 0;
  for (const std::shared_ptr<TTexture>& piece : mRail) {
    mThickness = std::max(mThickness, ScaledExtent(TextureWidth(piece), mScale));
  }
  if (mKnob) {
    const int32_t knobAcross = mHorizontal ? mKnob->GetHeight() : mKnob->GetWidth();
    mThickness = std::max(mThickness, std::abs(mOffset) + knobAcross);
  }
  if (mHorizontal) {
    // Only the cross extent changes; the length along the slider stays as the window was sized.
    SetSize(GetWidth(), mThickness);
  } else {
    SetSize(mThickness, GetHeight());
  }
}

void TSlider::PlaceKnob() {
  if (!mKnob) return;
  // A vertical slider 200 tall with a 20-tall knob puts value 0.5 at y 90, from (200 - 20) x 0.5.
  // Value 0 puts it at y 9.
  const float place = std::clamp(mValue, kKnobLowest, kKnobHighest);
  if (mHorizontal) {
    mKnob->SetPosition(static_cast<int32_t>(static_cast<float>(GetWidth() - mKnob->GetWidth()) * place), mOffset);
  } else {
    mKnob->SetPosition(mOffset, static_cast<int32_t>(static_cast<float>(GetHeight() - mKnob->GetHeight()) * place));
  }
}

void TSlider::ShowKnob(bool rollOver) {
  if (!mKnob) return;
  // The normal picture is used when no rollover picture exists. The texture is set only when it
  // differs, and a missing picture leaves the current one.
  const std::shared_ptr<TTexture>& texture = rollOver && mKnobRollOver ? mKnobRollOver : mKnobNormal;
  if (texture && texture != mKnob->GetTexture()) mKnob->SetTexture(texture, nullptr, mScale);
}

void TSlider::Draw() {
  TPlatform* platform = TPlatform::Instance();
  if (!platform || !platform->Begin2d()) return;
  const float length = static_cast<float>(mHorizontal ? GetWidth() : GetHeight());
  const float across = static_cast<float>(mThickness);
  const TRect screen = GetScreenRect();
  const TVec2 origin(static_cast<float>(screen.left), static_cast<float>(screen.top));
  // Top and bottom keep their scaled picture heights, and the middle stretches between them. For
  // length 200 with top and bottom 10 each, the spans are 0..10, 10..190 and 190..200.
  const float topLength = static_cast<float>(TextureHeight(mRail[0])) * mScale;
  const float bottomLength = static_cast<float>(TextureHeight(mRail[2])) * mScale;
  const std::array<std::pair<float, float>, 3> spans{
      {{0.0f, topLength}, {topLength, length - bottomLength}, {length - bottomLength, length}}};
  for (size_t i = 0; i < mRail.size(); ++i) {
    const std::shared_ptr<TTexture>& texture = mRail[i];
    // A missing picture or an empty span is skipped, for example the middle one when top and
    // bottom together reach the full length.
    if (!texture || spans[i].second <= spans[i].first) continue;
    const float width = static_cast<float>(texture->GetWidth()) * mScale;
    // Each piece is centred across the slider's thickness.
    const float acrossFrom = (across - width) / 2.0f;
    std::vector<TransformedVertex> vertices =
        RailQuad({spans[i].first, spans[i].second, acrossFrom, acrossFrom + width}, *texture, origin, mHorizontal);
    platform->SetTexture(texture);
    TVertexList list;
    list.InitKind2(vertices.data(), static_cast<int32_t>(vertices.size()));
    platform->DrawVertices(kSliderTriangleList, &list);
    list.Release();
  }
  platform->End2d();
}

bool TSlider::IsOnKnob(int32_t x, int32_t y) const {
  const TRect& knob = mKnob->GetRect();
  return x >= knob.left && x <= knob.right && y >= knob.top && y <= knob.bottom;
}

bool TSlider::IsInside(int32_t x, int32_t y) const {
  // Inclusive on the far edges: x equal to the width still counts as inside.
  return x >= 0 && y >= 0 && x <= GetWidth() && y <= GetHeight();
}

void TSlider::TakeCapture() {
  if (TWindowManager* manager = PlatformWindowManager()) manager->SetCapture(this);
}

void TSlider::LetCaptureGo() {
  if (TWindowManager* manager = PlatformWindowManager()) manager->ReleaseCapture(this);
}

void TSlider::TellParent(int32_t type) {
  if (TWindow* parent = GetParent()) parent->SendMessage(std::make_unique<TMessage>(type, GetName(), nullptr));
}

bool TSlider::OnMouseDown(int32_t x, int32_t y) {
  // A new press clears any capture loss left from an earlier drag.
  mDragJustLost = false;
  if (!mKnob) return false;
  if (IsOnKnob(x, y)) {
    // A press on the knob starts a drag and captures the mouse, so moves outside the slider keep
    // arriving.
    mDragging = 1;
    TakeCapture();
    return true;
  }
  const TRect& knob = mKnob->GetRect();
  // Elsewhere, a press before the knob pages back and one after it pages forward. The value itself
  // is left for the parent to change.
  const bool before = mHorizontal ? x < knob.left : y < knob.top;
  TellParent(before ? kSliderPageBefore : kSliderPageAfter);
  return true;
}

bool TSlider::OnMouseMove(int32_t x, int32_t y) {
  // Once the capture is gone, only the window manager's capture routing
  // hands the slider a point outside it, right after telling it the capture
  // was lost: the pointer left the slider while the button is held.
  if (std::exchange(mDragJustLost, false) && !IsInside(x, y)) mDragging = 1;
  // The rollover picture shows while the pointer is over the knob or a drag is on.
  ShowKnob(IsOnKnob(x, y) || IsDragging());
  // Capture is held while the pointer is inside or dragging, so the slider hears when the pointer
  // leaves. Once outside and not dragging, the slider lets go and drops the rollover.
  if (IsInside(x, y) || IsDragging()) {
    TakeCapture();
  } else {
    LetCaptureGo();
    ShowKnob(false);
  }
  if (!IsDragging()) return false;
  const int32_t length = mHorizontal ? GetWidth() : GetHeight();
  // A slider of zero length takes the move without dividing by it.
  if (length <= 0) return true;
  // y 150 on a 200-tall slider gives 0.75. Points past either end clamp in SetValue, which tells
  // the parent.
  SetValue(static_cast<float>(mHorizontal ? x : y) / static_cast<float>(length), false);
  return true;
}

bool TSlider::OnMouseUp(int32_t x, int32_t y) {
  mDragJustLost = false;
  if (!IsDragging()) return false;
  mDragging = 0;
  ShowKnob(IsOnKnob(x, y));
  // Capture stays after the release while the pointer is still inside, so hovering keeps the
  // rollover working.
  if (!IsInside(x, y)) {
    LetCaptureGo();
    ShowKnob(false);
  }
  // Sent only when a drag was in progress, since the non-dragging case returned above.
  TellParent(kSliderDragEnded);
  return true;
}

void TSlider::OnCaptureLost() {
  const bool wasDragging = IsDragging();
  mDragging = 0;
  ShowKnob(false);
  LetCaptureGo();
  // Remembering the lost drag lets the next move from outside resume it. Only a real drag reports
  // its end.
  mDragJustLost = wasDragging;
  if (wasDragging) TellParent(kSliderDragEnded);
}

bool TSlider::InvalidateRect(TRect* rect) {
  if (!rect) return false;
  *rect = GetClientRect();
  TWindow::InvalidateRect(rect);
  return true;
}

}  // namespace GUI
