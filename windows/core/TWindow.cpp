/*
 * Implements the window tree node: ownership of children, hit testing and event routing, message
 * delivery, coordinate conversion, invalidation, dirty push-down, drawing and task hand-off.
 * Events enter at HandleEvent, go to the virtual On* hooks through DispatchEvent, and what stays
 * unhandled moves on through PassEventOn to the windows behind and then to the parent. Invalidate
 * starts InvalidationStep, which merges the area through the virtual InvalidateRect and climbs
 * from parent to parent in each parent's coordinates. Before drawing, PropagateDirty pushes the
 * dirty area down to the children, and DrawTreeAt draws and empties it. Focus, the dirty set,
 * messages and deletion go through the window manager from PlatformWindowManager.
 */
#include "windows/core/TWindow.h"

#include <algorithm>

#include "platform/TPlatform.h"
#include "windows/core/TMessage.h"
#include "windows/kinds/TModalWindow.h"
#include "windows/core/TWindowManager.h"
#include "windows/core/TWindowSpider.h"
#include "windows/core/TWindowTask.h"

namespace {

// Hands out 0, 1, 2, … in construction order; being unsigned, it wraps to 0 after 2^32 windows.
uint32_t NextSerial() {
  static uint32_t serial = 0;
  return serial++;
}

// Shifts all four edges: (10,20,50,60) offset by (5,-5) gives (15,15,55,55).
TRect Offset(const TRect& rect, int32_t x, int32_t y) {
  return TRect(rect.left + x, rect.top + y, rect.right + x, rect.bottom + y);
}

// Only these events carry a point, so only they are shifted into the parent's coordinates and fall
// through to the windows behind.
bool IsMouseEvent(int32_t type) {
  switch (type) {
    case kEventLeftDown:
    case kEventOtherButton:
    case kEventLeftUp:
    case kEventMouseMove:
    case kEventHover:
      return true;
    default:
      return false;
  }
}

}  // namespace

TClassId TWindow::ClassId() {
  // The address of a static byte is distinct from that of every other object, so it serves as a
  // unique class identifier without any registry.
  static const char id = 0;
  return &id;
}

TWindow::TWindow() : mSerial(NextSerial()) {}

// The base class matches only its own identifier.
bool TWindow::IsKindOf(TClassId id) const { return id == ClassId(); }

// The children go while they still name this window as their parent, so
// each dirties it over its place.
TWindow::~TWindow() {
  // Nulling the shared pointee makes every TWindowLink still held elsewhere read null from now on.
  if (mLink) *mLink = nullptr;
  DetachTasks();
  // mRect is already in the parent's coordinates, so it can go to the parent as it is.
  if (mParent) mParent->Invalidate(&mRect);
  // While the children are destroyed, mChildren is already empty, so a child that looks this
  // window up during its own teardown finds no children.
  std::vector<std::unique_ptr<TWindow>> children = std::move(mChildren);
  // A moved-from vector has a valid but unspecified state; clearing it guarantees it is empty.
  mChildren.clear();
  children.clear();
  // Drops the areas the dying children just dirtied here.
  mDirty.clear();
  if (TWindowManager* manager = PlatformWindowManager()) manager->WindowDestroyed(this);
}

bool TWindow::Init() { return true; }
void TWindow::OnCreated() {}
void TWindow::PostCreate() {}
void TWindow::Draw() {}
void TWindow::Rescale(float, int32_t) {}
bool TWindow::HandleMessage(TMessage&) { return false; }
bool TWindow::Refresh() { return false; }
bool TWindow::OnMouseDown(int32_t, int32_t) { return false; }
bool TWindow::OnMouseButton(int32_t, int32_t, int32_t) { return false; }
bool TWindow::OnMouseUp(int32_t, int32_t) { return false; }
bool TWindow::OnMouseMove(int32_t, int32_t) { return false; }
void TWindow::OnCaptureLost() {}
bool TWindow::OnChar(uint8_t) { return false; }
bool TWindow::OnKeyDown(uint8_t, uint32_t) { return false; }
bool TWindow::OnKeyUp(uint8_t) { return false; }
bool TWindow::OnMouseLeave(int32_t, int32_t) { return false; }
void TWindow::OnFocus(TWindow*) {}

void TWindow::ReleaseBeforeDeletion() {}

