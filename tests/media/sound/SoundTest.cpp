/*
 * Plays Ogg fixtures through the sound layer and checks what comes out. Each fixture is encoded in
 * the process, written as an asset into a test file tree and indexed. It is then loaded through
 * TSound::Get or GetDecodedLater and played on the rig's manager, whose captured samples are
 * compared with a reference decode. Tests cover the cache, when decoding happens, failed loads and
 * their log lines, handles, stops, end callbacks, queued follow-ups, and TMemSpooler or OggDecoder
 * reads of any size. The fixture cache and the process's decode-later queue both outlive a single
 * test, so tests that count on the queue drain it first.
 */
#include "media/sound/TSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>

#include "media/sound/OggDecoder.h"
#include "media/sound/TMemSpooler.h"
#include "media/sound/TSoundStream.h"
#include "platform/asset/TAssetManager.h"
#include "platform/file/FileIndex.h"
#include "platform/text/Log.h"
#include "tests/support/OggFixture.h"
#include "tests/support/SoundRig.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFileLayer.h"

namespace {

// The fixtures, encoded once.
const std::string& Fixture(const std::string& kind) {
  // Holds each kind's bytes for the life of the process, so a kind is encoded once. References
  // into a std::map stay valid as later kinds are added, which lets callers keep the returned
  // reference.
  static std::map<std::string, std::string> made;
  auto found = made.find(kind);
  // An unknown kind matches no branch below and is stored and returned as an empty string.
  if (found != made.end()) return found->second;
  std::string bytes;
  // The first three arguments are channels, rate and seconds, as the mono1 checks on Channels,
  // Rate and Length bear out.
  if (kind == "mono1") bytes = EncodeOgg(1, 22050, 1.0, 1);
  // "two" and "twoplus" sit just either side of the two-second limit that decides whether an
  // in-memory sound is decoded at once.
  if (kind == "two") bytes = EncodeOgg(2, 44100, 2.0, 2);
  if (kind == "twoplus") bytes = EncodeOgg(2, 44100, 2.01, 3);
  if (kind == "five") bytes = EncodeOgg(2, 44100, 5.0, 4);
  if (kind == "piece") bytes = EncodeOgg(2, 44100, 2.5, 5);
  if (kind == "briefmono") bytes = EncodeOgg(1, 22050, 0.6, 7);
  if (kind == "briefstereo") bytes = EncodeOgg(2, 44100, 0.6, 8);
  // A three-channel stream, which the loading tests expect to be refused.
  if (kind == "three") bytes = EncodeOgg(3, 22050, 0.5, 6);
  // Keeps the first 60% of the "five" bytes, so the stream stops partway through. For example, a
  // 100000-byte "five" gives a 60000-byte "cut".
  if (kind == "cut") bytes = Fixture("five").substr(0, Fixture("five").size() * 6 / 10);
  // A fixed seed makes the 20000 bytes the same on every run; they are not an Ogg stream.
  if (kind == "random") {
    std::mt19937 noise(9);
    for (int i = 0; i < 20000; ++i) bytes.push_back(char(noise()));
  }
  // The assignment stores the bytes and returns a reference to the stored copy, not to the local.
  return made[kind] = bytes;
}

// Records what a callback hears.
struct Heard {
  // The raw pointers are compared only for identity; the record does not keep the sounds alive.
  TSound* sound;
  int32_t handle;
  TSound* next;
  int32_t nextHandle;
  // The captured sample count when OnEnd ran, or 0 without a captured vector. It shows whether the
  // notice came after all samples were heard.
  size_t samplesPlayed;
};

class RecordingCallBack : public TSoundCallBack {
 public:
  // The captured vector is optional; without one, samplesPlayed is recorded as 0.
  explicit RecordingCallBack(const std::vector<int16_t>* captured = nullptr) : mCaptured(captured) {}
  void OnEnd(const std::shared_ptr<TSound>& sound, int32_t handle, const std::shared_ptr<TSound>& next,
             int32_t nextHandle) override {
    heard.push_back({sound.get(), handle, next.get(), nextHandle, mCaptured ? mCaptured->size() : 0});
  }
  std::vector<Heard> heard;

 private:
  // Not owned. When given, the vector must outlive every OnEnd call.
  const std::vector<int16_t>* mCaptured;
};

// Sounds from files in a test tree, played on the rig's manager.
class SoundTest : public testing::Test {
 protected:
  // The constructor body runs after all members exist, so the asset manager is already built. rig
  // is declared last, so it is destroyed before assets.
  SoundTest() { rig.platform.assetManager = &assets; }
  void SetUp() override {
    // The log folder is set before the manager starts so that Logged and LoggedTimes read this
    // test's own log.
    SetLogFolder(mLogs.Path().c_str());
    ASSERT_TRUE(rig.manager->Init());
  }

  // Each call rewrites the asset and rebuilds the index before asking. Options are appended to the
  // name, so "?group=3" asks for "sounds/mono1.ogg?group=3".
  std::shared_ptr<TSound> Load(const std::string& kind, bool inMemory, const std::string& options = "") {
    const std::string name = "sounds/" + kind + ".ogg";
    files.WriteAsset(name, Fixture(kind));
    BuildFileIndex();
    return TSound::Get((name + options).c_str(), inMemory, 0);
  }

  std::shared_ptr<TSound> LoadDecodedLater(const std::string& kind) {
    const std::string name = "sounds/" + kind + ".ogg";
    files.WriteAsset(name, Fixture(kind));
    BuildFileIndex();
    // Same asset setup as Load, but the sound is opened to be decoded later.
    return TSound::GetDecodedLater(name.c_str(), 0);
  }

  // No sound of an earlier test waits in the process's queue.
  static void DecodeEveryWaitingSound() {
    // Stops at the first call that reports nothing left to decode.
    while (TSound::DecodeNextWaiting()) {
    }
  }

