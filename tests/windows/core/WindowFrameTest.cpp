// Frames: what is drawn, into which target, when nothing is, and the work
// that waits for a frame to be shown.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "media/texture/TTexture.h"
#include "tests/windows/core/WindowTree.h"
#include "windows/kinds/TModalWindow.h"

namespace {

using Calls = std::vector<std::string>;

// The draws and targets of a frame, without the viewports.
Calls Drawing(const WindowTree& tree) {
  // Keeps the journal's order but drops every call whose text contains "Viewport" anywhere, so
  // PushViewport and PopViewport lines vanish while BeginDraw, Draw, render-target and EndDraw
  // lines stay.
  Calls drawing;
  for (const std::string& call : tree.Calls()) {
    if (call.rfind("Viewport") == std::string::npos) drawing.push_back(call);
  }
  return drawing;
}

// The tree with a dialog on top of the root, holding one window.
struct DialogTree : WindowTree {
  DialogTree() {
    // The manager takes ownership of the dialog, so the raw pointer kept in dialog is valid only
    // while the dialog stays on the manager's modal stack.
    auto pushed = std::make_unique<TModalWindow>();
    dialog = pushed.get();
    manager.PushModal(std::move(pushed));
    // The field's rectangle is in the dialog's coordinates: left 10, top 10, right 20, bottom 20.
    // It records into the platform's journal, so its draws appear among the platform's calls.
    field = AddRecordingChild(*dialog, "field", TRect(10, 10, 20, 20), &platform.journal);
    Settle();
  }
  TModalWindow* dialog = nullptr;
  RecordingWindow* field = nullptr;
};

TEST(WindowFrames, EveryModalLayerIsDrawnFromTheBottomUnlessOnlyTheTopOneIs) {
  DialogTree tree;
  // A root invalidation asks for a full redraw, journaled as BeginDraw 0 against BeginDraw 1 for a
  // partial frame. Every layer is then drawn, from the root's children up to the dialog's field.
  tree.root->Invalidate();
  tree.manager.Frame();
  EXPECT_EQ(Drawing(tree), (Calls{"BeginDraw 0", "Draw a", "Draw a1", "Draw a2", "Draw b", "Draw b1", "Draw field",
                                  "EndDraw 1"}))
      << "the whole root: a full redraw";
  // Cleared so the second frame's expectation sees only its own calls.
  tree.platform.journal.Clear();
  // With only the top modal drawn, a's invalidation beneath the dialog draws nothing. Only field,
  // in the top layer, appears, in a partial frame.
  tree.manager.SetTopModalOnly(true);
  tree.a->Invalidate();
  tree.field->Invalidate();
  tree.manager.Frame();
  EXPECT_EQ(Drawing(tree), (Calls{"BeginDraw 1", "Draw field", "EndDraw 1"}));
}

TEST(WindowFrames, WhileSuspendedEventsAreRoutedAndMessagesDispatchedButNothingIsDrawn) {
  DialogTree tree;
  // The field takes left presses, so the press below reaches it and is journaled.
  tree.field->takes = {kEventLeftDown};
  tree.manager.SetSuspended(true);
  tree.field->Invalidate();
  // The point 15 15 lies in field, whose left and top are 10, so field receives 5 5 in its own
  // coordinates.
  tree.manager.HandleEvent(TEvent{.type = kEventLeftDown, .x = 15, .y = 15});
  // An idle event would normally run a frame; while suspended it draws nothing, so the journal
  // holds the press alone.
  tree.manager.HandleEvent(TEvent{.type = kEventIdle});
  EXPECT_EQ(tree.Calls(), Calls{"OnMouseDown field 5 5"});
  // Once suspension ends, the next idle pass draws the invalidation that waited.
  tree.manager.SetSuspended(false);
  tree.manager.HandleEvent(TEvent{.type = kEventIdle});
  EXPECT_TRUE(tree.platform.journal.Contains("Draw field"));
}

TEST(WindowFrames, OverlaysAreDrawnLastOverTheRootWhereTheyLie) {
  WindowTree tree;
  // The overlay lives on the stack and is not owned by the manager.
  RecordingWindow overlay("overlay", TRect(350, 250, 450, 350), &tree.platform.journal);
  tree.manager.AddOverlay(&overlay);
  tree.Settle();
  // Only a1 is invalidated, yet the partial frame draws the whole tree, with the overlay last,
  // after b1.
  tree.a1->Invalidate();
  tree.manager.Frame();
  EXPECT_EQ(Drawing(tree), (Calls{"BeginDraw 1", "Draw a", "Draw a1", "Draw a2", "Draw b", "Draw b1", "Draw overlay",
                                  "EndDraw 1"}))
      << "the root is dirtied under the overlay, so a, a2, b and b1 there are drawn again too";
  // Taken off the manager before the local overlay is destroyed, so the manager keeps no pointer
  // to a dead window.
  tree.manager.RemoveOverlay(&overlay);
}

TEST(WindowFrames, TheSnapshotTakesTheLowerLayersAndTheTopOneIsDrawnOverIt) {
  DialogTree tree;
  // As a snapshot member, a is drawn between PushRenderTarget and PopRenderTarget, before the
  // frame's own BeginDraw.
  tree.a->AddFlags(kWindowSnapshotMember);
  // A texture made from null data is enough for the manager to hold a snapshot.
  tree.manager.SetSnapshot(std::make_shared<TTexture>(nullptr));
  tree.root->Invalidate();
  tree.manager.Frame();
  // The root copies the snapshot in 2D drawing ("Begin2d", "End2d").
  EXPECT_EQ(Drawing(tree), (Calls{"PushRenderTarget", "Begin2d", "End2d", "Draw a", "PopRenderTarget", "BeginDraw 0",
                                  "Begin2d", "End2d", "Draw a1", "Draw a2", "Draw b", "Draw b1", "Draw field",
                                  "EndDraw 1"}))
      << "a shows in the snapshot, which the root shows; the rest of the root's tree is drawn over it";
  EXPECT_TRUE(tree.a->GetFlags() & kWindowInSnapshot);
  tree.platform.journal.Clear();
  // A frame with nothing invalidated clears the snapshot marks yet journals no call.
  tree.manager.Frame();
  EXPECT_FALSE(tree.a->GetFlags() & kWindowInSnapshot) << "every frame starts without snapshot marks";
  EXPECT_TRUE(tree.Calls().empty());

  // With render targets refused, the journal shows PushRenderTarget with no matching
  // PopRenderTarget, then a partial frame drawing field alone.
  tree.platform.renderTarget = false;
  tree.field->Invalidate();
  tree.manager.Frame();
  EXPECT_EQ(Drawing(tree), (Calls{"PushRenderTarget", "BeginDraw 1", "Begin2d", "End2d", "Draw field", "EndDraw 1"}));
  tree.platform.journal.Clear();
  tree.manager.HandleEvent(TEvent{.type = kEventDisplayChanged});
  EXPECT_EQ(tree.manager.GetSnapshot(), nullptr) << "a new display drops the snapshot";
}

TEST(WindowFrames, AFailedBeginDrawStillEndsTheFullRedraw) {
  WindowTree tree;
  tree.root->Invalidate();
  ASSERT_TRUE(tree.manager.IsFullRedrawRequested());
  tree.platform.beginDraw = false;
  tree.manager.Frame();
  // After the failed frame the request is cleared, and the journal holds BeginDraw alone, with no
  // draw and no EndDraw.
  EXPECT_FALSE(tree.manager.IsFullRedrawRequested());
  EXPECT_EQ(Drawing(tree), Calls{"BeginDraw 0"});
}

// The deletion pass after a pop empties the dirty set and invalidates only
// the new top dialog; what the popped dialog uncovered is drawn all the same,
// for that invalidation climbs to the root, whose dirty area still holds the
// uncovered place and reaches every layer beneath.
TEST(WindowFrames, WhatAPoppedDialogUncoveredIsDrawnAgainByEveryLayerBeneath) {
  DialogTree tree;
  // A 100 x 100 dialog at 200 200, pushed above the first dialog, with one recording child filling
  // it.
  auto small = std::make_unique<TModalWindow>();
  TModalWindow* smallDialog = small.get();
  smallDialog->SetPosition(200, 200);
  smallDialog->SetSize(100, 100);
  tree.manager.PushModal(std::move(small));
  AddRecordingChild(*smallDialog, "inSmall", TRect(0, 0, 100, 100), &tree.platform.journal);
  // The large dialog is pushed on top, then placed and sized. Its rectangle, -200 to 600 across
  // and -200 to 400 down, contains the small dialog's 200 to 300 both ways.
  auto large = std::make_unique<TModalWindow>();
  TModalWindow* largeDialog = large.get();
  tree.manager.PushModal(std::move(large));
  largeDialog->SetPosition(-200, -200);
  largeDialog->SetSize(800, 600);
  tree.Settle();
  // Popping the large dialog uncovers the small one; the idle event then runs the frame.
  tree.manager.PopModal();
  tree.manager.HandleEvent(TEvent{.type = kEventIdle});
  EXPECT_EQ(Drawing(tree), (Calls{"BeginDraw 1", "Draw a", "Draw a1", "Draw a2", "Draw b", "Draw b1", "Draw field",
                                  "Draw inSmall", "EndDraw 1"}));
}

// A window whose drawing asks for work after the frame, as a level's end
// that saves the player's progress does: each ask is its key's name.
class AskingWindow final : public RecordingWindow {
 public:
  // The window keeps references to the manager and the journal, so both must outlive it.
  AskingWindow(TWindowManager& manager, CallJournal& journal)
      : RecordingWindow("asking", TRect(0, 0, 10, 10), &journal), mManager(manager), mJournal(journal) {}
  void Draw() override {
    // Draws as a recording window first, so "Draw asking" is journaled before any work its asks
    // set up.
    RecordingWindow::Draw();
    for (const std::string* key : asks) {
      // Each ask passes the key pointer and a closure that journals "work" plus the key's text.
      // The closure captures the window and the pointer, so both must still live when the work
      // runs after the frame.
      mManager.AfterFrameShown(key, [this, key] { mJournal.Add("work " + *key); });
    }
  }
  // Pointers to strings owned by the test; the same pointer may appear more than once.
  std::vector<const std::string*> asks;

