#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/asset/TAsset.h"
#include "platform/text/TString.h"

// The registry of live assets by name. It holds weak references only, so it
// never keeps an asset alive; entries of destroyed assets expire and are swept
// out by the next ReleaseAll. The one exception is what it is asked to keep
// for a few frames: a screen that closes lets go of its pictures before the
// screens after it ask for them (through a fade, a dialog, another screen),
// and those they show too (a backdrop they share) are then found instead of
// loaded again. Main thread only.
class TAssetManager {
 public:
  virtual ~TAssetManager();

  // Stores a weak reference under the name, replacing an older entry.
  void Register(const TString& name, const std::shared_ptr<TAsset>& asset);
  // The live asset registered under the name, or empty. A name looked up for
  // the first time leaves an empty entry, dropped by the next ReleaseAll.
  std::shared_ptr<TAsset> Find(const TString& name);
  // The same, as the asset kind asked for; empty when the asset is of another kind.
  template <class TKind>
  std::shared_ptr<TKind> FindAs(const TString& name) {
    return std::dynamic_pointer_cast<TKind>(Find(name));
  }
  void Remove(const TString& name);
  // Entries, expired ones included.
  int GetCount() const;

  // Releases every live asset in name order and drops the expired entries.
  void ReleaseAll();
  // Restores every live asset in name order.
  void RestoreAll();

  // The live assets in name order, held by the caller.
  std::vector<std::shared_ptr<TAsset>> LiveAssets();

  // Frames shown that an asset kept lasts, counted from the last time it
  // was kept.
  static constexpr int kKeptFrames = 8;
  // Holds the asset until kKeptFrames frames have been shown, counted anew
  // when it is kept again.
  void KeepForAFewFrames(std::shared_ptr<TAsset> asset);
  // Once a frame is shown: lets go of the assets kept for their frames.
  void LetGoOfKept();
  // Lets go of every asset kept; before the display goes.
  void LetGoOfAllKept();

 private:
  using Entries = std::map<TString, std::weak_ptr<TAsset>>;

  struct Kept {
    std::shared_ptr<TAsset> asset;
    int framesLeft;
  };

  Entries mEntries;
  std::vector<Kept> mKept;
};
