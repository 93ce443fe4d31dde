// The slider: its value and knob place, the messages it sends its parent,
// its capture through a drag and when the capture is taken away, and its
// orientation and size read from the scripted table.
#include "game/gui/screens/TSlider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/gui/screens/ScreenDialogKit.h"
#include "tests/support/SizedTexture.h"
#include "tests/support/TempFolder.h"
#include "windows/script/TScript.h"
#include "windows/core/TMessage.h"
#include "windows/core/WindowCoordinates.h"
#include "windows/kinds/TImage.h"

namespace GUI {
namespace {

using SliderMessages = std::vector<std::pair<int32_t, std::string>>;

// A parent that takes every message and notes it.
class MessageLog final : public TWindow {
 public:
  // Every message is recorded as its type and name, and true is returned, so nothing goes past
  // this parent.
  bool HandleMessage(TMessage& message) override {
    log.emplace_back(message.GetType(), message.GetName().CStr());
    return true;
  }
  SliderMessages log;
};

class SliderTest : public testing::Test {
 protected:
  SliderTest() {
    // The parent is 400 by 400, so all the sliders made below fit inside it.
    parent = rig.Add(std::make_unique<MessageLog>(), "sliderParent");
    parent->SetSize(400, 400);
  }

  // A slider of the given length with a 20 x 10 knob (across x along for a
  // vertical slider) and 16-wide rail pictures.
  TSlider* Make(bool horizontal, int32_t length, int32_t offset = 0) {
    std::unique_ptr<TWindow> owned = std::make_unique<TSlider>();
    auto* slider = static_cast<TSlider*>(owned.get());
    parent->AddChild(owned, false);
    slider->SetSize(horizontal ? length : 10, horizontal ? 10 : length);
    TSliderTable table;
    table.name = "level";
    table.horizontal = horizontal;
    table.offset = offset;
    slider->Configure(table);
    // The knob is 10 along and 20 across in both orientations, because the horizontal slider takes
    // the 10 by 20 pictures. The rail is 16 across.
    slider->SetRailImages(rail, rail, rail);
    slider->SetKnobImages(horizontal ? knobAlong : knob, horizontal ? knobAlongRoll : knobRoll);
    // The value is reset silently, so making a slider puts nothing in the parent's log.
    slider->SetValue(0.0f, true);
    return slider;
  }

  // A slider captures the pointer when it appears in the window manager's list of captures.
  bool Captures(TSlider* slider) const {
    const std::vector<TWindow*>& captures = rig.manager.GetCaptures();
    return std::find(captures.begin(), captures.end(), slider) != captures.end();
  }

  ScreenDialogKit rig;
  MessageLog* parent = nullptr;
  std::shared_ptr<TTexture> rail = std::make_shared<SizedTexture>(16, 8);
  std::shared_ptr<TTexture> knob = std::make_shared<SizedTexture>(20, 10);
  std::shared_ptr<TTexture> knobRoll = std::make_shared<SizedTexture>(20, 10);
  std::shared_ptr<TTexture> knobAlong = std::make_shared<SizedTexture>(10, 20);
  std::shared_ptr<TTexture> knobAlongRoll = std::make_shared<SizedTexture>(10, 20);
};

struct SliderValueCase {
  const char* what;
  bool horizontal;
  float value;
  float stored;
  int32_t knobAlong;
};

// The knob sits at value × 200, kept between 10 and 190, which is five per cent of 200 in from
// each end. For example, 0.25 gives 50 and 0.5 gives 100, while 0 is lifted to 10 and 1 is held at
// 190. Stored values are clamped to 0..1, and each non-silent set sends exactly one change
// message.
TEST_F(SliderTest, SetValueClampsPlacesTheKnobWithinFivePerCentOfTheEndsAndTellsTheParent) {
  // A 210-long slider with a 10-long knob leaves 200 to move in.
  const SliderValueCase cases[] = {
      {"vertical 1.5", false, 1.5f, 1.0f, 190},  {"vertical 0", false, 0.0f, 0.0f, 10},
      {"vertical 0.5", false, 0.5f, 0.5f, 100},  {"horizontal 1.5", true, 1.5f, 1.0f, 190},
      {"horizontal -2", true, -2.0f, 0.0f, 10},  {"horizontal 0.25", true, 0.25f, 0.25f, 50},
  };
  for (const SliderValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    parent->log.clear();
    TSlider* slider = Make(c.horizontal, 210);
    slider->SetValue(c.value, false);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.stored);
    const TRect& place = slider->GetKnob()->GetRect();
    EXPECT_EQ(c.horizontal ? place.left : place.top, c.knobAlong);
    EXPECT_EQ(parent->log, (SliderMessages{{kSliderChanged, "level"}}));
  }
}

// A silent set still stores the value and moves the knob, but sends the parent nothing.
TEST_F(SliderTest, SilentValueSendsNothing) {
  TSlider* slider = Make(false, 210);
  slider->SetValue(0.7f, true);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.7f);
  EXPECT_TRUE(parent->log.empty());
}

