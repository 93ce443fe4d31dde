#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "media/texture/TDecodedImage.h"
#include "platform/text/TString.h"

// PNG pictures decoded ahead of their load on a worker thread of the
// prefetch's own, so that the load that takes a large picture costs little
// more than the copy into its surface. The main thread reads a file's bytes
// and queues them; the worker decodes the largest picture not begun first
// (in the order queued among equals), so that the large ones, which cost
// their loads most, are ready by their turn; the load of
// that file takes the decoded image, waiting for the worker when it has not
// finished it, or decoding it itself when the worker has not begun it. A
// file queued again before it is taken is decoded once and taken once per
// queuing (an alpha image that masks every frame of an animation). Only
// plain bytes, names and pixels cross between the threads, under the
// prefetch's mutex. Queue, Take and Forget belong to the main thread.
class TImagePrefetch {
 public:
  // The prefetch of the process, made on first use; its worker runs while
  // pictures wait to be decoded.
  static TImagePrefetch& Instance();

  TImagePrefetch() = default;
  ~TImagePrefetch();
  TImagePrefetch(const TImagePrefetch&) = delete;
  TImagePrefetch& operator=(const TImagePrefetch&) = delete;

  // Reads the PNG file of that logical name and queues its decoding; a file
  // that is missing is left alone, one queued already is to be taken once
  // more.
  void Queue(const TString& fileName);
  // The decoded image of a queued file, which leaves the prefetch once it is
  // taken as often as it was queued; false when the file is not queued (its
  // load decodes it as ever) or its decoding failed (with the decoder's log
  // line).
  bool Take(const TString& fileName, TDecodedImage& image);
  // Lets go of every picture queued and not taken (what was decoded ahead
  // for loads that did not come, or came by other files) and gives the
  // heap's free pages back.
  void Forget();

 private:
  struct Job {
    std::string name;
    std::string bytes;
    uint64_t pixels = 0;  // from the file's header: what decoding it costs
    int takes = 1;        // still to come; main thread only
    TDecodedImage image;
    bool begun = false;
    bool done = false;
    bool decoded = false;
  };

  void Work();
  static void Decode(Job& job);
  static TDecodedImage CopyOf(const Job& job);
  // The job of that file, or the end; under the mutex.
  std::deque<std::shared_ptr<Job>>::iterator Find(const TString& fileName);
  // A process forked from one whose worker ran has no worker of its own:
  // the copy of the parent's is never touched, and what it had begun is
  // left to whoever takes it.
  void ForgetForkedWorker();

  std::mutex mMutex;
  std::condition_variable mChanged;
  std::deque<std::shared_ptr<Job>> mJobs;
  bool mQuit = false;
  bool mWorkerRunning = false;
  // Started and joined by the main thread only.
  std::thread mWorker;
  pid_t mWorkerProcess = 0;
};