bool TWindow::InvalidateRect(TRect* rect) {
  TRect area = rect ? *rect : GetClientRect();
  // The first area is stored as it is; the list never grows beyond this one rectangle.
  if (mDirty.empty()) {
    mDirty.push_back(area);
    return false;
  }
  if (mDirty.front() == area) return false;
  // Example: dirty (0,0,10,10) merged with (5,5,20,20) gives (0,0,20,20) and true; any area that
  // differs returns true, even one already inside the stored rectangle.
  mDirty.front() = TRect::Union(mDirty.front(), area);
  return true;
}

// ---- Children.

bool TWindow::AddChild(std::unique_ptr<TWindow>& child, bool runInit) {
  TWindow* added = child.get();
  // A null child returns false and leaves everything unchanged.
  if (!added) return false;
  added->mParent = this;
  mChildren.push_back(std::move(child));
  // Tells a ForEachChild walk in progress that it must check its copied children again.
  ++mChildrenVersion;
  mRect.right = std::max(mRect.right, added->mRect.right);
  mRect.bottom = std::max(mRect.bottom, added->mRect.bottom);
  // Runs after the parent is set, so GetEnclosingModal can find a modal window among the new
  // ancestors.
  added->ListUnlistedTasks();
  if (!runInit || added->Init()) return true;
  // Init may itself have changed the children, so the child is looked up rather than assumed to be
  // last.
  auto held = std::find_if(mChildren.begin(), mChildren.end(), [added](const auto& owned) { return owned.get() == added; });
  if (held != mChildren.end()) {
    // Ownership goes back into the caller's pointer, which AddChild had emptied.
    child = std::move(*held);
    mChildren.erase(held);
    ++mChildrenVersion;
  }
  added->mParent = nullptr;
  return false;
}

std::unique_ptr<TWindow> TWindow::RemoveChild(TWindow* child) {
  if (!child) return nullptr;
  std::unique_ptr<TWindow> removed;
  auto held = std::find_if(mChildren.begin(), mChildren.end(), [child](const auto& owned) { return owned.get() == child; });
  if (held != mChildren.end()) {
    // The child's rectangle is in this window's coordinates, so this window is dirtied where the
    // child was.
    Invalidate(&child->mRect);
    removed = std::move(*held);
    mChildren.erase(held);
    ++mChildrenVersion;
  }
  // Runs even when the child was not found, but only clears a parent pointer that names this
  // window.
  if (child->mParent == this) child->mParent = nullptr;
  return removed;
}

std::vector<TWindow*> TWindow::GetChildren() const {
  std::vector<TWindow*> children;
  children.reserve(mChildren.size());
  // Reverses the back-to-front storage order, so the list starts with the frontmost child.
  for (auto child = mChildren.rbegin(); child != mChildren.rend(); ++child) children.push_back(child->get());
  return children;
}

bool TWindow::HasChild(const TWindow* child) const {
  return std::any_of(mChildren.begin(), mChildren.end(), [child](const auto& owned) { return owned.get() == child; });
}

bool TWindow::IsShown() const {
  for (const TWindow* window = this; window; window = window->mParent) {
    if (!window->IsVisible()) return false;
  }
  return true;
}

bool TWindow::Encloses(const TWindow* window) const {
  for (; window; window = window->mParent) {
    if (window == this) return true;
  }
  return false;
}

int32_t TWindow::GetDepth() const {
  int32_t depth = 0;
  for (const TWindow* ancestor = mParent; ancestor; ancestor = ancestor->mParent) ++depth;
  return depth;
}

// Walks run every frame over the whole tree: a copy of a few children stays
// on the stack.
void TWindow::ForEachChild(TWindowSpider& spider, bool backwards) {
  constexpr size_t kCopiedOnStack = 16;
  size_t count = mChildren.size();
  TWindow* onStack[kCopiedOnStack];
  std::vector<TWindow*> onHeap;
  TWindow** children = onStack;
  if (count > kCopiedOnStack) {
    onHeap.resize(count);
    children = onHeap.data();
  }
  for (size_t index = 0; index < count; ++index) {
    // With backwards false, index 0 takes the last stored child, which is the frontmost.
    children[index] = mChildren[backwards ? index : count - 1 - index].get();
  }
  uint32_t version = mChildrenVersion;
  for (size_t index = 0; index < count; ++index) {
    TWindow* child = children[index];
    // Only a change to the children can have unlinked (or deleted) one.
    if (mChildrenVersion != version && !HasChild(child)) continue;
    // A false from the spider ends the whole walk.
    if (!spider.Visit(*child)) return;
  }
}

