// Buttons: states and the layer each shows, the capture, the commands and
// messages of a click, radio groups and the hit mask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/texture/PngDecoder.h"
#include "media/texture/TTexture.h"
#include "media/texture/TTextureData.h"
#include "media/sound/TSound.h"
#include "platform/asset/TAssetManager.h"
#include "platform/file/FileIndex.h"
#include "media/sound/TSoundManager.h"
#include "system/audio/ManualAudioDevice.h"
#include "tests/media/texture/ImageFiles.h"
#include "tests/support/FakeTextureData.h"
#include "tests/support/SteppedSoundWait.h"
#include "tests/support/OggFixture.h"
#include "tests/support/TestFileLayer.h"
#include "tests/support/windows/RecordingWindowScript.h"
#include "tests/windows/core/WindowTree.h"
#include "windows/kinds/TButton.h"
#include "windows/core/TMessage.h"
#include "windows/kinds/TModalWindow.h"

namespace {

using Calls = std::vector<std::string>;

// Takes every message without a target, writing "message type name".
class MessageLog : public TMessageHandler {
 public:
  // The journal is borrowed and must outlive the handler, which the manager owns once it is added.
  explicit MessageLog(CallJournal* journal) : mJournal(journal) {}
  bool Handle(TMessage& message) override {
    mJournal->Add("message " + std::to_string(message.GetType()) + " " + message.GetName().CStr());
    // Returns true for every message, so it takes each one that reaches it.
    return true;
  }

 private:
  CallJournal* mJournal;
};

// Writes "action name checked" and ends the click as told.
class RecordingAction : public TButton::Action {
 public:
  RecordingAction(CallJournal* journal, bool result) : mJournal(journal), mResult(result) {}
  bool Execute(TButton& button) override {
    // Journals the button's checked state at the moment the action runs.
    mJournal->Add(std::string("action ") + button.GetName().CStr() + (button.IsChecked() ? " checked" : " unchecked"));
    // The test picks the result Execute returns; both true and false are used below.
    return mResult;
  }

 private:
  CallJournal* mJournal;
  bool mResult;
};

// Texture data whose lock hands out pixels the test wrote, blue, green, red,
// alpha, at a pitch wider than the rows; a lock that fails when told to.
class LockableTextureData final : public FakeTextureData {
 public:
  // Pixels start zeroed, pitch times height bytes. A pitch wider than four bytes per pixel leaves
  // padding at the end of each row.
  LockableTextureData(int32_t width, int32_t height, int32_t pitch, bool locks)
      : FakeTextureData(nullptr, width, height, 0),
        mPixels(static_cast<size_t>(pitch * height), 0),
        mPitch(pitch),
        mLocks(locks) {}
  // The pixels of a decoded image, at the pitch of its square buffer.
  explicit LockableTextureData(const TDecodedImage& image)
      : FakeTextureData(nullptr, image.width, image.height, 0),
        mPixels(image.pixels.get(), image.pixels.get() + static_cast<size_t>(image.side) * image.side * 4),
        mPitch(image.side * 4),
        mLocks(true) {}

  bool Lock(void** pixels, int32_t* width, int32_t* height, int32_t* pitch) override {
    // A refused lock leaves every out-parameter untouched.
    if (!mLocks) return false;
    *pixels = mPixels.data();
    *width = mWidth;
    *height = mHeight;
    *pitch = mPitch;
    // locked counts open locks: Lock adds one and Unlock takes one away, so 0 after SetMask means
    // every lock was released.
    ++locked;
    return true;
  }
  void Unlock() override { --locked; }
  std::pair<int32_t, int32_t> GetSurfaceSize() const override { return {mWidth, mHeight}; }

  int32_t locked = 0;

 private:
  std::vector<uint8_t> mPixels;
  int32_t mPitch;
  bool mLocks;
};

class ButtonTest : public testing::Test {
 protected:
  ButtonTest() {
    // The handler journals messages with no target, so a command that reaches no window shows up
    // as a "message" line.
    auto handler = std::make_unique<MessageLog>(&tree.platform.journal);
    tree.manager.AddHandler(std::move(handler));
    // With a taking messages, a button's command reaches a and is journaled as a HandleMessage
    // line naming a.
    tree.a->takesMessages = true;
  }