  bool Logged(const std::string& text) const { return LoggedTimes(text) > 0; }
  // Rereads the whole log on every call. Searching again from at + 1 counts overlapping matches:
  // "aa" in "aaa" counts 2.
  size_t LoggedTimes(const std::string& text) const {
    const std::string log = ReadWholeFile(GetLogPath().CStr());
    size_t times = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++times;
    return times;
  }

  // The declaration order fixes construction order, so the log folder exists first and the rig is
  // built last.
  TempFolder mLogs;
  TestFileLayer files;
  TAssetManager assets;
  SoundRig rig;
};

// ---- Loading.

TEST_F(SoundTest, TheCacheKeepsOneSoundPerNameModeAndGroup) {
  std::shared_ptr<TSound> memory = Load("mono1", true);
  ASSERT_TRUE(memory);
  // The same name and mode give back the very same shared object.
  EXPECT_EQ(Load("mono1", true), memory);
  std::shared_ptr<TSound> streamed = Load("mono1", false);
  // The group is part of the cache key, so a different group makes a different sound, as does a
  // different mode.
  std::shared_ptr<TSound> grouped = Load("mono1", true, "?group=3");
  EXPECT_NE(streamed, memory);
  EXPECT_NE(grouped, memory);
  EXPECT_EQ(grouped->Data().Group(), 3);
  EXPECT_EQ(memory->Data().Group(), 0);
  // The asset manager holds the in-memory group-3 load under the name followed by ";1;3".
  EXPECT_TRUE(assets.Find("sounds/mono1.ogg;1;3"));
}

TEST_F(SoundTest, SoundsUpToTwoSecondsInMemoryAreDecodedAtOnceLongerOnesWhilePlaying) {
  struct Case {
    const char* kind;
    bool inMemory;
    bool decodedAtOnce;
  };
  // The streamed one-second mono clip keeps a decoder even though it is short: decoding at once
  // only applies in memory.
  for (const Case& c : {Case{"two", true, true}, Case{"twoplus", true, false}, Case{"mono1", false, false}}) {
    SCOPED_TRACE(c.kind);
    std::shared_ptr<TSound> sound = Load(c.kind, c.inMemory);
    ASSERT_TRUE(sound);
    // A null decoder is how a sound decoded at once shows itself.
    EXPECT_EQ(sound->Data().Decoder() == nullptr, c.decodedAtOnce);
    if (c.decodedAtOnce) {
      // The PCM size is the reference sample count times 2 bytes per int16. A 2 s stereo clip at
      // 44100 Hz gives about 176400 samples, about 352800 bytes.
      EXPECT_EQ(size_t(sound->Data().PcmBytes()), DecodeOgg(Fixture(c.kind)).size() * 2);
    }
  }
  std::shared_ptr<TSound> mono = Load("mono1", true);
  EXPECT_EQ(mono->Data().Channels(), 1);
  EXPECT_EQ(mono->Data().Rate(), 22050);
  // The length is checked to within a millisecond.
  EXPECT_NEAR(mono->Data().Length(), 1.0, 0.001);
}

// Opened to be decoded later, a short sound keeps its decoder until its
// turn in the queue comes; decoded then, it holds what Get decodes at once.
TEST_F(SoundTest, ASoundDecodedLaterWaitsInTurnAndThenHoldsWhatGetDecodes) {
  // Drains the queue first, so only the sounds below wait in it, in the order they are loaded.
  DecodeEveryWaitingSound();
  std::shared_ptr<TSound> first = LoadDecodedLater("briefmono");
  std::shared_ptr<TSound> second = LoadDecodedLater("two");
  // At 2.01 s this sound is over the limit, so it never joins the queue.
  std::shared_ptr<TSound> streamed = LoadDecodedLater("twoplus");
  ASSERT_TRUE(first && second && streamed);
  EXPECT_TRUE(first->Data().IsDecodeWaiting());
  EXPECT_NE(first->Data().Decoder(), nullptr);
  // Channels are already known while waiting, but no PCM has been decoded yet.
  EXPECT_EQ(first->Data().PcmBytes(), 0);
  EXPECT_EQ(first->Data().Channels(), 1);
  EXPECT_FALSE(streamed->Data().IsDecodeWaiting()) << "a longer sound is decoded while it plays, as ever";

  // The queue is first in, first out: the first call decodes the first sound loaded.
  EXPECT_TRUE(TSound::DecodeNextWaiting());
  EXPECT_FALSE(first->Data().IsDecodeWaiting());
  EXPECT_EQ(first->Data().Decoder(), nullptr);
  EXPECT_EQ(size_t(first->Data().PcmBytes()), DecodeOgg(Fixture("briefmono")).size() * 2);
  EXPECT_TRUE(second->Data().IsDecodeWaiting());
  EXPECT_TRUE(TSound::DecodeNextWaiting());
  EXPECT_EQ(size_t(second->Data().PcmBytes()), DecodeOgg(Fixture("two")).size() * 2);
  // Returns false once nothing is waiting.
  EXPECT_FALSE(TSound::DecodeNextWaiting());
}

// Whoever needs the samples before the sound's turn gets them decoded: a
// play, or a queueing after another sound; a sound let go of before its
// turn is passed over.
TEST_F(SoundTest, ASoundWaitingToBeDecodedIsDecodedWhenFirstPlayed) {
  DecodeEveryWaitingSound();
  std::shared_ptr<TSound> played = LoadDecodedLater("two");
  std::shared_ptr<TSound> queued = LoadDecodedLater("briefstereo");
  std::shared_ptr<TSound> dropped = LoadDecodedLater("briefmono");
  ASSERT_TRUE(played && queued && dropped);
  dropped.reset();

  // Play's handle is passed straight to QueueNext. Both sounds must be decoded by the time these
  // calls return.
  played->QueueNext(played->Play(false), nullptr, queued);
  EXPECT_FALSE(played->Data().IsDecodeWaiting());
  EXPECT_FALSE(queued->Data().IsDecodeWaiting());
  // Long enough for 2 s plus 0.6 s of sound.
  rig.Run(4000);
  const std::vector<int16_t> expected = Joined({DecodeOgg(Fixture("two")), DecodeOgg(Fixture("briefstereo"))});
  // A result equal to the expected length means the capture matches the reference over all of it.
  EXPECT_EQ(FirstDifference(rig.captured, expected), expected.size());
  EXPECT_FALSE(TSound::DecodeNextWaiting()) << "the dropped one is passed over";
}

TEST_F(SoundTest, GetDecodesASoundThatWaitsToBeDecoded) {
  DecodeEveryWaitingSound();
  std::shared_ptr<TSound> waiting = LoadDecodedLater("briefmono");
  ASSERT_TRUE(waiting && waiting->Data().IsDecodeWaiting());
  // Asking for the same name in memory returns the waiting object itself and decodes it there and
  // then, which takes it out of the queue.
  EXPECT_EQ(TSound::Get("sounds/briefmono.ogg", true, 0), waiting);
  EXPECT_FALSE(waiting->Data().IsDecodeWaiting());
  EXPECT_EQ(size_t(waiting->Data().PcmBytes()), DecodeOgg(Fixture("briefmono")).size() * 2);
  EXPECT_FALSE(TSound::DecodeNextWaiting());
}

TEST_F(SoundTest, ANameWithoutOggAMissingFileOrBytesThatAreNoSoundGiveAnEmptySound) {
  // The bytes are valid Ogg, so only the ".wav" name can be the reason for refusal.
  files.WriteAsset("sounds/tone.wav", Fixture("mono1"));
  BuildFileIndex();
  EXPECT_FALSE(TSound::Get("sounds/tone.wav", true, 0));
  EXPECT_FALSE(TSound::Get("", true, 0));
  EXPECT_FALSE(TSound::Get("sounds/none.ogg", true, 0));
  EXPECT_TRUE(Logged("OGG file not found: sounds/none.ogg"));
  for (bool inMemory : {true, false}) {
    EXPECT_FALSE(Load("random", inMemory));
    // Both modes refuse noise and three channels alike.
    EXPECT_FALSE(Load("three", inMemory)) << "three channels";
  }
  EXPECT_TRUE(Logged("OGG file could not be opened"));
}

// Every screen asks for its buttons' sounds again: a file that is no sound
// would fill the log with the same line.
TEST_F(SoundTest, AFileThatIsNoSoundIsNamedOnceHoweverOftenItIsAskedFor) {
  struct Case {
    const char* kind;
    const char* file;
    const char* line;
  };
  const Case cases[] = {
      {"random", "sounds/damaged.ogg", "OGG file could not be opened: sounds/damaged.ogg"},
      {"three", "sounds/surround.ogg", "OGG file sounds/surround.ogg has 3 channels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    files.WriteAsset(c.file, Fixture(c.kind));
    BuildFileIndex();
    // Three asks in both modes make six requests per file.
    for (int ask = 0; ask < 3; ++ask) {
      for (bool inMemory : {true, false}) EXPECT_FALSE(TSound::Get(c.file, inMemory, 0));
    }
    // Expects exactly one log line for a bad file, whichever mode asked first.
    EXPECT_EQ(LoggedTimes(c.line), 1u);
  }
}

// ---- Playing.

TEST_F(SoundTest, APlayIsHeardAsTheLibraryDecodesIt) {
  std::shared_ptr<TSound> stereo = Load("five", false);
  std::shared_ptr<TSound> mono = Load("mono1", true);
  ASSERT_TRUE(stereo && mono);
  // The first play of a sound gets handle 0.
  ASSERT_EQ(stereo->Play(false), 0);
  rig.Run(6000);
  const std::vector<int16_t> decoded = DecodeOgg(Fixture("five"));
  // A stereo 44100 Hz stream is compared with the reference decode directly.
  EXPECT_EQ(FirstDifference(rig.captured, decoded), decoded.size());

  rig.captured.clear();
  ASSERT_EQ(mono->Play(false), 0);
  rig.Run(2000);
  // Mono 22050 Hz is compared after AsMixed converts the reference, since the capture is what the
  // mixer produces.
  const std::vector<int16_t> mixed = AsMixed(DecodeOgg(Fixture("mono1")), 1, 22050);
  EXPECT_EQ(FirstDifference(rig.captured, mixed), mixed.size());
}

TEST_F(SoundTest, ACutFilePlaysToWhereItEnds) {
  std::shared_ptr<TSound> cut = Load("cut", false);
  ASSERT_TRUE(cut);
  RecordingCallBack callback;
  cut->QueueNext(cut->Play(false), &callback, nullptr);
  rig.Run(6000);
  const std::vector<int16_t> decoded = DecodeOgg(Fixture("cut"));
  // Makes sure the cut still decodes to more than a second of samples, so the comparison below
  // checks real content.
  ASSERT_GT(decoded.size(), size_t(SoundRig::kSamplesPerSecond));
  EXPECT_EQ(FirstDifference(rig.captured, decoded), decoded.size());
  // A stream that stops early still ends once, with one notice.
  EXPECT_EQ(callback.heard.size(), 1u);
}

TEST_F(SoundTest, PlaysGetConsecutiveHandlesAndStopAllWithoutInstancesIsFalse) {
  std::shared_ptr<TSound> sound = Load("mono1", true);
  // Stop(-1) stops every instance, and returns false when there are none.
  EXPECT_FALSE(sound->Stop(-1));
  EXPECT_EQ(sound->Play(false), 0);
  // Handles count up from 0 whatever the loop flag.
  EXPECT_EQ(sound->Play(true), 1);
  EXPECT_EQ(sound->Data().Handles().size(), 2u);
  // An unknown handle returns false and leaves both instances playing.
  EXPECT_FALSE(sound->Stop(7));
  EXPECT_TRUE(sound->Stop(-1));
  EXPECT_TRUE(sound->Data().Handles().empty());
  EXPECT_EQ(rig.manager->GetPlayingCount(), 0u);
}

TEST_F(SoundTest, WithoutASoundManagerOrDataNothingPlays) {
  std::shared_ptr<TSound> sound = Load("mono1", true);
  // Built directly rather than through Get, so it has no decoded data.
  auto bare = std::make_shared<TSound>("sounds/bare.ogg", 0);
  EXPECT_EQ(bare->Play(false), -1);
  EXPECT_TRUE(Logged("Play of uninitialized sound"));
  // Playing is expected to fail once the manager is deleted, even for a sound that loaded fine.
  rig.DeleteManager();
  EXPECT_EQ(sound->Play(false), -1);
  EXPECT_FALSE(sound->Stop(-1));
  EXPECT_TRUE(Logged("No Sound Manager"));
}

TEST_F(SoundTest, APlayWhoseStreamCannotBeMadeLeavesNoEntry) {
  std::shared_ptr<TSound> sound = Load("mono1", true);
  // Makes the device refuse to create the stream for the next play.
  rig.device->ForceCreateResult(sys::AudioResult::Refused);
  EXPECT_EQ(sound->Play(false), -1);
  EXPECT_TRUE(sound->Data().Handles().empty());
  // Handle 0 comes back, so the refused play left no entry and used up no handle.
  EXPECT_EQ(sound->Play(false), 0) << "the failed play took no handle";
}

// ---- Ends, stops and callbacks.

TEST_F(SoundTest, AStoppedInstanceTellsItsCallbackOnce) {
  std::shared_ptr<TSound> sound = Load("five", false);
  RecordingCallBack callback;
  const int32_t handle = sound->Play(false);
  sound->QueueNext(handle, &callback, nullptr);
  // Runs briefly so the streamed five-second sound is still mid-play when stopped.
  rig.Run(100);
  EXPECT_TRUE(sound->Stop(handle));
  ASSERT_EQ(callback.heard.size(), 1u);
  EXPECT_EQ(callback.heard[0].handle, handle);
  EXPECT_EQ(callback.heard[0].next, nullptr);
  // A stop reports no next sound and -1 for its handle.
  EXPECT_EQ(callback.heard[0].nextHandle, -1);
  // Runs past the sound's natural end to check that no second notice comes.
  rig.Run(3000);
  EXPECT_EQ(callback.heard.size(), 1u);
}

TEST_F(SoundTest, ASoundDroppedWhilePlayingPlaysOutAndNotifies) {
  std::shared_ptr<TSound> sound = Load("twoplus", true);
  // Keeps a raw pointer only to compare identity after the last shared reference is gone.
  TSound* played = sound.get();
  RecordingCallBack callback(&rig.captured);
  sound->QueueNext(sound->Play(false), &callback, nullptr);
  // The playing instance has to outlive this reset for the checks below to pass.
  sound.reset();
  rig.Run(4000);
  ASSERT_EQ(callback.heard.size(), 1u);
  EXPECT_EQ(callback.heard[0].sound, played);
  const std::vector<int16_t> decoded = DecodeOgg(Fixture("twoplus"));
  EXPECT_EQ(FirstDifference(rig.captured, decoded), decoded.size());
  // The notice came only after every decoded sample had been captured.
  EXPECT_GE(callback.heard[0].samplesPlayed, decoded.size());
}

// A sound decoded while it plays (music: in memory, longer than is decoded
// at once) decodes, when asked, the first half of an instance's buffer and
// keeps it; the instance that plays next plays it and reads on without a
// seam. A sound decoded at once has nothing to keep.
TEST_F(SoundTest, AnOpeningDecodedAheadPlaysAsTheWholeDecode) {
  std::shared_ptr<TSound> sound = Load("piece", true);
  // "piece" is 2.5 s in memory, so it is decoded while playing. This call decodes and keeps the
  // opening ahead of any play.
  sound->DecodeOpening();
  const std::vector<int16_t> decoded = DecodeOgg(Fixture("piece"));
  const std::vector<uint8_t>& opening = sound->Data().Opening();
  // The kept opening is exactly the first half of a 44100 Hz, 2-channel, 16-bit buffer of
  // kBufferSeconds.
  ASSERT_EQ(opening.size(), size_t(TSoundStream::FirstHalfBytes(44100, 2, 16, TSound::kBufferSeconds)));
  // The kept bytes are the start of the reference decode, byte for byte.
  EXPECT_EQ(std::memcmp(opening.data(), decoded.data(), opening.size()), 0);
  RecordingCallBack callback(&rig.captured);
  sound->QueueNext(sound->Play(false), &callback, nullptr);
  rig.Run(4000);
  ASSERT_EQ(callback.heard.size(), 1u);
  // The opening and the read that follows it join with no seam.
  EXPECT_EQ(FirstDifference(rig.captured, decoded), decoded.size());

  std::shared_ptr<TSound> brief = Load("mono1", true);
  brief->DecodeOpening();
  // A sound decoded at once keeps no opening, yet still holds its PCM.
  EXPECT_TRUE(brief->Data().Opening().empty());
  EXPECT_GT(brief->Data().PcmBytes(), 0);
}

// Logs what it hears under its name, then deletes the callback it was given
// (itself, maybe).
class DeletingCallBack : public TSoundCallBack {
 public:
  // The log is held by reference and must outlive the callback.
  DeletingCallBack(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}
  void OnEnd(const std::shared_ptr<TSound>&, int32_t handle, const std::shared_ptr<TSound>&, int32_t) override {
    mLog.push_back(mName + " " + std::to_string(handle));
    // Resetting may destroy this very object, so it is the last statement and no member is touched
    // after it.
    if (doomed) doomed->reset();
  }
  // Points at the unique_ptr whose callback is deleted on the first notice; null deletes nothing.
  std::unique_ptr<DeletingCallBack>* doomed = nullptr;

 private:
  std::string mName;
  std::vector<std::string>& mLog;
};

// Stopping tells each instance's callback right after that instance stops,
// and only while the callback is still registered: one told first may delete
// a callback that is due later, itself included.
TEST_F(SoundTest, ACallbackDeletedByAnEarlierStopNoticeIsNotCalled) {
  struct Case {
    const char* name;
    bool callbackOfItsOwn;  // instance 1 has callback B, else A as instance 0
    // "-" means A deletes nothing.
    char deletes;           // what A deletes when told: 'A', 'B' or nothing
    std::vector<std::string> heard;
  };
  const Case cases[] = {{"one callback on both, kept", false, '-', {"A 0", "A 1"}},
                        {"one callback on both, deleting itself", false, 'A', {"A 0"}},
                        {"two callbacks, the first deleting the second", true, 'B', {"A 0"}},
                        {"two callbacks, kept", true, '-', {"A 0", "B 1"}}};
  // Each case loads its own group, giving a fresh cache entry whose handles start at 0, which the
  // ASSERTs below need.
  int group = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<TSound> sound = Load("five", false, "?group=" + std::to_string(++group));  // a sound of its own
    std::vector<std::string> heard;
    auto a = std::make_unique<DeletingCallBack>("A", heard);
    auto b = c.callbackOfItsOwn ? std::make_unique<DeletingCallBack>("B", heard) : nullptr;
    // Aims A at its own owner or at B's. The 'B' case always has a B, because callbackOfItsOwn is
    // set there.
    if (c.deletes != '-') a->doomed = c.deletes == 'A' ? &a : &b;
    ASSERT_EQ(sound->Play(true), 0);
    ASSERT_EQ(sound->Play(true), 1);
    sound->QueueNext(0, a.get(), nullptr);
    // Instance 1 shares A unless the case gives it B.
    sound->QueueNext(1, b ? b.get() : a.get(), nullptr);
    rig.Run(100);
    EXPECT_TRUE(sound->Stop(-1));  // the sanitizers see any call of a deleted callback
    // Notices come in handle order and stop at the first deleted callback.
    EXPECT_EQ(heard, c.heard);
    EXPECT_TRUE(sound->Data().Handles().empty());
    // Stop(-1) must empty the handle map and the manager's playing list even when a notice deleted
    // a callback.
    EXPECT_EQ(rig.manager->GetPlayingCount(), 0u);
  }
}

TEST_F(SoundTest, ACallbackDestroyedBeforeTheEndIsNeverCalled) {
  std::shared_ptr<TSound> sound = Load("mono1", true);
  auto callback = std::make_unique<RecordingCallBack>();
  sound->QueueNext(sound->Play(false), callback.get(), nullptr);
  // The callback is destroyed while its instance is still playing; the run below must not reach
  // it.
  callback.reset();
  rig.Run(3000);  // the sanitizers see any call
  EXPECT_TRUE(sound->Data().Handles().empty());
}

// The sound is looped, so it is still playing when the manager is deleted.
TEST_F(SoundTest, ShuttingDownWithSoundsPlayingCallsNoCallback) {
  std::shared_ptr<TSound> sound = Load("five", false);
  RecordingCallBack callback;
  sound->QueueNext(sound->Play(true), &callback, nullptr);
  rig.Run(100);
  rig.DeleteManager();
  // Deleting the manager sends no notice, even to a callback that is still alive.
  EXPECT_TRUE(callback.heard.empty());
  // The deleted manager leaves the sound holding no handles.
  EXPECT_TRUE(sound->Data().Handles().empty());
}

// ---- Queueing.

TEST_F(SoundTest, ASoundQueuedInTimeFollowsWithoutAGapAndTheCallbackHearsBoth) {
  std::shared_ptr<TSound> first = Load("piece", false);
  std::shared_ptr<TSound> second = Load("two", true);
  RecordingCallBack callback;
  const int32_t handle = first->Play(false);
  // Queued while the first sound still plays, so the second is to start right at its end.
  first->QueueNext(handle, &callback, second);
  rig.Run(6000);
  // About 2.5 s of piece followed by 2 s of two, with no gap between them.
  const std::vector<int16_t> expected = Joined({DecodeOgg(Fixture("piece")), DecodeOgg(Fixture("two"))});
  EXPECT_EQ(FirstDifference(rig.captured, expected), expected.size());
  ASSERT_EQ(callback.heard.size(), 1u);
  EXPECT_EQ(callback.heard[0].sound, first.get());
  EXPECT_EQ(callback.heard[0].handle, handle);
  EXPECT_EQ(callback.heard[0].next, second.get());
  // The follower is the first play of its own sound, so it gets handle 0.
  EXPECT_EQ(callback.heard[0].nextHandle, 0);
  // Both sounds end within the run, leaving no handles behind.
  EXPECT_TRUE(first->Data().Handles().empty());
  EXPECT_TRUE(second->Data().Handles().empty());
}

TEST_F(SoundTest, ASoundQueuedTooLateStartsAtOnceAndTheCallbackHearsAtTheNextPass) {
  std::shared_ptr<TSound> first = Load("mono1", true);
  std::shared_ptr<TSound> second = Load("two", true);
  const int32_t handle = first->Play(false);
  // Runs well past mono1's one second, so the instance has ended before the queueing.
  rig.Run(3000);
  RecordingCallBack callback;
  first->QueueNext(handle, &callback, second);
  // When the instance has ended, the queued sound starts right inside QueueNext.
  EXPECT_EQ(second->Data().Handles().size(), 1u) << "started at once";
  EXPECT_TRUE(callback.heard.empty());
  rig.Run(10);
  ASSERT_EQ(callback.heard.size(), 1u);
  EXPECT_EQ(callback.heard[0].sound, first.get());
  // The notice carries handle 1 rather than the 0 that Play returned.
  EXPECT_EQ(callback.heard[0].handle, 1) << "a fresh handle";
  EXPECT_EQ(callback.heard[0].next, second.get());
  EXPECT_EQ(callback.heard[0].nextHandle, 0);
}

TEST_F(SoundTest, ACallbackAloneHearsTheEnd) {
  std::shared_ptr<TSound> sound = Load("mono1", true);
  RecordingCallBack callback;
  const int32_t handle = sound->Play(false);
  sound->QueueNext(handle, &callback, nullptr);
  rig.Run(3000);
  ASSERT_EQ(callback.heard.size(), 1u);
  EXPECT_EQ(callback.heard[0].handle, handle);
  EXPECT_EQ(callback.heard[0].next, nullptr);
  // Queued on a handle that has already ended: no sound follows, and the notice waits for the next
  // pass.
  sound->QueueNext(handle, &callback, nullptr);  // that instance is gone: heard at the next pass
  rig.Run(10);
  EXPECT_EQ(callback.heard.size(), 2u);
}

TEST_F(SoundTest, ASoundQueuedAfterItselfEndsHandleByHandleAndStopsWhole) {
  std::shared_ptr<TSound> sound = Load("piece", false);
  RecordingCallBack callback;
  const int32_t handle = sound->Play(false);
  // Following a sound with itself starts a second instance at once, which waits to follow the
  // first.
  sound->QueueNext(handle, &callback, sound);
  EXPECT_EQ(sound->Data().Handles().size(), 2u);
  rig.Run(3000);
  ASSERT_EQ(callback.heard.size(), 1u);
  EXPECT_EQ(callback.heard[0].handle, handle) << "the instance that ended";
  // With handle 0, the follower is handle 1.
  EXPECT_EQ(callback.heard[0].nextHandle, handle + 1);
  ASSERT_EQ(sound->Data().Handles().size(), 1u);
  EXPECT_EQ(sound->Data().Handles().begin()->first, handle + 1);

  const int32_t again = sound->Play(false);
  // A second chain on the same sound, with no callback.
  sound->QueueNext(again, nullptr, sound);
  // Stopping the chain's head stops its follower too.
  EXPECT_TRUE(sound->Stop(again));
  EXPECT_EQ(sound->Data().Handles().size(), 1u) << "only the first chain's instance is left";
}

// A music loop as the game builds it: each end queues the next piece.
class LoopMusic : public TSoundCallBack {
 public:
  // Start reads index 1, so at least two pieces are needed.
  explicit LoopMusic(std::vector<std::shared_ptr<TSound>> pieces) : mPieces(std::move(pieces)) {}
  void Start() {
    const int32_t handle = mPieces[0]->Play(false);
    // The loop's state starts at index 0, with piece 1 queued to follow.
    mPieces[0]->QueueNext(handle, this, mPieces[1]);
  }
  void OnEnd(const std::shared_ptr<TSound>&, int32_t, const std::shared_ptr<TSound>& next,
             int32_t nextHandle) override {
    // A stop gives no next sound, which ends the loop.
    if (!next) return;
    mIndex = (mIndex + 1) % mPieces.size();
    // The sound now playing queues the one after it. With two pieces, when piece 0 ends the index
    // becomes 1 and piece 1 queues piece (1 + 1) % 2 = 0.
    next->QueueNext(nextHandle, this, mPieces[(mIndex + 1) % mPieces.size()]);
  }

