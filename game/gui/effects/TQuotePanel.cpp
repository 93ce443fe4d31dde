#include "game/gui/effects/TQuotePanel.h"

#include <algorithm>

#include "media/text/TTextLayout.h"
#include "platform/TPlatform.h"
#include "platform/xml/TStringTable.h"

namespace GUI {

namespace {

constexpr char kQuotePanelFont[] = "fonts/palabi.mvec";
constexpr int32_t kQuotePanelFontSize = 14;
// The line that tells how to go on, smaller than the title above it.
constexpr int32_t kGoOnFontSize = 9;
constexpr char kGoOnLabel[] = "QuoteGoOn";
// The block is laid from the top of its box: the drawing places it.
constexpr int32_t kQuotePanelFlags = TTextLayout::kCentreLines;
constexpr float kQuotePanelTextScale = 2.0f;
// The fade-in gains this much for every 10 ms between steps.
constexpr float kQuotePanelStepGain = 0.03f;
constexpr float kQuotePanelStepMs = 10.0f;
// The texts are printed on the paper of the sheet: the title in a dark
// gold, the quote in the ink of the score table's rows.
const TColor kTitleInk(0.45f, 0.3f, 0.05f, 1.0f);
const TColor kQuoteInk(27.0f / 255.0f, 27.0f / 255.0f, 42.0f / 255.0f, 1.0f);

// Where each text goes on the 800 x 600 screen.
constexpr int32_t kTitleLeft = 290;
constexpr int32_t kTitleRight = 690;
constexpr int32_t kTitleMiddleY = 164;
constexpr int32_t kGoOnMiddleY = 212;
constexpr int32_t kGoOnHalfHeight = 20;
constexpr int32_t kQuoteCentreX = 475;
constexpr int32_t kQuoteCentreY = 500;
// The page's middle column lies midway between the middles of the boxes.
static_assert((kTitleLeft + kTitleRight) / 4.0f + kQuoteCentreX / 2.0f == TQuotePanel::kPageMiddleX);

const TRect kTitleRect(kTitleLeft, kTitleMiddleY - TQuotePanel::kHalfHeight, kTitleRight,
                       kTitleMiddleY + TQuotePanel::kHalfHeight);
const TRect kGoOnRect(kTitleLeft, kGoOnMiddleY - kGoOnHalfHeight, kTitleRight, kGoOnMiddleY + kGoOnHalfHeight);
const TRect kQuoteRect(kQuoteCentreX - TQuotePanel::kHalfWidth, kQuoteCentreY - TQuotePanel::kHalfHeight,
                       kQuoteCentreX + TQuotePanel::kHalfWidth, kQuoteCentreY + TQuotePanel::kHalfHeight);

// Laid out at half the box, the text drawn twice its size fills the box.
std::unique_ptr<TTextLayout> CreatePanelLayout(const TRect& rect, const TColor& ink,
                                               int32_t fontSize = kQuotePanelFontSize) {
  const auto scale = static_cast<int32_t>(kQuotePanelTextScale);
  return TTextLayout::Create("", rect.Width() / scale, rect.Height() / scale, kQuotePanelFlags,
                             kQuotePanelFont, fontSize, ink);
}

// The game's words for how to go on; "" without them.
TString GoOnText() {
  TPlatform* platform = TPlatform::Instance();
  const TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings && strings->Has(kGoOnLabel) ? strings->GetString(kGoOnLabel) : TString("");
}

// How a text's block of lines stands in its box, from top to bottom.
enum class TBlockPlace { Middle, Top };

// Drawn larger than laid out, a line grows to both sides of the middle of
// the layout, which stays where the layout put it, and the block grows
// down from the box's top: this moves the lines into the middle of the box
// and the block where it is to stand.
TVec2 PlacingOffset(const TTextLayout& layout, const TRect& box, TBlockPlace place) {
  const float middleX = static_cast<float>(box.Width() - layout.GetWidth()) / 2.0f;
  if (place == TBlockPlace::Top) return TVec2(middleX, 0.0f);
  const float blockHeight = static_cast<float>(layout.GetBottom()) * kQuotePanelTextScale;
  return TVec2(middleX, (static_cast<float>(box.Height()) - blockHeight) / 2.0f);
}

void DrawInBox(TTextLayout& layout, const TRect& box, TBlockPlace place, const TVec2& shift, float alpha) {
  layout.Draw(box, kQuotePanelTextScale, kQuotePanelTextScale, 0.0f, PlacingOffset(layout, box, place) + shift,
              alpha);
}

}  // namespace

TQuotePanel::TQuotePanel()
    : mTitleLayout(CreatePanelLayout(kTitleRect, kTitleInk)),
      mQuoteLayout(CreatePanelLayout(kQuoteRect, kQuoteInk)),
      mGoOnLayout(CreatePanelLayout(kGoOnRect, kQuoteInk, kGoOnFontSize)),
      mGoOn(GoOnText()) {
  mTitleLayout->SetText(kTitle);
  mGoOnLayout->SetText(mGoOn);
}

TQuotePanel::~TQuotePanel() {
  TTextLayout::Delete(mTitleLayout);
  TTextLayout::Delete(mQuoteLayout);
  TTextLayout::Delete(mGoOnLayout);
}

void TQuotePanel::Start(const TString& title, const TString& quote) {
  mTitle = title;
  mQuote = quote;
  mQuoteLayout->SetText(quote);
  mProgress = 0.0f;
  mClock.Reset();
  mClock.Start();
}

bool TQuotePanel::Advance() {
  const uint32_t elapsedMs = mClock.GetTime();
  mClock.Reset();
  mClock.Start();
  mProgress += static_cast<float>(elapsedMs) / kQuotePanelStepMs * kQuotePanelStepGain;
  const bool passedTheEnd = mProgress > 1.0f;
  mProgress = std::min(mProgress, 1.0f);
  return passedTheEnd;
}

int32_t TQuotePanel::GetQuoteLineCount() const { return mQuoteLayout->GetLineCount(); }

void TQuotePanel::Draw(const TVec2& shift) {
  if (mProgress <= 0.0f) return;
  DrawInBox(*mTitleLayout, kTitleRect, TBlockPlace::Middle, shift, mProgress);
  DrawInBox(*mGoOnLayout, kGoOnRect, TBlockPlace::Middle, shift, mProgress);
  // From the top of its box, a quote of the most lines ends on the paper,
  // well above the bottom of the box.
  DrawInBox(*mQuoteLayout, kQuoteRect, TBlockPlace::Top, shift, mProgress);
}

}  // namespace GUI