// Pressing on the knob captures the pointer and leaves its normal picture. Moving then shows the
// rollover picture. y 230 and 400 lie past the 210-long slider, so the value holds at 1, yet each
// of the three moves still sends a change message. The release frees the capture, ends the drag
// and sends one drag-ended message.
TEST_F(SliderTest, DragPastTheEndHoldsOneAndReportsEveryMoveThenTheRelease) {
  TSlider* slider = Make(false, 210);
  const TRect knobPlace = slider->GetKnob()->GetRect();
  ASSERT_TRUE(slider->OnMouseDown(knobPlace.left + 2, knobPlace.top + 2));
  EXPECT_TRUE(Captures(slider));
  EXPECT_EQ(slider->GetKnob()->GetTexture(), knob);
  for (int32_t y : {150, 230, 400}) EXPECT_TRUE(slider->OnMouseMove(5, y));
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
  EXPECT_EQ(slider->GetKnob()->GetTexture(), knobRoll);
  EXPECT_TRUE(slider->OnMouseUp(5, 400));
  EXPECT_FALSE(Captures(slider));
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_EQ(parent->log, (SliderMessages{{kSliderChanged, "level"},
                                         {kSliderChanged, "level"},
                                         {kSliderChanged, "level"},
                                         {kSliderDragEnded, "level"}}));
}

TEST_F(SliderTest, ClicksOnTheRailPageBeforeOrAfterTheKnobWithoutMovingIt) {
  struct Click {
    bool horizontal;
    int32_t along;
    int32_t expected;
  };
  // With the value at 0.2 the knob starts at 40. A press at 2 lies before it and one at 150 after
  // it: each sends one page message and neither moves the value nor starts a drag.
  for (const Click& c : {Click{false, 2, kSliderPageBefore}, Click{false, 150, kSliderPageAfter},
                         Click{true, 2, kSliderPageBefore}, Click{true, 150, kSliderPageAfter}}) {
    parent->log.clear();
    TSlider* slider = Make(c.horizontal, 210);
    slider->SetValue(0.2f, true);
    const int32_t x = c.horizontal ? c.along : 5;
    const int32_t y = c.horizontal ? 5 : c.along;
    EXPECT_TRUE(slider->OnMouseDown(x, y));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.2f);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(parent->log, (SliderMessages{{c.expected, "level"}}));
  }
}

// Losing the capture does what a release does: the drag ends, the capture goes, the normal picture
// comes back and one drag-ended message is sent. Later moves return false and leave the value
// where it was.
TEST_F(SliderTest, CaptureLostMidDragEndsTheDragAsAReleaseWould) {
  TSlider* slider = Make(false, 210);
  const TRect knobPlace = slider->GetKnob()->GetRect();
  slider->OnMouseDown(knobPlace.left, knobPlace.top);
  slider->OnMouseMove(5, 100);
  parent->log.clear();
  slider->OnCaptureLost();
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_FALSE(Captures(slider));
  EXPECT_EQ(slider->GetKnob()->GetTexture(), knob);
  const float held = slider->GetValue();
  EXPECT_FALSE(slider->OnMouseMove(5, 200));
  EXPECT_FLOAT_EQ(slider->GetValue(), held);
  EXPECT_EQ(parent->log, (SliderMessages{{kSliderDragEnded, "level"}}));
}