void TWindow::DeleteChildren() {
  ChildrenDelete spider(*this);
  ForEachChild(spider);
}

TWindow* TWindow::ChildAt(const TVec2& point) {
  for (auto child = mChildren.rbegin(); child != mChildren.rend(); ++child) {
    // The point must be in this window's coordinates, which are the ones its children's rectangles
    // use.
    if ((*child)->IsVisible() && (*child)->mRect.Contains(point)) return child->get();
  }
  return this;
}

TWindow* TWindow::FindWindowAt(TVec2& point, int32_t depth) {
  TWindow* window = this;
  // A negative depth never ends the loop by count; the loop ends when no child holds the point.
  for (int32_t level = 0; depth < 0 || level < depth; ++level) {
    TWindow* child = window->ChildAt(point);
    if (child == window) break;
    // Example: point (30,40) with a child at left 10, top 20 becomes (20,20), so on return the
    // point is in the returned window's coordinates.
    point = child->ParentToLocal(point);
    window = child;
  }
  return window;
}

TWindow* TWindow::FindChild(const TString& name, int32_t depth) {
  if (mName == name) return this;
  if (depth == 0) return nullptr;
  // A negative depth stays negative on the way down, so the search has no limit; 0 checks only the
  // window itself.
  int32_t below = depth < 0 ? depth : depth - 1;
  for (auto child = mChildren.rbegin(); child != mChildren.rend(); ++child) {
    // The search goes depth first, so a deep match in a front child wins over a shallow match in a
    // child behind it.
    if (TWindow* found = (*child)->FindChild(name, below)) return found;
  }
  return nullptr;
}

// ---- Events and messages.

void TWindow::HandleEvent(const TEvent& event, bool focusDone) {
  // The hooks run first, and the focus moves even when a hook handled the press.
  bool handled = DispatchEvent(event);
  if (event.type == kEventLeftDown && !focusDone) {
    for (TWindow* window = this; window; window = window->mParent) {
      // The walk stops at the first focusable window; with none, focusDone stays false and the
      // parent's turn walks again.
      if (!(window->mFlags & kWindowFocusable)) continue;
      if (TWindowManager* manager = PlatformWindowManager()) manager->SetFocus(window);
      focusDone = true;
      break;
    }
  }
  if (handled) return;
  // A dialog boundary stops the bubbling: unhandled input goes to the scripts, not to the window
  // beneath the dialog.
  if (mFlags & kWindowDialogBoundary) {
    ReportRawInput(event);
  } else {
    PassEventOn(event, focusDone);
  }
}

bool TWindow::DispatchEvent(const TEvent& event) {
  // Keeps the low 8 bits only: 0x141 becomes 0x41.
  auto byte = [](int32_t value) { return static_cast<uint8_t>(value); };
  switch (event.type) {
    case kEventLeftDown: return OnMouseDown(event.x, event.y);
    case kEventOtherButton: return OnMouseButton(event.value, event.x, event.y);
    case kEventLeftUp: return OnMouseUp(event.x, event.y);
    case kEventMouseMove: return OnMouseMove(event.x, event.y);
    case kEventHover: return OnMouseLeave(event.x, event.y);
    case kEventKeyDown: return OnKeyDown(byte(event.value), event.modifiers);
    case kEventKeyUp: return OnKeyUp(byte(event.value));
    case kEventCharacter: return OnChar(byte(event.value));
    default: return false;
  }
}

// An unhandled click falls through to the windows beneath it before it
// bubbles to the parent. Other events have no point to fall through at.
void TWindow::PassEventOn(const TEvent& event, bool focusDone) {
  bool mouse = IsMouseEvent(event.type);
  TEvent inParent = event;
  if (mouse) {
    // Example: local (5,7) in a window at left 100, top 50 becomes (105,57) in the parent.
    inParent.x += mRect.left;
    inParent.y += mRect.top;
  }
  TWindow* parent = mParent;
  // At the root, unhandled input goes nowhere.
  if (!parent) return;
  if (mouse) {
    TVec2 point(static_cast<float>(inParent.x), static_cast<float>(inParent.y));
    std::vector<TWindow*> siblings = parent->GetChildren();
    auto behind = std::find(siblings.begin(), siblings.end(), this);
    // The siblings after this window in the front-to-back list are the ones behind it.
    if (behind != siblings.end()) ++behind;
    for (; behind != siblings.end(); ++behind) {
      TWindow* sibling = *behind;
      // The point and the sibling rectangles are both in the parent's coordinates.
      if (!sibling->IsVisible() || !sibling->mRect.Contains(point)) continue;
      TVec2 local = sibling->ParentToLocal(point);
      TWindow* target = sibling->FindWindowAt(local);
      TEvent inTarget = event;
      inTarget.x = static_cast<int32_t>(local.x);
      inTarget.y = static_cast<int32_t>(local.y);
      // Only the first sibling hit gets the event; its own bubbling, not this call, carries it on
      // to the parent.
      target->HandleEvent(inTarget, focusDone);
      return;
    }
  }
  parent->HandleEvent(inParent, focusDone);
}

