/*
 * Finds or opens Ogg Vorbis sounds through the asset manager and plays them as streams, keeping
 * each playing instance under a handle in its TSoundData. Open caches sounds by file, memory flag
 * and group, remembers files that failed to open, and can put decoding off; Get, Play, MakeStream
 * and QueueNext call FinishDecoding before use, and DecodeNextWaiting works through
 * GetDecodedLater's queue one sound per call. Each handle's entry holds a weak reference to its
 * stream, an optional callback and an optional next sound. Stopping goes through StopInstance,
 * which cuts the entry off, stops any sound queued after it, then tells the callback.
 */
#include "media/sound/TSound.h"

#include <algorithm>
#include <deque>
#include <set>
#include <string>

#include "media/sound/TMemSpooler.h"
#include "media/sound/TSoundManager.h"
#include "media/sound/TSoundStream.h"
#include "platform/TPlatform.h"
#include "platform/asset/TAssetManager.h"
#include "platform/file/TFile.h"
#include "platform/text/Log.h"

// ---- TSoundCallBack.

TSoundCallBack::~TSoundCallBack() {
  // A callback destroyed while still registered drops itself from each sound's data, so no later
  // stop calls it.
  for (const auto& [sound, handle] : mRegistrations) sound->Data().ForgetCallback(handle, this);
}

void TSoundCallBack::Register(TSound* sound, int32_t handle) { mRegistrations.emplace_back(sound, handle); }

void TSoundCallBack::Unregister(const TSound* sound, int32_t handle) {
  // Removes one matching pair; a pair that is not registered is ignored.
  auto found = std::find(mRegistrations.begin(), mRegistrations.end(),
                         std::pair<TSound*, int32_t>(const_cast<TSound*>(sound), handle));
  if (found != mRegistrations.end()) mRegistrations.erase(found);
}

// ---- TSound.

namespace {

TSoundManager* ManagerOrLog() {
  TPlatform* platform = TPlatform::Instance();
  TSoundManager* manager = platform ? platform->GetSoundManager() : nullptr;
  if (!manager) LogPrintf("No Sound Manager");
  return manager;
}

// The files that were found but refused: no Ogg Vorbis sound, or none that
// can be played. Asked for again (every screen asks for its buttons' sounds),
// they are refused at once, without a second log line.
std::set<std::string>& RefusedFiles() {
  static std::set<std::string> refused;
  return refused;
}

// The sounds opened by GetDecodedLater that wait for their decoding, the
// first opened first; a sound let go of meanwhile is passed over.
std::deque<std::weak_ptr<TSound>>& WaitingSounds() {
  static std::deque<std::weak_ptr<TSound>> waiting;
  return waiting;
}

}  // namespace

TClassId TSound::ClassId() {
  // The address of a static char is unique to this type, so it serves as the class id.
  static const char id = 0;
  return &id;
}

bool TSound::IsKindOf(TClassId id) const { return id == ClassId() || TAsset::IsKindOf(id); }

TSound::TSound(TString name, int32_t group) : mData(*this, std::move(name), group) {}

TSound::~TSound() = default;

std::shared_ptr<TSound> TSound::Get(const TString& name, bool inMemory, int32_t defaultGroup) {
  std::shared_ptr<TSound> sound = Open(name, inMemory, defaultGroup, false);
  // A later Get of a sound opened by GetDecodedLater returns the cached sound and finishes its
  // decoding at once.
  if (sound) sound->mData.FinishDecoding();
  return sound;
}

std::shared_ptr<TSound> TSound::GetDecodedLater(const TString& name, int32_t defaultGroup) {
  std::shared_ptr<TSound> sound = Open(name, true, defaultGroup, true);
  // A cached sound still waiting may be queued twice; once it is decoded, DecodeNextWaiting passes
  // over its second entry.
  if (sound && sound->mData.IsDecodeWaiting()) WaitingSounds().push_back(sound);
  return sound;
}

bool TSound::DecodeNextWaiting() {
  auto& waiting = WaitingSounds();
  while (!waiting.empty()) {
    // Released and already decoded sounds are skipped without counting as the one decoded.
    std::shared_ptr<TSound> sound = waiting.front().lock();
    waiting.pop_front();
    if (!sound || !sound->mData.IsDecodeWaiting()) continue;
    sound->mData.FinishDecoding();
    return true;
  }
  return false;
}

