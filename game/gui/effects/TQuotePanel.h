#pragma once

#include <cstdint>
#include <memory>

#include "platform/text/TString.h"
#include "platform/types/TVec2.h"
#include "platform/time/TClock.h"

class TTextLayout;

namespace GUI {

// The panel that closes a won level with the quote it awarded: the title
// "Expert Quote Awarded!" above the quote, both fading in together as the
// end-of-level flow steps it. Under the title a line of "strings.xml"
// ("QuoteGoOn") tells the player how to go on from the sheet; without that
// label there is no line. Main thread only.
class TQuotePanel {
 public:
  static constexpr char kTitle[] = "Expert Quote Awarded!";
  static constexpr int32_t kHalfWidth = 150;
  static constexpr int32_t kHalfHeight = 85;
  // The middle column of the page the two boxes make, midway between the
  // middles of the title's box and the quote's.
  static constexpr float kPageMiddleX = 482.5f;
  // A quote of more lines reaches past the paper of the sheet it is shown on.
  static constexpr int32_t kMostQuoteLines = 4;

  TQuotePanel();
  ~TQuotePanel();
  TQuotePanel(const TQuotePanel&) = delete;
  TQuotePanel& operator=(const TQuotePanel&) = delete;

  // The texts, shown from nothing; the fade-in counts from now.
  void Start(const TString& title, const TString& quote);
  // One step of the fade-in by the time since the last step (0.03 for every
  // 10 ms, so about a third of a second in all); true once it has gone past
  // the end. The progress stays at 1 from there on.
  bool Advance();
  bool IsDone() const { return mProgress >= 1.0f; }
  void SkipToEnd() { mProgress = 1.0f; }
  float GetProgress() const { return mProgress; }
  const TString& GetTitle() const { return mTitle; }
  const TString& GetQuote() const { return mQuote; }
  const TString& GetGoOn() const { return mGoOn; }
  int32_t GetQuoteLineCount() const;

  // The texts at twice their laid-out size, their lines centred in their
  // boxes on the 800 x 600 screen: the title in the middle of 290, 79, 690,
  // 249, the line that tells how to go on in the middle of 290, 192, 690,
  // 232, the quote from the top of 325, 415, 625, 585. As opaque as the
  // panel has come; nothing before the fade-in has begun. In 2D drawing.
  // A sheet of its own may move the whole page by `shift`.
  void Draw(const TVec2& shift = TVec2());

 private:
  std::unique_ptr<TTextLayout> mTitleLayout;
  std::unique_ptr<TTextLayout> mQuoteLayout;
  std::unique_ptr<TTextLayout> mGoOnLayout;
  TClock mClock;
  float mProgress = 0.0f;
  TString mTitle;
  TString mQuote;
  TString mGoOn;
};

}  // namespace GUI
