#include "media/texture/TImagePrefetch.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "media/texture/OpenFile.h"
#include "media/texture/PngDecoder.h"
#include "platform/file/TFile.h"
#include "system/os/BigBlocks.h"

namespace {

// Decoded ahead, pictures are blue, green, red and alpha.
constexpr size_t kPixelBytes = 4;

// The file's bytes, read whole; empty when it cannot be read.
std::string FileBytes(const TString& fileName) {
  OpenFile file(FileOpen(fileName, kFileReadBinary));
  if (!file) return {};
  FileSeek(file.get(), 0, kSeekEnd);
  const int32_t size = std::max(FileTell(file.get()), 0);
  FileSeek(file.get(), 0, kSeekStart);
  std::string bytes(static_cast<size_t>(size), '\0');
  bytes.resize(static_cast<size_t>(std::max(FileRead(file.get(), bytes.data(), size), 0)));
  return bytes;
}

}  // namespace

TImagePrefetch& TImagePrefetch::Instance() {
  static TImagePrefetch prefetch;
  return prefetch;
}

TImagePrefetch::~TImagePrefetch() {
  ForgetForkedWorker();
  {
    std::lock_guard lock(mMutex);
    mQuit = true;
  }
  mChanged.notify_all();
  if (mWorker.joinable()) mWorker.join();
}

void TImagePrefetch::ForgetForkedWorker() {
  if (!mWorker.joinable() || mWorkerProcess == getpid()) return;
  // Kept for good: there is no such thread here to join.
  static auto* const forgotten = new std::vector<std::thread>;
  forgotten->push_back(std::move(mWorker));
  mWorkerRunning = false;
  for (const auto& job : mJobs) job->begun = job->done;
}

void TImagePrefetch::Queue(const TString& fileName) {
  ForgetForkedWorker();
  {
    std::lock_guard lock(mMutex);
    if (const auto queued = Find(fileName); queued != mJobs.end()) {
      ++(*queued)->takes;
      return;
    }
  }
  std::string bytes = FileBytes(fileName);
  if (bytes.empty()) return;
  auto job = std::make_shared<Job>();
  job->name = fileName.CStr();
  job->bytes = std::move(bytes);
  job->pixels = PngPixelCount(job->bytes);
  {
    std::lock_guard lock(mMutex);
    if (mQuit) return;
    mJobs.push_back(std::move(job));
    if (mWorkerRunning) return;
    mWorkerRunning = true;
  }
  if (mWorker.joinable()) mWorker.join();
  mWorkerProcess = getpid();
  mWorker = std::thread([this] { Work(); });
}

// A job not begun is decoded here, and marked begun first, so that the
// worker leaves it; a job taken again later finds it done.
bool TImagePrefetch::Take(const TString& fileName, TDecodedImage& image) {
  ForgetForkedWorker();
  std::shared_ptr<Job> job;
  bool decodeHere = false;
  {
    std::unique_lock lock(mMutex);
    auto found = Find(fileName);
    if (found == mJobs.end()) return false;
    job = *found;
    if (--job->takes == 0) mJobs.erase(found);
    decodeHere = !job->begun;
    job->begun = true;
    if (!decodeHere) mChanged.wait(lock, [&job] { return job->done; });
  }
  if (decodeHere) {
    Decode(*job);
    std::lock_guard lock(mMutex);
    job->done = true;
  }
  if (job->takes > 0) {
    image = CopyOf(*job);
    return job->decoded && image.pixels;
  }
  image = std::move(job->image);
  return job->decoded;
}

// The pictures the worker decoded came from its own heap, which keeps their
// pages once they are freed; they go back with the rest.
void TImagePrefetch::Forget() {
  ForgetForkedWorker();
  {
    std::lock_guard lock(mMutex);
    mJobs.clear();
  }
  sys::GiveFreePagesBack();
}

std::deque<std::shared_ptr<TImagePrefetch::Job>>::iterator TImagePrefetch::Find(const TString& fileName) {
  return std::find_if(mJobs.begin(), mJobs.end(),
                      [&fileName](const auto& queued) { return queued->name == fileName.CStr(); });
}

// Takes the largest job not begun (the first of equals), decodes it outside
// the lock and marks it done, until none is left: a job taken out of the queue meanwhile is still
// finished, and its taker waits for it. The thread then ends, so that an
// idle program keeps none; the next picture queued starts another.
void TImagePrefetch::Work() {
  std::unique_lock lock(mMutex);
  for (;;) {
    auto next = mJobs.end();
    for (auto queued = mJobs.begin(); queued != mJobs.end(); ++queued) {
      if (!(*queued)->begun && (next == mJobs.end() || (*queued)->pixels > (*next)->pixels)) next = queued;
    }
    if (mQuit || next == mJobs.end()) {
      mWorkerRunning = false;
      return;
    }
    std::shared_ptr<Job> job = *next;
    job->begun = true;
    lock.unlock();
    Decode(*job);
    lock.lock();
    job->done = true;
    mChanged.notify_all();
  }
}

// The pixels of a decoded job for one of its takes; no pixels when the
// memory cannot be had (with the allocator's log line). Only the picture's
// rows are copied: those below it are zeros in both, and writing them would
// bring in their pages for nothing.
TDecodedImage TImagePrefetch::CopyOf(const Job& job) {
  TDecodedImage copy;
  if (!job.decoded) return copy;
  copy.pixels = AllocateImageBytes(job.name.c_str(), job.image.side, kPixelBytes, job.image.height);
  if (!copy.pixels) return copy;
  const size_t rowBytes = static_cast<size_t>(job.image.side) * kPixelBytes;
  std::memcpy(copy.pixels.get(), job.image.pixels.get(), static_cast<size_t>(job.image.height) * rowBytes);
  copy.width = job.image.width;
  copy.height = job.image.height;
  copy.side = job.image.side;
  copy.hasAlpha = job.image.hasAlpha;
  if (job.image.palette) {
    copy.palette = std::make_unique<TPaletteEntry[]>(kPaletteEntries);
    std::copy_n(job.image.palette.get(), kPaletteEntries, copy.palette.get());
  }
  return copy;
}

void TImagePrefetch::Decode(Job& job) {
  job.decoded = DecodePngBytes(job.bytes, job.name.c_str(), job.image);
  job.bytes.clear();
  job.bytes.shrink_to_fit();
}