std::shared_ptr<TSound> TSound::Open(const TString& name, bool inMemory, int32_t defaultGroup, bool decodeLater) {
  if (name.IsEmpty()) return nullptr;
  TString fileName = name;
  int32_t group = defaultGroup;
  // Options may follow a '?', and only group= is read, e.g. "hit.ogg?group=3" opens hit.ogg in
  // group 3.
  const int question = name.FindChar('?');
  if (question >= 0) {
    const int option = name.Find("group=", TFindFlags::None, question);
    if (option >= 0) group = name.Mid(option + 6).ToInt();
    fileName = name.Mid(0, question);
  }
  // The same file in another group or memory mode gets its own key, e.g. "hit.ogg;1;3", and so its
  // own sound.
  const TString key = TString::Format("%s;%d;%d", fileName.CStr(), inMemory ? 1 : 0, group);
  TPlatform* platform = TPlatform::Instance();
  TAssetManager* assets = platform ? platform->GetAssetManager() : nullptr;
  if (assets)
    if (std::shared_ptr<TSound> cached = assets->FindAs<TSound>(key)) return cached;

  if (RefusedFiles().contains(fileName.CStr())) return nullptr;
  auto sound = std::make_shared<TSound>(fileName, group);
  if (assets) assets->Register(key, sound);
  // A name without ".ogg" in any case returns null without being recorded as refused.
  if (fileName.Find(".ogg", TFindFlags::IgnoreCase) < 0) return nullptr;
  std::unique_ptr<TFile> file(FileOpen(fileName, kFileReadBinary));
  if (!file) {
    // A missing file is logged on every request and never recorded as refused.
    LogPrintf("OGG file not found: %s", fileName.CStr());
    return nullptr;
  }
  if (!sound->mData.Open(std::move(file), inMemory, decodeLater)) {
    RefusedFiles().insert(fileName.CStr());
    return nullptr;
  }
  return sound;
}

std::shared_ptr<TSound> TSound::Self() { return std::static_pointer_cast<TSound>(shared_from_this()); }

// The aliasing constructor points at mData but shares ownership of the whole sound, so a stream
// holding the notifier keeps the sound alive.
std::shared_ptr<TStreamNotify> TSound::Notifier() { return std::shared_ptr<TStreamNotify>(Self(), &mData); }

std::shared_ptr<TSoundStream> TSound::MakeStream(TSoundManager& manager, bool loop) {
  mData.FinishDecoding();
  return TSoundStream::Make(manager, std::make_unique<TMemSpooler>(mData), loop, mData.Group(), Notifier());
}

int32_t TSound::Play(bool loop) {
  TSoundManager* manager = ManagerOrLog();
  if (!manager) return -1;
  mData.FinishDecoding();
  if (!mData.IsOpen()) {
    LogPrintf("Play of uninitialized sound");
    return -1;
  }
  // The entry must exist before Create; if Create fails it is erased and -1 returned without
  // calling TakeHandle.
  const int32_t handle = mData.PeekHandle();
  std::shared_ptr<TSoundStream> stream = MakeStream(*manager, loop);
  mData.Handles()[handle] = TSoundData::Entry{.streamRef = stream, .stream = stream.get()};
  if (!stream->Create(mData.Rate(), mData.Channels(), 16, kBufferSeconds)) {
    mData.Handles().erase(handle);
    return -1;
  }
  // Passes true only for a sound that does not loop and is shorter than the stream's buffer.
  stream->Start(!loop && mData.Length() < stream->GetBufferSeconds());
  return mData.TakeHandle();
}

// As long as an instance's stream reads first, so that the kept opening
// holds the very bytes the stream would have decoded.
void TSound::DecodeOpening() {
  TSoundManager* manager = ManagerOrLog();
  if (!manager) return;
  mData.FinishDecoding();
  // Holds the manager's lock, under which instances read the shared decoder on the sound thread.
  TSoundManager::Guard guard(*manager);
  // The size comes from the same rate, channels, 16 bits and buffer seconds that Play passes to
  // Create.
  mData.DecodeOpening(TSoundStream::FirstHalfBytes(mData.Rate(), mData.Channels(), 16, kBufferSeconds));
}

bool TSound::Stop(int32_t handle) {
  TSoundManager* manager = ManagerOrLog();
  if (!manager) return false;
  // Keeps the sound alive while callbacks run, since one may drop every other reference.
  std::shared_ptr<TSound> keep = Self();
  if (handle != -1) return StopInstance(*manager, handle);
  // Instances that callbacks start meanwhile play on.
  std::vector<int32_t> playing;
  // Handles are copied first, because stopping erases entries while callbacks may add new ones.
  for (const auto& [playingHandle, entry] : mData.Handles()) playing.push_back(playingHandle);
  for (int32_t playingHandle : playing) StopInstance(*manager, playingHandle);
  return !playing.empty();
}