// Through the window manager, which tells a capture window that its capture
// is lost before each event it hands it from outside it: the drag follows
// the pointer past the slider's end until the release, while a capture
// really lost (the pointer left the program's window) stays lost.
TEST_F(SliderTest, ThroughTheWindowManagerADragGoesOnPastTheEndUntilTheCaptureIsReallyLost) {
  struct RoutedDrag {
    const char* what;
    std::vector<TEvent> afterPress;
    float value;
    SliderMessages messages;
  };
  const TEvent inside{kEventMouseMove, 0, 5, 100};
  const TEvent pastTheEnd{kEventMouseMove, 0, 300, 300};
  const TEvent releasedPastTheEnd{kEventLeftUp, 0, 300, 300};
  const TEvent lost{kEventMouseLost, 0, 300, 300};
  // A move to y 100 on the 210-long slider sets the value to 100 / 210.
  const float insideValue = 100.0f / 210.0f;
  // In the first case, the move past the end brings a drag-ended message from the manager's
  // capture-lost notice, then a change that still takes the value to 1, and the release sends a
  // second drag-ended. In the second case, the real loss ends the drag, and the later move sends
  // nothing.
  for (const RoutedDrag& c : {
           RoutedDrag{"past the end and released there",
                      {inside, pastTheEnd, releasedPastTheEnd},
                      1.0f,
                      {{kSliderChanged, "level"}, {kSliderDragEnded, "level"}, {kSliderChanged, "level"},
                       {kSliderDragEnded, "level"}}},
           RoutedDrag{"capture lost, then past the end",
                      {inside, lost, pastTheEnd},
                      insideValue,
                      {{kSliderChanged, "level"}, {kSliderDragEnded, "level"}}},
       }) {
    SCOPED_TRACE(c.what);
    TSlider* slider = Make(false, 210);
    // Screen coordinates are used here because the event goes through the manager. The direct
    // calls above take the knob's own rectangle.
    const TRect knobPlace = slider->GetKnob()->GetScreenRect();
    rig.manager.HandleEvent(TEvent{kEventLeftDown, 0, knobPlace.left + 2, knobPlace.top + 2});
    ASSERT_TRUE(slider->IsDragging());
    parent->log.clear();
    for (const TEvent& event : c.afterPress) rig.manager.HandleEvent(event);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.value);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_FALSE(Captures(slider));
    EXPECT_EQ(parent->log, c.messages);
    // The button is released through the manager before the slider is removed for the next case.
    rig.manager.HandleEvent(TEvent{kEventLeftUp, 0, 300, 300});
    parent->RemoveChild(slider);
  }
}

// On a zero-length slider a press still starts a drag, but moves change no value and send no
// message.
TEST_F(SliderTest, ZeroLengthSliderIgnoresTheDrag) {
  TSlider* slider = Make(false, 0);
  slider->OnMouseDown(0, 0);
  ASSERT_TRUE(slider->IsDragging());
  parent->log.clear();
  EXPECT_TRUE(slider->OnMouseMove(0, 50));
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
  EXPECT_TRUE(parent->log.empty());
}

TEST_F(SliderTest, TableOrientationAndSize) {
  struct Orientation {
    const char* what;
    double width;
    double height;
    bool hslider;
    bool horizontal;
  };
  // Without the hslider key, a slider is horizontal when it is wider than it is tall. With that
  // key it is horizontal even at 20 by 200.
  for (const Orientation& c : {Orientation{"w 200 h 20", 200, 20, false, true},
                               Orientation{"w 20 h 200", 20, 200, false, false},
                               Orientation{"hslider", 20, 200, true, true}}) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TWindow> owned = std::make_unique<TSlider>();
    auto* slider = static_cast<TSlider*>(owned.get());
    parent->AddChild(owned, false);
    slider->SetSize(static_cast<int32_t>(c.width), static_cast<int32_t>(c.height));
    TSliderTable table;
    table.width = c.width;
    table.height = c.height;
    table.horizontal = c.hslider;
    slider->Configure(table);
    EXPECT_EQ(slider->IsHorizontal(), c.horizontal);
  }
}