  // A button of 40 x 20 at 10 10 in a (or in the parent given), with a child
  // in each layer.
  TButton* AddButton(int32_t kind, const char* name = "ok", uint32_t flags = 0, TWindow* parent = nullptr) {
    auto window = std::make_unique<TButton>(kind);
    TButton* button = window.get();
    button->SetName(name);
    button->SetFlags(flags);
    // For each layer, selects it, then adds a 40 x 20 child named after the index. A push button
    // gets layer0 to layer2; a four-layer button gets layer0 to layer3.
    for (int32_t layer = 0; layer < button->GetLayerCount(); ++layer) {
      button->SetLayer(static_cast<uint32_t>(layer));
      AddRecordingChild(*button, "layer" + std::to_string(layer), TRect(0, 0, 40, 20));
    }
    std::unique_ptr<TWindow> child = std::move(window);
    (parent ? parent : tree.a)->AddChild(child, true);
    // Position is set after the button joins its parent; Settle then runs with the button in
    // place.
    button->SetPosition(10, 10);
    tree.Settle();
    return button;
  }

  // Which layer children show, as their names.
  static std::string Shown(TButton& button) {
    std::string shown;
    for (TWindow* child : button.GetChildren()) {
      // Names of the visible children are concatenated. One visible layer gives, for example,
      // "layer2"; none gives the empty string.
      if (child->IsVisible()) shown += child->GetName().CStr();
    }
    return shown;
  }

  // Messages and actions, in order, once the queue is delivered.
  Calls Commands() {
    // Delivers the queued messages first, so their handlers' journal lines are there to filter.
    tree.manager.DispatchMessages();
    Calls calls;
    for (const std::string& call : tree.Calls()) {
      // rfind from position 0 tests a prefix. Only lines starting with message, action or
      // HandleMessage are kept, in journal order.
      if (call.rfind("message", 0) == 0 || call.rfind("action", 0) == 0 || call.rfind("HandleMessage", 0) == 0) {
        calls.push_back(call);
      }
    }
    // Cleared after reading, so the next call reports only newer commands.
    tree.platform.journal.Clear();
    return calls;
  }

  // A move to the point of the display, a press and a release there, as the
  // platform reports them.
  void ClickAt(int32_t x, int32_t y) {
    // Sent as display coordinates through the manager's event handling rather than to a button, so
    // the manager picks the window under the point.
    for (int32_t type : {kEventMouseMove, kEventLeftDown, kEventLeftUp}) {
      tree.manager.HandleEvent(TEvent{.type = type, .x = x, .y = y});
    }
  }

  bool Captures(TButton* button) const {
    const std::vector<TWindow*>& captures = tree.manager.GetCaptures();
    // A button holds a capture exactly when it is in the manager's capture list.
    return std::find(captures.begin(), captures.end(), button) != captures.end();
  }

