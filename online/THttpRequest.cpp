/*
 * Runs one request on the worker. Run turns the transfer's outcome into the request's status and
 * lets the reader read a whole in-memory reply that the owner still wants. It stores the status
 * last, with release order, so an owner whose acquire load sees it also sees the finished data.
 */
#include "online/THttpRequest.h"

#include <utility>

namespace {

sys::HttpTransfer Describe(std::string url, std::string outputPath, std::string body, bool post) {
  sys::HttpTransfer transfer;
  // Secure requests and posts ask every cache on the way for a fresh reply.
  transfer.pragmaNoCache = post || url.rfind("https:", 0) == 0;
  transfer.address = std::move(url);
  transfer.post = post;
  transfer.body = std::move(body);
  transfer.outputPath = std::move(outputPath);
  return transfer;
}

int32_t StatusOf(sys::HttpOutcome outcome) {
  switch (outcome) {
    case sys::HttpOutcome::kDone:
      return THttpRequest::kDone;
    case sys::HttpOutcome::kNoOutputFile:
      return THttpRequest::kNoOutputFile;
    case sys::HttpOutcome::kFailed:
      break;
  }
  // kFailed and any value outside the enum both fall through to here.
  return THttpRequest::kFailed;
}

}  // namespace

THttpRequest::THttpRequest(std::string url, std::string outputPath, std::string body, bool post,
                           std::shared_ptr<THttpReplyReader> reader)
    : mTransfer(Describe(std::move(url), std::move(outputPath), std::move(body), post)), mReader(std::move(reader)) {}

void THttpRequest::Run() {
  const int32_t status = StatusOf(sys::RunHttpTransfer(mTransfer, mData, mAbandoned));
  const bool wanted = !mAbandoned.load(std::memory_order_relaxed);
  if (status == kDone && mReader && mTransfer.outputPath.empty() && wanted) mReader->Read(mData);
  mStatus.store(status, std::memory_order_release);
}

void THttpRequest::Fail() { mStatus.store(kFailed, std::memory_order_release); }

const char* THttpRequest::GetData() const {
  if (GetStatus() != kDone || !mTransfer.outputPath.empty()) return nullptr;
  return mData.c_str();
}