// The thickness is the larger of the rail's 16 and offset plus knob, 3 + 20 = 23. With no rail
// pictures the horizontal slider keeps its length of 300 and is as thick as its knob's 20 across.
TEST_F(SliderTest, ThicknessIsTheWidestRailOrOffsetAndKnob) {
  TSlider* slider = Make(false, 210, 3);
  EXPECT_EQ(slider->GetWidth(), 23);  // 3 + the 20-wide knob beats the 16-wide rail
  EXPECT_EQ(slider->GetHeight(), 210);
  TSlider* missing = Make(true, 300);
  missing->SetRailImages(nullptr, nullptr, nullptr);
  EXPECT_EQ(missing->GetWidth(), 300);
  EXPECT_EQ(missing->GetHeight(), 20);  // the knob's extent across
}

// Scripts give any number: a scale or offset that no window can have would
// reach conversions to integers. Each is replaced, with a log line, and
// sizes made with a huge scale stay within what windows can have.
TEST_F(SliderTest, AScriptsScaleAndOffsetAreKeptToWhatWindowsCanHave) {
  constexpr int32_t kFar = int32_t{kMaxPlacedCoordinate};
  struct Case {
    const char* keys;
    float scale;
    int32_t offset;
  };
  // The data shows these rules. NaN, infinite, negative and too-large scales fall back to 1, while
  // 1e30 is kept. Offsets are truncated toward zero (-7.9 gives -7, 3.5 gives 3). Offsets beyond
  // the limit in either direction, including 3e9, which is too large for int32, become plus or
  // minus kFar, and a NaN offset becomes 0.
  const Case cases[] = {
      {"scale = 0/0 yoffset = 0/0", 1.0f, 0},
      {"scale = 1/0 yoffset = 1e300", 1.0f, kFar},
      {"scale = -2 yoffset = -1e10", 1.0f, -kFar},
      {"scale = 1e300 yoffset = 3e9", 1.0f, kFar},
      {"scale = 1e30 yoffset = -7.9", 1e30f, -7},
      {"scale = 2 yoffset = 3.5", 2.0f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TScript script;
    script.DoLuaString(c.keys);
    const TSliderTable table = TSliderTable::Read(script);
    EXPECT_EQ(table.scale, c.scale);
    EXPECT_EQ(table.offset, c.offset);
    std::unique_ptr<TWindow> owned = std::make_unique<TSlider>();
    auto* slider = static_cast<TSlider*>(owned.get());
    parent->AddChild(owned, false);
    slider->SetSize(10, 210);
    slider->Configure(table);
    slider->SetRailImages(rail, rail, rail);
    slider->SetKnobImages(knob, knobRoll);
    // Even with a scale of 1e30, the width stays between the 16-wide rail and twice the coordinate
    // limit.
    EXPECT_GE(slider->GetWidth(), 16);
    EXPECT_LE(slider->GetWidth(), 2 * kFar);
    parent->RemoveChild(slider);
  }
  // The shared log must hold one line for the NaN scale and one for the 1e300 offset, each naming
  // the value used in its place.
  const std::string log = ReadWholeFile(GetLogPath().CStr());
  EXPECT_NE(log.find("TSlider: scale nan is not a positive number; 1 is used"), std::string::npos);
  EXPECT_NE(log.find("TSlider: yoffset 1e+300 is no place for a window; 4194304 is used"), std::string::npos);
}

// A null rectangle is declined. Any other rectangle is widened to cover the whole slider: its
// right edge becomes the slider's width and its bottom becomes 210.
TEST_F(SliderTest, InvalidateRectDeclinesNullAndWidensToTheWholeSlider) {
  TSlider* slider = Make(false, 210);
  EXPECT_FALSE(slider->InvalidateRect(nullptr));
  TRect rect(1, 1, 2, 2);
  EXPECT_TRUE(slider->InvalidateRect(&rect));
  EXPECT_EQ(rect.right, slider->GetWidth());
  EXPECT_EQ(rect.bottom, 210);
}

}  // namespace
}  // namespace GUI