 private:
  TWindowManager& mManager;
  CallJournal& mJournal;
};

TEST(WindowFrames, WorkAskedForWhileAFrameIsDrawnRunsOnceAfterTheFrameIsShown) {
  const std::string first = "first";
  const std::string second = "second";
  struct Case {
    std::vector<const std::string*> asks;
    Calls after;
  };
  // Worked case: asks second, first, second, second give "work second" then "work first", each key
  // once, in the order of its first ask.
  const Case cases[] = {
      {{&first}, {"work first"}},
      {{&first, &second, &first}, {"work first", "work second"}},
      {{&second, &first, &second, &second}, {"work second", "work first"}},
  };
  for (const Case& each : cases) {
    WindowTree tree;
    // Once added, the window is owned by the root; the test keeps no pointer to it.
    auto window = std::make_unique<AskingWindow>(tree.manager, tree.platform.journal);
    window->asks = each.asks;
    std::unique_ptr<TWindow> child = std::move(window);
    tree.root->AddChild(child, false);
    tree.root->Invalidate();
    tree.manager.Frame();
    const Calls drawn = Drawing(tree);
    ASSERT_GT(drawn.size(), each.after.size());
    // Takes the last entries of the filtered journal, as many as the case expects, to compare with
    // its work lines.
    const Calls last(drawn.end() - static_cast<std::ptrdiff_t>(each.after.size()), drawn.end());
    EXPECT_EQ(last, each.after) << "after the frame, each key's work once, in the order first asked for";
    // The index just before the work lines: with 5 entries drawn and 2 expected, it is 5 - 2 - 1 =
    // 2.
    EXPECT_EQ(drawn[drawn.size() - each.after.size() - 1], "EndDraw 1") << "the frame was shown first";
    EXPECT_TRUE(tree.platform.journal.Contains("Draw asking"));
    tree.platform.journal.Clear();
    // A second frame with nothing invalidated must journal nothing, so no work is carried over to
    // it.
    tree.manager.Frame();
    EXPECT_TRUE(tree.Calls().empty()) << "nothing is left over for the next frame";
  }
}

TEST(WindowFrames, WorkAskedForOutsideAFrameRunsAtOnceEachTime) {
  WindowTree tree;
  const std::string key = "key";
  int runs = 0;
  // Outside a frame the work runs inside the call itself, so runs is already 1 when the call
  // returns.
  tree.manager.AfterFrameShown(&key, [&runs] { ++runs; });
  EXPECT_EQ(runs, 1);
  // The same key asked for again runs again; outside a frame nothing is merged.
  tree.manager.AfterFrameShown(&key, [&runs] { ++runs; });
  EXPECT_EQ(runs, 2);
}

}  // namespace