  WindowTree tree;
};

TEST_F(ButtonTest, StatesLayersCaptureAndCommandsOverASequenceOfMoves) {
  // Steps in the button's own coordinates. In is 5 5; out is 50 5, past the 40 width; release
  // outside is 5 41, below the 20 height.
  enum Step { kMoveIn, kMoveOut, kPress, kReleaseIn, kReleaseOut };
  struct Case {
    const char* what;
    int32_t kind;
    bool checked;
    std::vector<Step> steps;
    int32_t state;
    const char* shown;
    bool checkedAfter;
    Calls commands;
  };
  // Expected layers: normal shows layer0, pressed layer1, hover layer2. A checked box shifts
  // these, showing layer1 at rest, layer0 pressed and layer3 on hover.
  const Case cases[] = {
      {"hover", TButton::kPush, false, {kMoveIn}, TButton::kHover, "layer2", false, {}},
      {"hover then leave", TButton::kPush, false, {kMoveIn, kMoveOut}, TButton::kNormal, "layer0", false, {}},
      {"press", TButton::kPush, false, {kMoveIn, kPress}, TButton::kPressed, "layer1", false, {}},
      {"click", TButton::kPush, false, {kPress, kReleaseIn}, TButton::kHover, "layer2", false,
       {"HandleMessage a 3 ok"}},
      {"release outside", TButton::kPush, false, {kPress, kReleaseOut}, TButton::kNormal, "layer0", false, {}},
      {"check box click", TButton::kCheck, false, {kPress, kReleaseIn}, TButton::kHover, "layer3", true,
       {"HandleMessage a 3 ok"}},
      {"checked box click", TButton::kCheck, true, {kPress, kReleaseIn}, TButton::kHover, "layer2", false,
       {"HandleMessage a 3 ok"}},
      {"checked box pressed", TButton::kCheck, true, {kPress}, TButton::kPressed, "layer0", true, {}},
      {"checked box at rest", TButton::kCheck, true, {}, TButton::kNormal, "layer1", true, {}},
      {"radio click", TButton::kRadio, false, {kPress, kReleaseIn}, TButton::kHover, "layer3", true,
       {"HandleMessage a 3 ok"}},
      {"checked radio click", TButton::kRadio, true, {kPress, kReleaseIn}, TButton::kHover, "layer3", true,
       {"HandleMessage a 3 ok"}},
      {"release without press", TButton::kPush, false, {kReleaseIn}, TButton::kNormal, "layer0", false, {}},
  };
  for (const Case& c : cases) {
    TButton* button = AddButton(c.kind);
    // Checked before any step, as the case's starting state.
    if (c.checked) button->SetChecked(true);
    for (Step step : c.steps) {
      switch (step) {
        case kMoveIn: button->OnMouseMove(5, 5); break;
        case kMoveOut: button->OnMouseMove(50, 5); break;
        case kPress: button->OnMouseDown(5, 5); break;
        case kReleaseIn: button->OnMouseUp(5, 5); break;
        case kReleaseOut: button->OnMouseUp(5, 41); break;
      }
    }
    EXPECT_EQ(button->GetState(), c.state) << c.what;
    EXPECT_EQ(Shown(*button), c.shown) << c.what;
    EXPECT_EQ(button->IsChecked(), c.checkedAfter) << c.what;
    // The capture is held in every state but normal. Hovering or pressing keeps it; a release
    // outside, or leaving, gives it up.
    EXPECT_EQ(Captures(button), c.state != TButton::kNormal) << c.what;
    // Only a press followed by a release inside sends a command; a release without a press sends
    // none.
    EXPECT_EQ(Commands(), c.commands) << c.what;
    // Removed so the next case starts with a holding none of the earlier buttons.
    tree.a->RemoveChild(button);
  }
}

TEST_F(ButtonTest, ACheckBoxsCommandSeesTheCheckedFlagAsItWas) {
  TButton* box = AddButton(TButton::kCheck, "box");
  // The action returns false and journals the checked flag as it was before the click toggles it.
  box->SetAction(std::make_unique<RecordingAction>(&tree.platform.journal, false));
  box->OnMouseDown(1, 1);
  box->OnMouseUp(1, 1);
  box->OnMouseDown(1, 1);
  box->OnMouseUp(1, 1);
  // Both actions run during the clicks. Both command messages come after them, because Commands
  // delivers the queue only once both clicks are done.
  EXPECT_EQ(Commands(), (Calls{"action box unchecked", "action box checked", "HandleMessage a 3 box",
                               "HandleMessage a 3 box"}));
  // Two toggles return the box to unchecked.
  EXPECT_FALSE(box->IsChecked());
}

TEST_F(ButtonTest, ARadioButtonUnchecksOnlyItsGroupAndOnlyAfterAGroupStart) {
  TButton* loose1 = AddButton(TButton::kRadio, "loose1");
  TButton* loose2 = AddButton(TButton::kRadio, "loose2");
  // kSetBeginsGroup starts a group, so first and second form one group, which next ends.
  TButton* first = AddButton(TButton::kRadio, "first", TButton::kSetBeginsGroup);
  TButton* second = AddButton(TButton::kRadio, "second");
  TButton* next = AddButton(TButton::kRadio, "next", TButton::kSetBeginsGroup);
  // Each of these is checked in its own place: loose1 before any group start, first and next each
  // starting a group.
  for (TButton* button : {loose1, first, next}) button->SetChecked(true);
  // loose2 lies before any group start, so checking it unchecks nothing.
  loose2->SetChecked(true);
  EXPECT_TRUE(loose1->IsChecked()) << "no group start before loose2: nothing is unchecked";
  // Checking second unchecks first, which is in its group, and nothing from next onward.
  second->SetChecked(true);
  EXPECT_FALSE(first->IsChecked());
  EXPECT_TRUE(second->IsChecked());
  EXPECT_TRUE(next->IsChecked()) << "the next group start ends the group";
  EXPECT_TRUE(loose1->IsChecked()) << "buttons before the group start stay";
  first->SetChecked(true);
  EXPECT_FALSE(second->IsChecked()) << "the group start itself unchecks the rest";
}

TEST_F(ButtonTest, ACloseButtonWhoseActionReplacesTheDialogPostsTheCommandOnlyToTheParent) {
  auto owned = std::make_unique<RecordingWindowScript>();
  RecordingWindowScript* script = owned.get();
  tree.manager.SetScript(std::move(owned));
  // Runs once without and once with kSetSendToParent, on the same script.
  for (const bool toParent : {false, true}) {
    auto modal = std::make_unique<TModalWindow>();
    TModalWindow* dialog = modal.get();
    dialog->SetSize(200, 200);
    // A 200 x 200 dialog holding a close button whose action returns true.
    tree.manager.PushModal(std::move(modal));
    auto window = std::make_unique<TButton>(TButton::kPush);
    TButton* button = window.get();
    button->SetName("close");
    button->SetSize(40, 20);
    button->SetFlags(TButton::kSetClose | (toParent ? TButton::kSetSendToParent : 0u));
    button->SetAction(std::make_unique<RecordingAction>(&tree.platform.journal, true));
    std::unique_ptr<TWindow> child = std::move(window);
    dialog->AddChild(child, true);
    // The close message's name is built from the dialog's serial, so it is read before the command
    // runs.
    const std::string closeName = TMessage::CloseName(dialog->GetSerial()).CStr();
    // Another modal window is pushed over the dialog before the command is sent.
    tree.manager.PushModal(std::make_unique<TModalWindow>());
    tree.platform.journal.Clear();
    // Cleared each round so the script's record holds only this command.
    script->received.clear();
    EXPECT_TRUE(button->DoCommand());
    // The action runs first. The close message for the dialog is then posted with no target and
    // reaches the message log.
    EXPECT_EQ(Commands(), (Calls{"action close unchecked", "message 1 " + closeName}));
    EXPECT_EQ(script->received, toParent ? Calls{"3 close"} : Calls{})
        << "the command message reaches the script only with sendToParent";
    // gReturnValue holds the button's name in both rounds.
    EXPECT_EQ(script->GetString("gReturnValue", ""), "close");
  }
}

// Hides a window when the button is clicked, as a screen that swaps its
// panels on a command.
class HidingAction : public TButton::Action {
 public:
  // The window is not owned here and must live as long as the action can run.
  explicit HidingAction(TWindow* hidden) : mHidden(hidden) {}
  bool Execute(TButton&) override {
    mHidden->ClearFlags(kWindowVisible);
    // Returns false after hiding the window.
    return false;
  }