// A dialog tells the scripts about input that none of its windows took:
// left releases and key presses.
void TWindow::ReportRawInput(const TEvent& event) {
  TWindowManager* manager = PlatformWindowManager();
  if (!manager) return;
  // Other event types are dropped.
  if (event.type == kEventLeftUp) {
    manager->PostMessage(std::make_unique<TMessage>(kMessageRawInput, "mouse:up", nullptr));
  } else if (event.type == kEventKeyDown) {
    manager->PostMessage(
        std::make_unique<TMessage>(kMessageRawInput, TString("raw:") + static_cast<char>(event.value), nullptr));
  }
}

void TWindow::SendMessage(std::unique_ptr<TMessage> message) {
  for (TWindow* window = this; window; window = window->mParent) {
    // The message stays owned here; when a handler takes it, it is deleted as this function
    // returns.
    if (window->HandleMessage(*message)) return;
    if (!(window->mFlags & kWindowDialogBoundary)) continue;
    // A boundary of another kind has no focus child to ask.
    TModalWindow* dialog = TModalWindow::Cast(window);
    TWindow* focusChild = dialog ? dialog->GetFocusChild() : nullptr;
    if (focusChild && focusChild->HandleMessage(*message)) return;
    // The message never climbs past the first boundary; when no boundary is met at all, it is
    // deleted at the end.
    if (TWindowManager* manager = PlatformWindowManager()) manager->SendToScript(std::move(message));
    return;
  }
}

// ---- Coordinates.

TRect TWindow::GetScreenRect() const {
  TRect rect = mRect;
  for (const TWindow* ancestor = mParent; ancestor; ancestor = ancestor->mParent) {
    // Example: rect (5,5,15,15), parent at left 10, top 20 under a root at (0,0) gives
    // (15,25,25,35).
    rect = Offset(rect, ancestor->mRect.left, ancestor->mRect.top);
  }
  return rect;
}

TVec2 TWindow::LocalToParent(const TVec2& point) const {
  return TVec2(point.x + static_cast<float>(mRect.left), point.y + static_cast<float>(mRect.top));
}

TVec2 TWindow::ParentToLocal(const TVec2& point) const {
  return TVec2(point.x - static_cast<float>(mRect.left), point.y - static_cast<float>(mRect.top));
}

TRect TWindow::RectToParent(const TRect& rect) const { return Offset(rect, mRect.left, mRect.top); }

TRect TWindow::ParentToLocal(const TRect& rect) const { return Offset(rect, -mRect.left, -mRect.top); }

TVec2 TWindow::ScreenToLocal(const TVec2& point) const {
  // Walks every ancestor on each call.
  TRect screen = GetScreenRect();
  return TVec2(point.x - static_cast<float>(screen.left), point.y - static_cast<float>(screen.top));
}

TVec2 TWindow::LocalToScreen(const TVec2& point) const {
  TRect screen = GetScreenRect();
  return TVec2(point.x + static_cast<float>(screen.left), point.y + static_cast<float>(screen.top));
}

TRect TWindow::LocalToScreen(const TRect& rect) const {
  TRect screen = GetScreenRect();
  return Offset(rect, screen.left, screen.top);
}

void TWindow::SetPosition(int32_t x, int32_t y) {
  // Dirties the old place, because a whole-window invalidation climbs to the parent as mRect; the
  // call after the move dirties the new one.
  Invalidate();
  mRect = TRect(x, y, x + GetWidth(), y + GetHeight());
  Invalidate();
}