 private:
  std::vector<std::shared_ptr<TSound>> mPieces;
  size_t mIndex = 0;
};

TEST_F(SoundTest, AMusicLoopPlaysRoundAfterRoundWithoutAGap) {
  std::shared_ptr<TSound> first = Load("piece", false);
  std::shared_ptr<TSound> second = Load("five", false);
  LoopMusic music({first, second});
  music.Start();
  // Long enough for two rounds of 2.5 s plus 5 s.
  rig.Run(16000);
  const std::vector<int16_t> a = DecodeOgg(Fixture("piece"));
  const std::vector<int16_t> b = DecodeOgg(Fixture("five"));
  const std::vector<int16_t> expected = Joined({a, b, a, b});
  EXPECT_EQ(FirstDifference(rig.captured, expected), expected.size());
}

// ---- The source.

TEST_F(SoundTest, ASeekOnADecodedSoundLandsOnAWholeFrame) {
  std::shared_ptr<TSound> sound = Load("two", true);
  TMemSpooler spooler(sound->Data());
  // In 4-byte stereo frames at 44100 Hz, 0.0001 s is 4.41 frames.
  spooler.SeekTime(0.0001f);  // 17.64 bytes in
  uint8_t bytes[8];
  int32_t got = 0;
  ASSERT_TRUE(spooler.Read(8, bytes, got, false));
  // The seek truncates to frame 4, which is byte 16, not byte 17 or 20.
  EXPECT_EQ(std::memcmp(bytes, sound->Data().Pcm() + 16, 8), 0);
}

// ---- Reads of any size.

std::string AsBytes(const std::vector<int16_t>& samples) {
  // Copies the samples' bytes in host order, two bytes per sample.
  return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
}

// Where the two first differ: the length of the shorter when one begins the other.
size_t FirstDifferentByte(const std::string& read, const std::string& expected) {
  const size_t common = std::min(read.size(), expected.size());
  // Stops at the common length when nothing differs. For example, "abc" against "abd" gives 2, and
  // "ab" against "abc" gives 2.
  return size_t(std::mismatch(read.begin(), read.begin() + ptrdiff_t(common), expected.begin()).first - read.begin());
}

// Reads a source to its end in reads of `size` bytes.
std::string ReadToEnd(TStreamSpooler& source, int32_t size) {
  std::string out;
  std::vector<uint8_t> buffer(static_cast<size_t>(size));
  int32_t got = 0;
  bool more = true;
  // The false return comes on the last read, so each pass appends before the loop checks again.
  while (more) {
    more = source.Read(size, buffer.data(), got, false);
    // The final read's bytes are kept too, since got may be short but not zero.
    out.append(reinterpret_cast<const char*>(buffer.data()), size_t(got));
  }
  return out;
}

std::string ReadToEnd(OggDecoder& decoder, int32_t size) {
  std::string out;
  std::vector<uint8_t> buffer(static_cast<size_t>(size));
  // Starting got at size enters the loop once.
  int32_t got = size;
  // Stops at the first short read. If the decode ends exactly on a full read, one more read
  // returning 0 ends the loop.
  while (got == size) {
    got = decoder.Read(buffer.data(), size);
    out.append(reinterpret_cast<const char*>(buffer.data()), size_t(got));
  }
  return out;
}

// Two sources read to their end in turns of an odd number of reads of
// `size` bytes, about 10 KB a turn; what they read when both read the same.
std::string ReadInTurns(TStreamSpooler& first, TStreamSpooler& second, int32_t size) {
  // The OR makes the count odd. 4096 gives 2 | 1 = 3, 1001 gives 9, and 65537 gives 0 | 1 = 1 read
  // a turn.
  const int readsPerTurn = (10007 / size) | 1;
  std::string read[2];
  bool more[2] = {true, true};
  TStreamSpooler* sources[2] = {&first, &second};
  std::vector<uint8_t> buffer(static_cast<size_t>(size));
  while (more[0] || more[1]) {
    for (int turn : {0, 1}) {
      // A source that has ended sits out its turns while the other reads on.
      for (int i = 0; i < readsPerTurn && more[turn]; ++i) {
        int32_t got = 0;
        more[turn] = sources[turn]->Read(size, buffer.data(), got, false);
        read[turn].append(reinterpret_cast<const char*>(buffer.data()), size_t(got));
      }
    }
  }
  // On a mismatch, returns a string that cannot equal the expected bytes, so the test fails.
  return read[0] == read[1] ? read[0] : std::string("the instances differ");
}

// A read that ends inside a frame keeps the rest of the frame for the next
// read, on every path a sound's PCM takes, and a seek drops what was kept.
// Two instances of a streamed sound share its decoder, each at its own byte.
// A streamed sound keeps what its first read from the start decoded (here a
// first instance's read ending inside a frame, all of the brief mono clip,
// part of the stereo one; none where the first instance began further on),
// and later instances read that before the rest.
TEST_F(SoundTest, ReadsOfAnySizeGiveTheWholeDecodeBitForBit) {
  constexpr float kSeekSeconds = 0.25f;
  // Both counts are odd, so the reads end inside a frame of 2 or 4 bytes.
  constexpr int32_t kBeforeSeek = 1001;
  constexpr int32_t kFirstRead = 50001;
  // Reads kBeforeSeek bytes, seeks to kSeekSeconds and reads on to the end.
  const auto readSoughtToEnd = [](TMemSpooler& spooler, int32_t size) {
    std::vector<uint8_t> before(kBeforeSeek);
    int32_t got = 0;
    // What is read before the seek is thrown away; only the bytes after the seek are returned.
    spooler.Read(kBeforeSeek, before.data(), got, false);
    spooler.SeekTime(kSeekSeconds);
    return ReadToEnd(spooler, size);
  };
  // A sound of its own for each clip, size and start, whose first instance
  // reads kFirstRead bytes from `firstFrom` seconds.
  const auto freshStreamed = [this](const std::string& kind, int32_t size, float firstFrom) {
    // The group depends on the read size and on whether the first read seeks. Size 3 gives group 6
    // from the start and 7 after a seek.
    const int32_t group = size * 2 + (firstFrom > 0 ? 1 : 0);
    std::shared_ptr<TSound> sound = Load(kind, false, "?group=" + std::to_string(group));
    // This first instance is destroyed when the lambda returns; what it decoded stays with the
    // sound.
    TMemSpooler first(sound->Data());
    if (firstFrom > 0) first.SeekTime(firstFrom);
    std::vector<uint8_t> read(kFirstRead);
    int32_t got = 0;
    first.Read(kFirstRead, read.data(), got, false);
    return sound;
  };
  struct Path {
    const char* name;
    bool seeks;  // reads kBeforeSeek bytes, seeks to kSeekSeconds and reads on
    std::function<std::string(const std::string& kind, int32_t size)> read;
  };
  const Path paths[] = {
      {"decoder", false,
       [](const std::string& kind, int32_t size) {
         // Reads the Ogg bytes directly, without the sound layer.
         return ReadToEnd(*OggDecoder::FromMemory(Fixture(kind), kind.c_str()), size);
       }},
      {"decoder after a seek", true,
       [](const std::string& kind, int32_t size) {
         std::unique_ptr<OggDecoder> decoder = OggDecoder::FromMemory(Fixture(kind), kind.c_str());
         std::vector<uint8_t> before(kBeforeSeek);
         // The short read leaves the decoder inside a frame when it seeks.
         decoder->Read(before.data(), kBeforeSeek);
         decoder->SeekTime(kSeekSeconds);
         return ReadToEnd(*decoder, size);
       }},
      {"in-memory sound", false,
       [this](const std::string& kind, int32_t size) {
         std::shared_ptr<TSound> sound = Load(kind, true);
         TMemSpooler spooler(sound->Data());
         return ReadToEnd(spooler, size);
       }},
      {"streamed sound", false,
       [this](const std::string& kind, int32_t size) {
         std::shared_ptr<TSound> sound = Load(kind, false);
         TMemSpooler spooler(sound->Data());
         return ReadToEnd(spooler, size);
       }},
      {"streamed sound after a seek", true,
       [this, &readSoughtToEnd](const std::string& kind, int32_t size) {
         std::shared_ptr<TSound> sound = Load(kind, false);
         TMemSpooler spooler(sound->Data());
         return readSoughtToEnd(spooler, size);
       }},
      {"in-memory sound after a seek", true,
       [this, &readSoughtToEnd](const std::string& kind, int32_t size) {
         std::shared_ptr<TSound> sound = Load(kind, true);
         TMemSpooler spooler(sound->Data());
         return readSoughtToEnd(spooler, size);
       }},
      {"streamed sound again, from what its first read kept", false,
       [&freshStreamed](const std::string& kind, int32_t size) {
         std::shared_ptr<TSound> sound = freshStreamed(kind, size, 0.0f);
         TMemSpooler again(sound->Data());
         // Reads from the start, so it begins with whatever the first instance's read kept.
         return ReadToEnd(again, size);
       }},
      {"streamed sound again, from the start, after a first instance began further on", false,
       [&freshStreamed](const std::string& kind, int32_t size) {
         // The first instance began at 0.25 s, so nothing from the start was kept to read.
         std::shared_ptr<TSound> sound = freshStreamed(kind, size, kSeekSeconds);
         TMemSpooler again(sound->Data());
         return ReadToEnd(again, size);
       }},
      {"streamed sound again, sought into what its first read kept", true,
       [&freshStreamed, &readSoughtToEnd](const std::string& kind, int32_t size) {
         std::shared_ptr<TSound> sound = freshStreamed(kind, size, 0.0f);
         TMemSpooler again(sound->Data());
         // The seek lands inside the 50001 kept bytes.
         return readSoughtToEnd(again, size);
       }},
      {"two instances of a streamed sound, reading in turn", false,
       [this](const std::string& kind, int32_t size) {
         std::shared_ptr<TSound> sound = Load(kind, false);
         TMemSpooler first(sound->Data());
         TMemSpooler second(sound->Data());
         // Both spoolers share one decoder, each reading at its own position.
         return ReadInTurns(first, second, size);
       }},
  };
  struct Clip {
    const char* kind;
    int32_t frameBytes;
    int32_t rate;
  };
  for (const Clip& clip : {Clip{"briefmono", 2, 22050}, Clip{"briefstereo", 4, 44100}}) {
    const std::string whole = AsBytes(DecodeOgg(Fixture(clip.kind)));
    // Frames are truncated as in SeekTime. For mono at 22050 Hz, 5512 frames × 2 bytes = 11024;
    // for stereo at 44100 Hz, 11025 frames × 4 bytes = 44100.
    const size_t seekByte = size_t(int32_t(kSeekSeconds * float(clip.rate)) * clip.frameBytes);
    // Odd sizes end inside frames. 65537 is larger than the whole mono clip (about 26460 bytes),
    // so one read takes all of it.
    for (int32_t size : {1, 3, 1001, 4410, 4096, 65537}) {
      for (const Path& path : paths) {
        SCOPED_TRACE(std::string(clip.kind) + ", " + path.name + ", reads of " + std::to_string(size));
        const std::string expected = path.seeks ? whole.substr(seekByte) : whole;
        const std::string read = path.read(clip.kind, size);
        // The length is checked as well as the content, since FirstDifferentByte alone passes
        // whenever one string starts the other.
        EXPECT_EQ(read.size(), expected.size());
        EXPECT_EQ(FirstDifferentByte(read, expected), std::min(read.size(), expected.size()));
      }
    }
  }
  // None of the reads in any path logged that line.
  EXPECT_FALSE(Logged("the sound ends here"));
}

TEST_F(SoundTest, ALoopingSourceWithoutSamplesGivesSilence) {
  // A zero-second stream, which Get still turns into a sound.
  files.WriteAsset("sounds/empty.ogg", EncodeOgg(1, 22050, 0.0));
  BuildFileIndex();
  std::shared_ptr<TSound> empty = TSound::Get("sounds/empty.ogg", true, 0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Data().PcmBytes(), 0);
  TMemSpooler spooler(empty->Data());
  // The buffer starts as 0xAA, so any zero found afterwards was written by the read.
  std::vector<uint8_t> bytes(1000, 0xAA);
  int32_t got = 0;
  // With looping on and no samples, the read fills all 1000 bytes with silence and reports more to
  // come.
  EXPECT_TRUE(spooler.Read(1000, bytes.data(), got, true));
  EXPECT_EQ(got, 1000);
  EXPECT_EQ(bytes, std::vector<uint8_t>(1000, 0));
}

TEST_F(SoundTest, ALoopingSourceStartsOverWithoutAGap) {
  std::shared_ptr<TSound> sound = Load("mono1", false);
  TMemSpooler spooler(sound->Data());
  const std::vector<int16_t> decoded = DecodeOgg(Fixture("mono1"));
  // The read asks for 100 samples past the end, which must come from the start again.
  std::vector<int16_t> read(decoded.size() + 100);
  int32_t got = 0;
  // The size passed is in bytes: two per int16 sample.
  EXPECT_TRUE(spooler.Read(int32_t(read.size() * 2), reinterpret_cast<uint8_t*>(read.data()), got, true));
  EXPECT_EQ(FirstDifference(read, Joined({decoded, std::vector<int16_t>(decoded.begin(), decoded.begin() + 100)})),
            read.size());
}

}  // namespace