 private:
  TWindow* mHidden;
};

// The hidden button still lies under the pointer: holding on to the capture,
// it would take every later click there for itself.
TEST_F(ButtonTest, AButtonThatItsCommandHidesLetsTheNextClickReachTheButtonBehindIt) {
  // Two rounds: the action hides either the front button's panel or the button itself.
  for (const bool panelHides : {false, true}) {
    const char* what = panelHides ? "its panel hides" : "the button hides itself";
    TButton* behind = AddButton(TButton::kPush, "behind");
    // behind, at 10 16 in a, overlaps front from row 16 down. front sits at 10 10 in a panel whose
    // origin is a's own.
    behind->SetPosition(10, 16);
    RecordingWindow* panel = AddRecordingChild(*tree.a, "panel", TRect(0, 0, 100, 100));
    TButton* front = AddButton(TButton::kPush, "front", 0, panel);
    front->SetAction(std::make_unique<HidingAction>(panelHides ? static_cast<TWindow*>(panel) : front));
    tree.platform.journal.Clear();
    // The first click lands on front, whose action hides it or its panel.
    ClickAt(115, 115);
    tree.manager.DispatchMessages();
    ASSERT_FALSE(panel->IsVisible() && front->IsVisible()) << what;
    tree.platform.journal.Clear();
    // The second click must reach behind: front, now hidden, keeps no capture and stays normal.
    ClickAt(116, 120);
    EXPECT_EQ(Commands(), Calls{"HandleMessage a 3 behind"}) << what;
    EXPECT_FALSE(Captures(front)) << what;
    EXPECT_EQ(front->GetState(), TButton::kNormal) << what;
    EXPECT_EQ(behind->GetState(), TButton::kHover) << what;
    // Removing panel and behind from a leaves a as it was before the round.
    tree.a->RemoveChild(panel);
    tree.a->RemoveChild(behind);
  }
}

TEST_F(ButtonTest, ALuaActionSendsItsMessageToTheScript) {
  auto owned = std::make_unique<RecordingWindowScript>();
  RecordingWindowScript* script = owned.get();
  tree.manager.SetScript(std::move(owned));
  TButton* button = AddButton(TButton::kPush, "go");
  lua_State* L = script->GetState();
  // A nil is pushed on the script's Lua stack before the TLuaFunction is made from that state.
  lua_pushnil(L);
  button->SetAction(std::make_unique<TButton::LuaAction>(std::make_unique<TLuaFunction>(L)));
  EXPECT_FALSE(button->DoCommand()) << "the dialog is still on top";
  EXPECT_EQ(Commands(), Calls{"HandleMessage a 3 go"});
  EXPECT_EQ(script->received, Calls{"8 LuaAction:go and a command"});
}

TEST_F(ButtonTest, APressOverANearBlackMaskPixelDoesNotPressAndReleasesTheCapture) {
  TButton* button = AddButton(TButton::kPush);  // 40 x 20 over a 4 x 2 mask: 10 x 10 per mask pixel
  PngPicture mask;  // near black (a green of 15) except two pixels grey enough to be hit (a green of 20)
  mask.width = 4;
  mask.height = 2;
  mask.colourType = PNG_COLOR_TYPE_RGB;
  // Pixels run row by row: index 1 is row 0, column 1, and index 7 is row 1, column 3. Only those
  // two get green 20.
  for (int32_t pixel = 0; pixel < 8; ++pixel) {
    const uint8_t green = (pixel == 1 || pixel == 7) ? 20 : 15;
    // Three bytes per RGB pixel, appended to one flat row buffer.
    mask.rows.insert(mask.rows.end(), {0, green, 0});
  }
  TestFileLayer files;
  files.WriteAsset("ui/mask.png", PngBytes(mask));
  // The index is rebuilt so the decoder finds the asset just written.
  BuildFileIndex();
  TDecodedImage image;
  ASSERT_TRUE(DecodePng("ui/mask.png", "", false, image));
  // The texture data serves the decoded pixels at the pitch of the square buffer.
  auto owned = std::make_unique<LockableTextureData>(image);
  LockableTextureData* data = owned.get();
  auto texture = std::make_shared<TTexture>(std::move(owned));
  button->SetMask(texture);
  EXPECT_EQ(data->locked, 0) << "unlocked again";
  // 15 5 falls in mask column 1, row 0, which is lit pixel 1, so hovering is allowed.
  button->OnMouseMove(15, 5);
  EXPECT_EQ(button->GetState(), TButton::kHover) << "over a lit pixel";
  // 5 5 maps to pixel 0, which is near black. The press is refused, the state falls back to normal
  // and the capture is released.
  button->OnMouseDown(5, 5);
  EXPECT_EQ(button->GetState(), TButton::kNormal) << "over a near-black pixel";
  EXPECT_FALSE(Captures(button));
  // 39 19 maps to column 3, row 1, which is lit pixel 7.
  button->OnMouseDown(39, 19);
  EXPECT_EQ(button->GetState(), TButton::kPressed) << "the last mask pixel, lit";
  // 40 20 maps to column 4, row 2, past the 4 x 2 mask, so the release counts as outside.
  button->OnMouseUp(40, 20);
  EXPECT_EQ(button->GetState(), TButton::kNormal) << "the far edge maps past the mask: outside";
}

TEST_F(ButtonTest, AMaskIsMadeOnlyFromATextureThatLocks) {
  TButton* button = AddButton(TButton::kPush);
  // Four SetMask calls give no usable mask, the last one null. The press that follows is taken
  // anywhere in the rectangle.
  button->SetMask(std::make_shared<TTexture>(std::make_unique<LockableTextureData>(4, 2, 16, false)));
  button->SetMask(std::make_shared<TTexture>(std::make_unique<LockableTextureData>(0, 0, 0, true)));
  button->SetMask(std::make_shared<TTexture>());
  button->SetMask(nullptr);
  button->OnMouseDown(5, 5);
  EXPECT_EQ(button->GetState(), TButton::kPressed) << "no mask: the whole rectangle is hit";
}

TEST_F(ButtonTest, AClickPlaysThePressSoundEnteringTheRollOverOneAndAMissingOneIsNotUsed) {
  // The file layer, asset manager and sound manager are locals; the platform points at the last
  // two only during this test.
  TestFileLayer files;
  TAssetManager assets;
  TSoundManager sounds(std::make_unique<sys::ManualAudioDevice>(441), std::make_unique<SteppedSoundWait>());
  tree.platform.assetManager = &assets;
  tree.platform.soundManager = &sounds;
  ASSERT_TRUE(sounds.Init());
  files.WriteAsset("sounds/click.ogg", EncodeOgg(1, 22050, 0.2));
  BuildFileIndex();
  TButton* button = AddButton(TButton::kPush);
  button->SetSound(TButton::kPressed, "sounds/click.ogg");
  // No asset exists at this path, so GetSound returns null for the hover state.
  button->SetSound(TButton::kHover, "sounds/missing.ogg");
  std::shared_ptr<TSound> click = button->GetSound(TButton::kPressed);
  ASSERT_TRUE(click);
  EXPECT_FALSE(button->GetSound(TButton::kHover));
  button->OnMouseMove(5, 5);
  // As these checks use it, Stop reports whether the sound was playing and ends it, so a second
  // call returns false.
  EXPECT_FALSE(click->Stop(-1)) << "hovering plays no press sound";
  button->OnMouseDown(5, 5);
  EXPECT_FALSE(click->Stop(-1)) << "the press itself is silent";
  button->OnMouseUp(5, 5);
  EXPECT_TRUE(click->Stop(-1)) << "the click played it";
  EXPECT_FALSE(click->Stop(-1)) << "once";
  // A second sound is written and the index rebuilt before the roll-over sound is set.
  files.WriteAsset("sounds/over.ogg", EncodeOgg(1, 22050, 0.2, 2));
  BuildFileIndex();
  button->SetSound(TButton::kHover, "sounds/over.ogg");
  std::shared_ptr<TSound> over = button->GetSound(TButton::kHover);
  ASSERT_TRUE(over);
  // Leaves first, so the following move counts as entering.
  button->OnMouseMove(50, 5);
  EXPECT_FALSE(over->Stop(-1)) << "leaving plays nothing";
  button->OnMouseMove(5, 5);
  EXPECT_TRUE(over->Stop(-1)) << "the roll-over sound on entering";
  EXPECT_FALSE(over->Stop(-1));
  // The button is removed and the platform's pointers reset before the local managers are
  // destroyed, while the tree lives on.
  tree.a->RemoveChild(button);
  tree.platform.soundManager = nullptr;
  tree.platform.assetManager = nullptr;
}

TEST_F(ButtonTest, AButtonWithoutAreaTreatsEveryPointAsOutside) {
  TButton* button = AddButton(TButton::kPush);
  // Width 0 leaves no area, so even the corner 0 0 is outside and a move there is not taken.
  button->SetSize(0, 20);
  EXPECT_TRUE(button->IsOutside(0, 0));
  EXPECT_FALSE(button->OnMouseMove(0, 0));
  EXPECT_EQ(button->GetState(), TButton::kNormal);
}

TEST(Button, TheClassAndItsLayers) {
  TButton push(TButton::kPush);
  TButton radio(TButton::kRadio);
  // A push button has three layers, a radio button four.
  EXPECT_EQ(push.GetLayerCount(), 3);
  EXPECT_EQ(radio.GetLayerCount(), 4);
  // Cast returns the same pointer for a button, and null for a plain window or for null.
  EXPECT_EQ(TButton::Cast(&push), &push);
  EXPECT_TRUE(push.IsKindOf(TLayeredWindow::ClassId()));
  TWindow plain;
  EXPECT_EQ(TButton::Cast(&plain), nullptr);
  EXPECT_EQ(TButton::Cast(nullptr), nullptr);
}

}  // namespace