void TWindow::SetSize(int32_t width, int32_t height) {
  if (mParent) {
    TRect old = mRect;
    mParent->Invalidate(&old);
  }
  // Keeps the old dirty rectangle from being merged into the new whole-window area.
  mDirty.clear();
  mRect.right = mRect.left + width;
  mRect.bottom = mRect.top + height;
  Invalidate();
}

// ---- Invalidation.

void TWindow::Invalidate(const TRect* rect) {
  if (!rect) {
    InvalidationStep(nullptr, true, true);
    return;
  }
  // An empty (0,0,0,0) rectangle, for instance, is dropped here.
  if (rect->right == 0 || rect->bottom == 0) return;
  // InvalidationStep may write an enlarged area into its rectangle; the copy leaves the caller's
  // const rectangle untouched.
  TRect area = *rect;
  InvalidationStep(&area, true, true);
}

bool TWindow::InvalidationStep(TRect* rect, bool origin, bool force) {
  // Kept so that an override enlarging the rectangle in place can be detected; the base
  // InvalidateRect leaves it unchanged, so changed stays false.
  TRect before = rect ? *rect : TRect();
  bool changed = InvalidateRect(rect) && rect && *rect != before;
  mFlags |= kWindowNeedsDrawing;
  TWindowManager* manager = PlatformWindowManager();
  TWindow* root = manager ? manager->GetRootWindow() : nullptr;
  if (manager) {
    manager->MarkDirty(this);
    // A whole-window invalidation of a window that covers the root's rectangle asks for a full
    // redraw.
    if (!rect && root && root->mRect == mRect) manager->RequestFullRedraw();
  }
  // A window drawn into the snapshot shows there: the root redraws the snapshot.
  if (!origin && (mFlags & kWindowInSnapshot) && rect && root) {
    TRect onScreen = LocalToScreen(*rect);
    return root->InvalidationStep(&onScreen, true, true);
  }
  // With force false, an area that did not change ends the climb here.
  if (!force && !changed) return false;
  if ((mFlags & kWindowNoUpwardInvalidation) || !mParent) return changed;
  // The whole window goes to the parent as mRect, already in the parent's coordinates.
  if (!rect) {
    TRect place = mRect;
    mParent->InvalidationStep(&place, false, true);
    return changed;
  }
  TRect inParent = RectToParent(*rect);
  if (!mParent->InvalidationStep(&inParent, false, true)) return changed;
  *rect = ParentToLocal(TRect::Intersect(inParent, mRect));
  return true;
}

bool TWindow::WasPropagated(uint32_t pass) const {
  // A later invalidation that changes the dirty area makes this false, so the push-down runs again
  // in the same pass.
  return mPropagatedPass == pass && !mDirty.empty() && mDirty.front() == mPropagatedRect;
}

void TWindow::MarkPropagated(uint32_t pass, const TRect& area) {
  mPropagatedPass = pass;
  mPropagatedRect = area;
}

// A dirty area that some window below enlarges makes the whole window dirty.
bool TWindow::PropagateDirty(uint32_t pass) {
  // A window without a dirty area (but needing drawing) skips to the whole-window push below.
  if (!(mFlags & kWindowNeedsDrawing) || mChildren.empty() || WasPropagated(pass)) return false;
  if (!mDirty.empty()) {
    // The spider works in this window's parent coordinates, the ones that the children's
    // rectangles do not use directly.
    TRect area = RectToParent(mDirty.front());
    TDirtyChildren spider(&area, pass);
    spider.Visit(*this);
    if (!spider.IsEnlarged()) {
      mDirty.assign(1, ParentToLocal(area));
      MarkPropagated(pass, mDirty.front());
      return true;
    }
    // When some child enlarged the area, the whole window is pushed down instead.
    mDirty.clear();
  }
  TDirtyChildren whole(nullptr, pass);
  whole.Visit(*this);
  return true;
}

// ---- Drawing.

bool TWindow::DrawTree(TDrawMode mode) {
  TRect screen = GetScreenRect();
  // Example: screen left 25 with own left 10 gives 15, the ancestors' summed offset.
  return DrawTreeAt(mode, screen.left - mRect.left, screen.top - mRect.top);
}

bool TWindow::AdmitsDrawing(TDrawMode mode) {
  if (!IsVisible()) return false;
  if (mode == kDrawSnapshot) {
    // The root, which has no parent, starts the snapshot.
    if (!(mFlags & kWindowSnapshotMember) || (mParent && !(mParent->mFlags & kWindowInSnapshot))) return false;
    // The flag lets the children of this window pass the parent check below.
    mFlags |= kWindowInSnapshot;
  } else if (mode == kDrawOverSnapshot && (mFlags & kWindowInSnapshot)) {
    return false;
  }
  return true;
}

