/*
 * Checks TAssetManager, a registry of assets by name that holds them only by weak reference: Find
 * gives the live asset or null, registering a used name replaces its entry, and ReleaseAll and
 * RestoreAll call each live asset in name order. ReleaseAll also sweeps entries whose asset is
 * gone, including the empty entries that lookups leave. KeepForAFewFrames adds a strong reference
 * that LetGoOfKept drops after kKeptFrames calls counted from the last keep. FakeAsset writes its
 * calls into a journal shared with the fixture so their order can be checked.
 */
#include "platform/asset/TAssetManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// An asset that records its release and restore calls in a shared journal.
class FakeAsset : public TAsset {
 public:
  // The journal is not owned; it is the fixture's vector, which outlives the assets each test
  // makes.
  FakeAsset(std::string name, std::vector<std::string>* journal) : mName(std::move(name)), mJournal(journal) {}
  void Release() override {
    mJournal->push_back("release " + mName);
    // The hook runs after the journal entry, so a release that drops the asset's last owner is
    // still recorded.
    if (mOnRelease) mOnRelease();
  }
  void Restore() override { mJournal->push_back("restore " + mName); }
  void OnRelease(std::function<void()> action) { mOnRelease = std::move(action); }

 private:
  std::string mName;
  std::vector<std::string>* mJournal;
  std::function<void()> mOnRelease;
};

// A second kind of asset with a class id of its own.
class OtherAsset : public TAsset {
 public:
  // The address of a function-local static is distinct from any other object's, so it serves as
  // this class's id.
  static TClassId ClassId() {
    static const char id = 0;
    return &id;
  }
  // Delegating to TAsset::IsKindOf lets the base class id match as well.
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
};

class TAssetManagerTest : public testing::Test {
 protected:
  std::shared_ptr<FakeAsset> Make(const std::string& name) {
    auto asset = std::make_shared<FakeAsset>(name, &mJournal);
    // The returned pointer is the only strong reference; a caller that discards it leaves an
    // expired entry.
    mManager.Register(name.c_str(), asset);
    return asset;
  }

  TAssetManager mManager;
  std::vector<std::string> mJournal;
};

TEST_F(TAssetManagerTest, FindsLiveAssetsByNameWithoutKeepingThemAlive) {
  auto texture = Make("texture");
  EXPECT_EQ(mManager.Find("texture"), texture);
  // A use count of 1 shows that Find handed back a pointer without the manager owning another.
  EXPECT_EQ(texture.use_count(), 1) << "the manager holds no strong reference";

  texture.reset();
  EXPECT_EQ(mManager.Find("texture"), nullptr);
  EXPECT_EQ(mManager.Find("never registered"), nullptr);
}

TEST_F(TAssetManagerTest, RegisteringAgainReplacesTheEntry) {
  auto first = Make("sound");
  auto second = Make("sound");
  EXPECT_EQ(mManager.Find("sound"), second);
  EXPECT_EQ(mManager.GetCount(), 1);

  mManager.Remove("sound");
  EXPECT_EQ(mManager.Find("sound"), nullptr);
}

TEST_F(TAssetManagerTest, ReleaseAllSweepsExpiredAndLookedUpEntries) {
  auto kept = Make("kept");
  Make("dropped");  // its only owner is gone at once
  mManager.Find("looked up");
  EXPECT_EQ(mManager.GetCount(), 3) << "a lookup leaves an empty entry until the next sweep";

  mManager.ReleaseAll();
  EXPECT_EQ(mManager.GetCount(), 1);
  // Only "kept" is live and released; the dropped asset's entry and the empty lookup entry are
  // swept, leaving one entry.
  EXPECT_EQ(mJournal, std::vector<std::string>{"release kept"});
}

TEST_F(TAssetManagerTest, ReleaseAndRestoreReachEveryLiveAssetInNameOrder) {
  // Registered as b, c, a, yet the journal reads a, b, c, so the walk follows name order rather
  // than registration order.
  auto b = Make("b"), c = Make("c"), a = Make("a");
  Make("expired");
  mManager.ReleaseAll();
  mManager.RestoreAll();
  EXPECT_EQ(mJournal, (std::vector<std::string>{"release a", "release b", "release c", "restore a", "restore b",
                                                "restore c"}));
}

TEST_F(TAssetManagerTest, RestoreAllSkipsExpiredEntriesAndWithNoLiveAssetsDoesNothing) {
  Make("gone");
  mManager.RestoreAll();
  EXPECT_TRUE(mJournal.empty());
  EXPECT_EQ(mManager.GetCount(), 1) << "only ReleaseAll sweeps";
}

