#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/asset/TAsset.h"
#include "platform/text/TString.h"

// The registry of live assets by name. It holds weak references only, so it
// never keeps an asset alive; entries of destroyed assets expire and are swept
// out by the next ReleaseAll. The one exception is what it is asked to keep
// until the next frame is shown: a screen that closes lets go of its
// pictures before the screen after it asks for them, and those it shows too
// (a backdrop they share) are then found instead of loaded again. Main
// thread only.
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

  // Holds the asset until LetGoOfKept.
  void KeepUntilNextFrame(std::shared_ptr<TAsset> asset);
  // Lets go of every asset kept; once a frame is shown, and before the
  // display goes.
  void LetGoOfKept();

 private:
  using Entries = std::map<TString, std::weak_ptr<TAsset>>;

  Entries mEntries;
  std::vector<std::shared_ptr<TAsset>> mKept;
};