// The entry stays in the map, cut off from its stream, until its callback is
// told: a callback deleted meanwhile (by another callback, say) takes itself
// off the entry and is not called. Every callback told may play, stop and
// delete as it likes.
bool TSound::StopInstance(TSoundManager& manager, int32_t handle) {
  auto found = mData.Handles().find(handle);
  if (found == mData.Handles().end()) return false;
  // Locked before the entry is cut off, so the stream stays alive through Stop.
  std::shared_ptr<TSoundStream> stream = found->second.streamRef.lock();
  const std::shared_ptr<TSound> next = found->second.next;
  const int32_t nextHandle = found->second.nextHandle;
  found->second.streamRef.reset();
  found->second.stream = nullptr;
  // A stream that has moved on to another sound's queued source reports another notifier and is
  // left playing for it.
  if (stream && manager.IsPlaying(stream.get()) && stream->GetNotifier() == &mData) stream->Stop(false);
  stream.reset();
  // next and nextHandle were copied out earlier because TellStopped erases the entry.
  StopNext(next, nextHandle);
  TellStopped(handle);
  return true;
}

// A sound queued after itself has a second entry on the same stream: it goes
// too. Another sound queued after this one is stopped with it.
void TSound::StopNext(const std::shared_ptr<TSound>& next, int32_t nextHandle) {
  if (!next) return;
  if (next.get() == this) {
    // A sound queued after itself has its second entry in this same map on the same stream, so it
    // is erased here instead of going through Stop again.
    mData.Handles().erase(nextHandle);
  } else {
    next->Stop(nextHandle);
  }
}

void TSound::TellStopped(int32_t handle) {
  auto found = mData.Handles().find(handle);
  if (found == mData.Handles().end()) return;
  TSoundCallBack* callback = found->second.callback;
  // Erased before OnEnd, so the callback may play, stop or delete freely; Unregister first keeps
  // its destructor from reaching this entry.
  mData.Handles().erase(found);
  if (!callback) return;
  callback->Unregister(this, handle);
  callback->OnEnd(Self(), handle, nullptr, -1);
}

void TSound::SetCallback(int32_t handle, TSoundData::Entry& entry, TSoundCallBack* callback) {
  // Moves the registration, so each callback's list names exactly the entries that point at it.
  if (entry.callback == callback) return;
  if (entry.callback) entry.callback->Unregister(this, handle);
  entry.callback = callback;
  if (callback) callback->Register(this, handle);
}

int32_t TSound::EndAtNextPass(TSoundManager& manager, TSoundCallBack* callback, const std::shared_ptr<TSound>& next,
                              int32_t nextHandle) {
  // Used when no live stream can carry the callback or next sound: a fresh non-looping stream
  // holds them, is stopped with Stop(true), and its new handle is returned.
  const int32_t handle = mData.TakeHandle();
  std::shared_ptr<TSoundStream> stream = MakeStream(manager, false);
  TSoundData::Entry& entry = mData.Handles()[handle];
  entry = TSoundData::Entry{.streamRef = stream, .stream = stream.get(), .next = next, .nextHandle = nextHandle};
  SetCallback(handle, entry, callback);
  stream->Stop(true);
  return handle;
}

void TSound::QueueNext(int32_t handle, TSoundCallBack* callback, const std::shared_ptr<TSound>& next) {
  TSoundManager* manager = ManagerOrLog();
  if (!manager || handle < 0) return;
  std::shared_ptr<TSound> keep = Self();
  auto& handles = mData.Handles();
  auto found = handles.find(handle);
  std::shared_ptr<TSoundStream> stream = found == handles.end() ? nullptr : found->second.streamRef.lock();
  if (!next) {
    // With no next sound and no live instance, a callback still gets an end, through a new
    // instance from EndAtNextPass.
    if (found == handles.end() || (callback && !stream)) {
      if (callback) EndAtNextPass(*manager, callback, nullptr, -1);
      return;
    }
    // Clearing the callback also drops any sound queued after this handle.
    if (!callback) found->second.next.reset();
    SetCallback(handle, found->second, callback);
    return;
  }
  next->mData.FinishDecoding();
  // The next sound plays on the same stream, under its own handle whose entry shares that stream.
  if (stream && stream->QueueSource(next->Notifier(), std::make_unique<TMemSpooler>(next->mData))) {
    const int32_t nextHandle = next->mData.TakeHandle();
    next->mData.Handles()[nextHandle] = TSoundData::Entry{.streamRef = stream, .stream = stream.get()};
    // Looked up again because inserting into next's map may invalidate `found` when next is this
    // same sound.
    TSoundData::Entry& entry = handles.find(handle)->second;
    entry.next = next;
    entry.nextHandle = nextHandle;
    if (callback) SetCallback(handle, entry, callback);
    return;
  }
  // If no live stream takes the queue, the next sound plays on its own at once and its handle is
  // stored, so stopping this entry stops it too.
  const int32_t fresh = EndAtNextPass(*manager, callback, next, -1);
  mData.Handles()[fresh].nextHandle = next->Play(false);
}
