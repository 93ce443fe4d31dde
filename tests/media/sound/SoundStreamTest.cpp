/*
 * Drives sound streams through a rig that captures what the device plays and records each end
 * notice by name. The captured samples are compared with ramps and silence built by the test.
 * Streams are made through StartRamp or TSoundStream::Make, and the rig is advanced with Run. The
 * checks read the captured samples, the notices, and the manager's playing and finished counts.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/support/SoundRig.h"

namespace {

constexpr int32_t kSecond = SoundRig::kSamplesPerSecond;

// Seconds to a count of captured values at 44100 frames per second and two values per frame: 2.5 s
// gives int32_t(110250.0) * 2 = 220500.
int32_t Samples(double seconds) { return int32_t(seconds * 44100) * 2; }

// A rig whose manager is initialised.
class SoundStreamTest : public testing::Test {
 protected:
  // Each fixture test starts from an initialised manager; the two plain TEST cases below build
  // their own rig to cover the uninitialised and out-of-memory paths.
  void SetUp() override { ASSERT_TRUE(rig.manager->Init()); }

  SoundRig rig;
};

// ---- Streaming and looping.

TEST_F(SoundStreamTest, AStreamedSoundPlaysWholeThenSilenceAndEndsOnceAfterItsLastSample) {
  const int32_t length = Samples(5.3);
  rig.StartRamp(length, 1, "long");
  // Runs 7 s with refill passes 550 ms apart, the second argument playing the role of passEvery in
  // the Case tables below. That is well past the 5.3 s sound, so its end and the silence after it
  // are both captured.
  rig.Run(7000, 550);

  // A first difference at the captured size means the whole ramp was heard, then nothing but
  // silence for the rest.
  EXPECT_EQ(FirstDifference(rig.captured, Joined({Ramp(length, 1), Silence(int32_t(rig.captured.size()) - length)})),
            rig.captured.size());
  ASSERT_EQ(rig.Notices("long"), 1);
  EXPECT_GE(rig.notices[0].samplesPlayed, size_t(length)) << "the notice came before the sound had played";
  EXPECT_EQ(rig.manager->GetPlayingCount(), 0u);
  EXPECT_EQ(rig.manager->GetFinishedCount(), 0u);
}

TEST_F(SoundStreamTest, ALoopPlaysOnWithoutASeamAndNeverEnds) {
  const int32_t length = Samples(1.3);
  rig.StartRamp(length, 100, "loop", true);
  rig.Run(6000, 550);

  std::vector<int16_t> expected;
  // The expected signal repeats the 1.3 s ramp end to end and is cut to the captured length, so
  // any gap or restart at the loop point shows as a difference.
  while (expected.size() < rig.captured.size()) {
    std::vector<int16_t> round = Ramp(length, 100);
    expected.insert(expected.end(), round.begin(), round.end());
  }
  expected.resize(rig.captured.size());
  EXPECT_EQ(FirstDifference(rig.captured, expected), rig.captured.size());
  EXPECT_EQ(rig.Notices("loop"), 0);
  EXPECT_EQ(rig.manager->GetPlayingCount(), 1u);
}

// ---- Queued sources.

TEST_F(SoundStreamTest, ASourceQueuedInTimeFollowsWithoutAGap) {
  const int32_t first = Samples(2.5);
  const int32_t second = Samples(1.0);
  std::shared_ptr<TSoundStream> stream = rig.StartRamp(first, 1, "A").lock();
  // Queued while the first source still plays, so the second must start on the very next value.
  ASSERT_TRUE(stream->QueueSource(rig.Notifier("B"), std::make_unique<RampSpooler>(second, 30000)));
  stream.reset();
  rig.Run(5000);

  EXPECT_EQ(FirstDifference(rig.captured, Joined({Ramp(first, 1), Ramp(second, 30000)})), size_t(first + second));
  ASSERT_EQ(rig.notices.size(), 2u);
  EXPECT_EQ(rig.notices[0].name, "A") << "the hand-over is told first";
  EXPECT_EQ(rig.notices[1].name, "B");
  // B's notice comes only after both sources have been heard: 220500 + 88200 values.
  EXPECT_GE(rig.notices[1].samplesPlayed, size_t(first + second));
}

TEST_F(SoundStreamTest, ASourceQueuedAfterTheFirstEndedButBeforeItPlayedOutPlaysWhole) {
  const int32_t first = Samples(2.5);
  const int32_t second = Samples(1.0);
  std::weak_ptr<TSoundStream> stream = rig.StartRamp(first, 1, "A");
  rig.Run(1500, 550);  // the first source ended in the pass at 1.1 s
  ASSERT_TRUE(stream.lock()->QueueSource(rig.Notifier("B"), std::make_unique<RampSpooler>(second, 30000)));
  rig.Run(4000, 550);

  const std::vector<int16_t> heard = rig.captured;
  ASSERT_EQ(FirstDifference(heard, Ramp(first, 1)), size_t(first));
  // Silence may lie between the two, so the queued ramp is found by its first value, 30000, after
  // the first source's values.
  const auto start = std::find(heard.begin() + first, heard.end(), int16_t{30000});
  ASSERT_NE(start, heard.end()) << "the queued source was never heard";
  const std::vector<int16_t> rest(start, heard.end());
  EXPECT_EQ(FirstDifference(rest, Ramp(second, 30000)), size_t(second)) << "the queued source was cut short";
  EXPECT_EQ(rig.Notices("B"), 1);
  EXPECT_EQ(rig.manager->GetPlayingCount(), 0u);
}

// The next piece of a play list is queued once the main thread has heard of
// the join before, after the stream has written the current piece's end and
// the silence behind it: the queued source is written over that silence.
TEST_F(SoundStreamTest, ASourceQueuedAfterTheFirstEndedFollowsItWithoutAGap) {
  struct Case {
    const char* what;
    double firstSeconds;
    uint32_t runFirst;  // milliseconds before the queue
  };
  // The three cases queue at once, during play, and after the pass that wrote a 2.5 s source's
  // end. Each must give the two ramps back to back.
  const Case cases[] = {
      {"a quarter second, played once, queued at once", 0.25, 0},
      {"a quarter second, queued while it plays", 0.25, 150},
      {"two and a half seconds, queued after the pass that wrote its end", 2.5, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the captured values are cleared between cases; earlier notices stay but are not checked
    // here.
    rig.captured.clear();
    const int32_t first = Samples(c.firstSeconds);
    const int32_t second = Samples(1.9);
    std::weak_ptr<TSoundStream> stream = rig.StartRamp(first, 1, "A");
    rig.Run(c.runFirst, 550);
    ASSERT_TRUE(stream.lock()->QueueSource(rig.Notifier("B"), std::make_unique<RampSpooler>(second, 30000)));
    rig.Run(5000, 550);
    EXPECT_EQ(FirstDifference(rig.captured, Joined({Ramp(first, 1), Ramp(second, 30000)})), size_t(first + second));
  }
}

// A sound played once has played out when its buffer stops, before the next
// refill pass ends the stream: what is queued then would never be heard.
TEST_F(SoundStreamTest, AStreamThatPlayedOutRefusesAQueuedSource) {
  struct Case {
    const char* what;
    double seconds;
    uint32_t run;
    uint32_t passEvery;
    size_t playing;  // streams in the playing list when the source is queued
  };
  // In the second case, passes come 5000 ms apart and the run lasts 2500 ms, so no pass has ended
  // the 0.5 s sound. It is still in the playing list although it has played out, yet the queue
  // must be refused.
  const Case cases[] = {
      {"streamed, ended by a refill pass", 2.5, 5000, SoundRig::kTick, 0},
      {"played once, its buffer stopped before the next pass", 0.5, 2500, 5000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<TSoundStream> held = rig.StartRamp(Samples(c.seconds), 1, "A").lock();
    rig.Run(c.run, c.passEvery);
    EXPECT_EQ(rig.manager->GetPlayingCount(), c.playing);
    EXPECT_FALSE(held->QueueSource(rig.Notifier("B"), std::make_unique<RampSpooler>(100, 1)));
    // Stopped at once so the next case starts with nothing of this one left playing.
    held->Stop(false);
  }
}

TEST_F(SoundStreamTest, AQueuedSourceReplacedByAnotherIsStillToldItsEnd) {
  std::shared_ptr<TSoundStream> stream = rig.StartRamp(Samples(2.5), 1, "A").lock();
  ASSERT_TRUE(stream->QueueSource(rig.Notifier("B"), std::make_unique<RampSpooler>(100, 1)));
  ASSERT_TRUE(stream->QueueSource(rig.Notifier("C"), std::make_unique<RampSpooler>(100, 1)));
  stream.reset();
  // B, replaced by C before any pass, is told its end within this first 10 ms run, while A and C
  // end only later.
  rig.Run(10);
  EXPECT_EQ(rig.Notices("B"), 1);
  rig.Run(5000);
  EXPECT_EQ(rig.Notices("A"), 1);
  EXPECT_EQ(rig.Notices("C"), 1);
}

// ---- Sounds played once.

TEST_F(SoundStreamTest, SoundsThatFitTheBufferPlayWholeOnceAndEndAfterwards) {
  // The rig's notices are cleared each round, so notices[0] below is this round's.
  for (double seconds : {0.7, 1.9}) {
    SCOPED_TRACE(seconds);
    rig.captured.clear();
    rig.notices.clear();
    const int32_t length = Samples(seconds);
    rig.StartRamp(length, 7, "once");
    rig.Run(4000);

    EXPECT_EQ(FirstDifference(rig.captured, Joined({Ramp(length, 7), Silence(int32_t(rig.captured.size()) - length)})),
              rig.captured.size());
    ASSERT_EQ(rig.Notices("once"), 1);
    EXPECT_GE(rig.notices[0].samplesPlayed, size_t(length));
    EXPECT_EQ(rig.manager->GetPlayingCount(), 0u);
  }
}

TEST_F(SoundStreamTest, AOnceSoundPausedByTheGameWaitsInsteadOfEnding) {
  const int32_t length = Samples(1.9);
  std::shared_ptr<TSoundStream> stream = rig.StartRamp(length, 7, "once").lock();
  rig.Run(600);
  stream->SetPaused(true);
  // A game pause longer than the rest of the sound must neither end it nor drop it from the
  // playing list.
  rig.Run(3000);
  EXPECT_EQ(rig.Notices("once"), 0);
  EXPECT_TRUE(rig.manager->IsPlaying(stream.get()));
  stream->SetPaused(false);
  stream.reset();
  rig.Run(3000);

  // 0.6 s of ramp, then 3.0 s of silence while paused. The ramp then resumes at the value 7 +
  // before, one step past where it stopped.
  const int32_t before = Samples(0.6);
  const int32_t paused = Samples(3.0);
  EXPECT_EQ(FirstDifference(rig.captured, Joined({Ramp(before, 7), Silence(paused),
                                                  Ramp(length - before, int16_t(7 + before))})),
            size_t(length + paused));
  EXPECT_EQ(rig.Notices("once"), 1);
}

// ---- Activation.

TEST_F(SoundStreamTest, DeactivationPausesAndReactivationResumesAtTheSameSample) {
  const int32_t length = Samples(5.0);
  rig.StartRamp(length, 1, "music");
  rig.Run(1000);
  rig.manager->SetActive(false);
  rig.Run(1500);
  rig.manager->SetActive(true);
  rig.Run(6000);

  // Same shape as the pause test: 1.0 s of ramp, 1.5 s of silence while inactive, then the ramp
  // from 1 + before, and one notice.
  const int32_t before = Samples(1.0);
  EXPECT_EQ(FirstDifference(rig.captured, Joined({Ramp(before, 1), Silence(Samples(1.5)),
                                                  Ramp(length - before, int16_t(1 + before))})),
            size_t(length + Samples(1.5)));
  EXPECT_EQ(rig.Notices("music"), 1);
}

TEST_F(SoundStreamTest, AStreamTheGamePausedStaysPausedWhenTheProgramIsActivatedAgain) {
  std::shared_ptr<TSoundStream> paused = rig.StartRamp(Samples(5.0), 1, "paused").lock();
  std::shared_ptr<TSoundStream> playing = rig.StartRamp(Samples(5.0), 1, "playing").lock();
  paused->SetPaused(true);
  rig.manager->SetActive(false);
  // Deactivation pauses the playing stream. After reactivation only that one resumes, and the
  // game-paused stream's buffer stays stopped.
  EXPECT_TRUE(playing->IsPaused());
  rig.manager->SetActive(true);
  EXPECT_TRUE(paused->IsPaused());
  EXPECT_FALSE(playing->IsPaused());
  EXPECT_FALSE(paused->GetBuffer()->GetStatus() & sys::kBufferPlaying);
}

TEST_F(SoundStreamTest, AStreamStartedWhileInactiveWaitsForActivation) {
  rig.manager->SetActive(false);
  std::shared_ptr<TSoundStream> stream = rig.StartRamp(Samples(1.0), 1, "late").lock();
  EXPECT_TRUE(stream->IsPaused());
  rig.Run(100);
  EXPECT_EQ(FirstDifference(rig.captured, Silence(Samples(0.1))), rig.captured.size());
  rig.manager->SetActive(true);
  EXPECT_FALSE(stream->IsPaused());
}

TEST_F(SoundStreamTest, AOnceSoundThatPlayedOutIsNotPlayedAgainByActivation) {
  const int32_t length = Samples(0.3);
  std::shared_ptr<TSoundStream> stream = rig.StartRamp(length, 7, "once").lock();
  rig.Run(400, 100000);  // played out before any refill pass saw it
  rig.manager->SetActive(false);
  // Toggling activation must not restart the played-out sound; the capture afterwards is the 0.3 s
  // ramp once, then silence.
  rig.manager->SetActive(true);
  stream.reset();
  rig.Run(2000);
  EXPECT_EQ(FirstDifference(rig.captured, Joined({Ramp(length, 7), Silence(int32_t(rig.captured.size()) - length)})),
            rig.captured.size());
  EXPECT_EQ(rig.Notices("once"), 1);
}

// ---- Creation.

TEST_F(SoundStreamTest, AFormatTheDeviceRefusesFailsAndLeavesThePlayingList) {
  struct Case {
    int32_t rate;
    int32_t channels;
    int32_t bits;
  };
  // Three channels, 8 bits, a zero rate and a negative rate are each refused.
  for (const Case& c : {Case{44100, 3, 16}, Case{44100, 2, 8}, Case{0, 2, 16}, Case{-44100, 2, 16}}) {
    SCOPED_TRACE(c.channels * 1000 + c.bits);
    std::shared_ptr<TSoundStream> stream =
        TSoundStream::Make(*rig.manager, std::make_unique<RampSpooler>(100, 1), false, 0, rig.Notifier("bad"));
    EXPECT_FALSE(stream->Create(c.rate, c.channels, c.bits, 2.0f));
    EXPECT_FALSE(rig.manager->IsPlaying(stream.get()));
  }
  EXPECT_EQ(rig.Notices("bad"), 4) << "each failed stream is told its end when released";
}

TEST_F(SoundStreamTest, TheBufferHoldsTheSecondsAskedRoundedToEightBytes) {
  std::shared_ptr<TSoundStream> stream =
      TSoundStream::Make(*rig.manager, std::make_unique<RampSpooler>(100, 1), false, 0, nullptr);
  ASSERT_TRUE(stream->Create(22050, 1, 16, 0.1f));
  // 22050 Hz × 1 channel × 2 bytes × 0.1 s = 4410 bytes, rounded up to a multiple of 8: 552 × 8 =
  // 4416.
  EXPECT_EQ(stream->GetBufferBytes(), 4416);  // 4410 rounded up
  // Seconds are the bytes over 44100, the bytes per second of 22050 frames of 2 bytes.
  EXPECT_FLOAT_EQ(stream->GetBufferSeconds(), 4416.0f / 44100.0f);
  // Notifications sit at the start and at the half, 4416 / 2 = 2208.
  EXPECT_EQ(stream->GetBuffer()->NotificationPositions(), (std::vector<uint32_t>{0, 2208}));
}

TEST(SoundStream, CreationFailsWhileTheManagerIsNotInitialised) {
  SoundRig rig;
  std::shared_ptr<TSoundStream> stream =
      TSoundStream::Make(*rig.manager, std::make_unique<RampSpooler>(100, 1), false, 0, nullptr);
  EXPECT_FALSE(stream->Create(44100, 2, 16, 2.0f));
  EXPECT_EQ(rig.manager->GetPlayingCount(), 0u);
}

TEST(SoundStream, ADeviceOutOfMemoryFailsCreationAndIsReported) {
  SoundRig rig;
  ASSERT_TRUE(rig.manager->Init());
  rig.device->ForceCreateResult(sys::AudioResult::OutOfMemory);
  EXPECT_FALSE(rig.StartRamp(100, 1, "a").lock());
  EXPECT_EQ(rig.platform.journal.Count("ReportOutOfVideoMemory"), 1);
  rig.device->ForceCreateResult(sys::AudioResult::Refused);
  EXPECT_FALSE(rig.StartRamp(100, 1, "b").lock());
  EXPECT_EQ(rig.platform.journal.Count("ReportOutOfVideoMemory"), 1) << "only running out of memory is reported";
}

// ---- Stopping and losing the buffer.

TEST_F(SoundStreamTest, StopEndsAStreamInTheFinishedListOrAtOnce) {
  std::shared_ptr<TSoundStream> later = rig.StartRamp(Samples(5.0), 1, "later").lock();
  std::shared_ptr<TSoundStream> now = rig.StartRamp(Samples(5.0), 1, "now").lock();
  // Stop(true) moves the stream to the finished list, whose notice waits for
  // DispatchNotifications. Stop(false) removes it at once, so its notice comes when the last hold
  // is released.
  later->Stop(true);
  now->Stop(false);
  EXPECT_EQ(rig.manager->GetFinishedCount(), 1u);
  EXPECT_EQ(rig.manager->GetPlayingCount(), 0u);
  now.reset();
  EXPECT_EQ(rig.Notices("now"), 1) << "gone at once";
  later.reset();
  EXPECT_EQ(rig.Notices("later"), 0);
  rig.manager->DispatchNotifications();
  EXPECT_EQ(rig.Notices("later"), 1);
}

TEST_F(SoundStreamTest, AStreamWhoseBufferWasLostEndsAtItsNextRefill) {
  rig.StartRamp(Samples(5.0), 1, "lost");
  rig.Run(100);
  // Every buffer is lost after 100 ms; the 1100 ms run that follows lets a refill pass find the
  // loss and end the stream.
  rig.device->LoseAllBuffers();
  rig.Run(1100);
  EXPECT_EQ(rig.Notices("lost"), 1);
}

// ---- Volume.

TEST_F(SoundStreamTest, VolumeGoesToTheDeviceInHundredthsOfADecibel) {
  struct Case {
    float volume;
    int32_t level;
  };
  std::shared_ptr<TSoundStream> stream = rig.StartRamp(Samples(5.0), 1, "a").lock();
  // 0.5, 0.25 and 0.75 lie on a line of 5000 hundredths per whole step below 1, so 0.5 gives
  // -2500. Zero, negatives, NaN and minus infinity give -10000, and anything above 1 gives 0.
  for (const Case& c : {Case{0.0f, -10000}, Case{1.0f, 0}, Case{0.5f, -2500}, Case{0.25f, -3750},
                        Case{0.75f, -1250}, Case{-1.0f, -10000}, Case{2.0f, 0},
                        Case{std::numeric_limits<float>::quiet_NaN(), -10000},
                        Case{std::numeric_limits<float>::infinity(), 0},
                        Case{-std::numeric_limits<float>::infinity(), -10000}}) {
    stream->SetVolume(c.volume);
    EXPECT_EQ(stream->GetBuffer()->GetVolume(), c.level) << c.volume;
  }
}

TEST_F(SoundStreamTest, ALostBufferIsRestoredBeforeItsVolumeIsSet) {
  std::shared_ptr<TSoundStream> stream = rig.StartRamp(Samples(5.0), 1, "a").lock();
  rig.device->LoseAllBuffers();
  // SetVolume on a lost buffer restores it first, so the level read back is the one just set.
  stream->SetVolume(0.5f);
  EXPECT_FALSE(stream->GetBuffer()->GetStatus() & sys::kBufferLost);
  EXPECT_EQ(stream->GetBuffer()->GetVolume(), -2500);
}

TEST_F(SoundStreamTest, AStreamStartsAtItsGroupsVolume) {
  rig.manager->SetVolume(0.8f);
  rig.manager->SetGroupVolume(3, 0.5f);
  std::shared_ptr<TSoundStream> stream =
      TSoundStream::Make(*rig.manager, std::make_unique<RampSpooler>(100, 1), false, 3, nullptr);
  ASSERT_TRUE(stream->Create(44100, 2, 16, 2.0f));
  stream->Start(true);
  // The master 0.8 times the group 0.5 gives 0.4, which on the same line is (0.4 - 1) × 5000 =
  // -3000.
  EXPECT_EQ(stream->GetBuffer()->GetVolume(), -3000);
}

}  // namespace