// A release may drop the last outside owner of an asset whose destructor takes
// its own entry out of the manager, while the manager is walking its entries.
TEST_F(TAssetManagerTest, AssetsDroppedDuringReleaseMayRemoveTheirEntries) {
  // Its destructor calls Remove on the manager while ReleaseAll is walking the entries; the walk
  // must still reach b afterwards.
  struct SelfRemoving : FakeAsset {
    SelfRemoving(TAssetManager* manager, std::vector<std::string>* journal)
        : FakeAsset("a", journal), mManager(manager) {}
    ~SelfRemoving() override { mManager->Remove("a"); }
    TAssetManager* mManager;
  };
  auto first = std::make_shared<SelfRemoving>(&mManager, &mJournal);
  mManager.Register("a", first);
  auto second = Make("b");
  // The hook resets the test's only owner, so the asset is destroyed from inside its own Release
  // call.
  first->OnRelease([&first] { first.reset(); });

  mManager.ReleaseAll();
  EXPECT_EQ(mJournal, (std::vector<std::string>{"release a", "release b"}));
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(mManager.GetCount(), 1);
  EXPECT_EQ(mManager.Find("b"), second);
}

// Each LetGoOfKept counts a frame shown; the manager holds the only strong
// reference to what it keeps.
TEST_F(TAssetManagerTest, KeptAssetsLiveAFewFramesFromTheLastTimeTheyWereKept) {
  // Only a weak pointer leaves the lambda, so the asset lives on only through the manager's keep.
  const auto keep = [this](const char* name) {
    std::shared_ptr<FakeAsset> asset = Make(name);
    mManager.KeepForAFewFrames(asset);
    return std::weak_ptr<FakeAsset>(asset);
  };
  std::weak_ptr<FakeAsset> picture = keep("picture");
  std::weak_ptr<FakeAsset> again = keep("again");
  ASSERT_FALSE(picture.expired()) << "kept with no other owner";
  EXPECT_EQ(mManager.Find("picture"), picture.lock());
  std::weak_ptr<FakeAsset> other = Make("other");
  EXPECT_TRUE(other.expired());

  // kKeptFrames - 1 frames pass, then "again" is kept anew; one more frame drops "picture" but not
  // "again", whose count restarted.
  for (int frame = 1; frame < TAssetManager::kKeptFrames; ++frame) mManager.LetGoOfKept();
  mManager.KeepForAFewFrames(again.lock());
  EXPECT_FALSE(picture.expired());
  mManager.LetGoOfKept();
  EXPECT_TRUE(picture.expired());
  EXPECT_EQ(mManager.Find("picture"), nullptr);
  EXPECT_FALSE(again.expired()) << "counted anew when kept again";

  // LetGoOfAllKept drops every keep at once; the last LetGoOfKept, with nothing kept, must do
  // nothing.
  mManager.LetGoOfAllKept();
  EXPECT_TRUE(again.expired());
  mManager.LetGoOfKept();
}

TEST_F(TAssetManagerTest, FoundAssetsAreCastOnlyToTheirOwnKind) {
  auto fake = Make("fake");
  auto other = std::make_shared<OtherAsset>();
  mManager.Register("other", other);

  // FindAs gives the asset only when it is of the asked kind; an asset of another kind gives null,
  // as does an unknown name.
  EXPECT_EQ(mManager.FindAs<OtherAsset>("other"), other);
  EXPECT_EQ(mManager.FindAs<OtherAsset>("fake"), nullptr);
  EXPECT_EQ(mManager.FindAs<FakeAsset>("other"), nullptr);
  EXPECT_EQ(mManager.FindAs<OtherAsset>("missing"), nullptr);
}

TEST(TAsset, KindTestsAcceptTheOwnAndTheBaseClass) {
  OtherAsset other;
  EXPECT_TRUE(other.IsKindOf(TAsset::ClassId()));
  EXPECT_TRUE(other.IsKindOf(OtherAsset::ClassId()));
  EXPECT_FALSE(std::make_shared<TAsset>()->IsKindOf(OtherAsset::ClassId()));
}

TEST(TAsset, HandsOutSharedPointersToItself) {
  auto asset = std::make_shared<OtherAsset>();
  std::shared_ptr<TAsset> self = asset->shared_from_this();
  EXPECT_EQ(self, asset);
  // shared_from_this shares the existing control block, so the count rises to 2 rather than a
  // second owner group starting.
  EXPECT_EQ(asset.use_count(), 2);
}

}  // namespace