bool TWindow::DrawTreeAt(TDrawMode mode, int32_t parentLeft, int32_t parentTop) {
  if (!AdmitsDrawing(mode)) return false;
  TPlatform* platform = TPlatform::Instance();
  TRect screen = Offset(mRect, parentLeft, parentTop);
  TRect viewport;
  platform->GetViewport(viewport);
  TRect area = TRect::Intersect(screen, viewport);
  // An intersection whose right edge is 0 counts as empty: nothing is pushed, and drawing runs in
  // the current viewport.
  bool pushed = area.right != 0;
  if (pushed) platform->PushViewport(area.left, area.top, area.right, area.bottom);
  // Only the flagged windows run Draw; children are checked one by one, whether or not this one
  // drew.
  if (mFlags & kWindowNeedsDrawing) {
    Draw();
    mFlags &= ~kWindowNeedsDrawing;
  }
  // By index: a Draw that changes the children leaves the walk on firm ground.
  for (size_t index = 0; index < mChildren.size(); ++index) {
    TWindow* child = mChildren[index].get();
    // Modal children are left to the window manager.
    if (!(child->mFlags & kWindowDialogBoundary)) child->DrawTreeAt(mode, screen.left, screen.top);
  }
  if (pushed) platform->PopViewport();
  mDirty.clear();
  return true;
}

// ---- Tasks.

TModalWindow* TWindow::GetEnclosingModal() {
  for (TWindow* window = this; window; window = window->mParent) {
    if (!(window->mFlags & kWindowDialogBoundary)) continue;
    // The first boundary ends the search even when it is not a modal window, which gives null.
    return TModalWindow::Cast(window);
  }
  return nullptr;
}

TWindowLink TWindow::GetLink() {
  // The link is a pointer to this window held in shared ownership; the destructor nulls it.
  if (!mLink) mLink = std::make_shared<TWindow*>(this);
  return mLink;
}

TWindowAnim* TWindow::GetAnim() {
  if (!mAnim) {
    auto anim = std::make_unique<TWindowAnim>(*this);
    // Only a raw pointer is kept here; the modal window or mUnlistedTasks owns the task, and Untie
    // or DetachTasks clears this pointer.
    mAnim = anim.get();
    AddModalTask(std::move(anim));
  }
  return mAnim;
}

void TWindow::StartAnim(uint32_t delay, bool repeat, bool restartFromNow, bool catchUp) {
  GetAnim()->Start(delay, repeat, restartFromNow, catchUp);
}

void TWindow::AddModalTask(std::unique_ptr<TWindowTask> task) {
  if (TModalWindow* modal = GetEnclosingModal()) {
    modal->AddTask(std::move(task));
  } else {
    mUnlistedTasks.push_back(std::move(task));
  }
}

// A subtree linked under a modal window hands it the tasks it kept; below a
// dialog boundary the tasks were listed (or stay unlisted) already.
void TWindow::ListUnlistedTasks() {
  if (!mUnlistedTasks.empty()) {
    // Without a modal window above, the tasks stay here until a later AddChild links this subtree
    // under one.
    if (TModalWindow* modal = GetEnclosingModal()) {
      for (std::unique_ptr<TWindowTask>& task : mUnlistedTasks) modal->AddTask(std::move(task));
      mUnlistedTasks.clear();
    }
  }
  for (const std::unique_ptr<TWindow>& child : mChildren) {
    if (!(child->mFlags & kWindowDialogBoundary)) child->ListUnlistedTasks();
  }
}

// mTasks does not own the tasks.
void TWindow::Tie(TWindowTask* task) { mTasks.push_back(task); }

void TWindow::Untie(TWindowTask* task) {
  // Erase-remove drops every entry of the task, duplicates included.
  mTasks.erase(std::remove(mTasks.begin(), mTasks.end(), task), mTasks.end());
  if (mAnim == task) mAnim = nullptr;
}

// The tasks stay where they are listed and end at their next step; those
// that no list holds go with the window.
void TWindow::DetachTasks() {
  // Tasks still listed elsewhere now hold a null window instead of a pointer to a freed one.
  for (TWindowTask* task : mTasks) task->mWindow = nullptr;
  mTasks.clear();
  mAnim = nullptr;
}
