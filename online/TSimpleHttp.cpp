/*
 * Keeps the request's description in framework texts and, on Send, copies it into a shared request
 * that runs on a worker. The owner polls through its own reference. Detach marks the request
 * abandoned before dropping that reference, so the worker's reference keeps the request alive
 * until the transfer ends.
 */
#include "online/TSimpleHttp.h"

#include <utility>

#include "online/HttpEscape.h"
#include "online/THttpRequest.h"
#include "system/net/HttpWorkers.h"

TSimpleHttp::~TSimpleHttp() { Detach(); }

void TSimpleHttp::SetUrl(const char* url, bool post, const char* outputPath) {
  sys::StartHttp();
  mUrl = url;
  mOutputPath = outputPath;
  mPost = post;
  mBody = "";
  mFirstParameter = true;
  Detach();
}

void TSimpleHttp::AddParameter(const char* name, const char* value) {
  TString pair = TString(name) + "=" + HttpEscape(value);
  if (mPost) {
    if (!mFirstParameter) mBody += '&';
    mBody += pair;
  } else {
    // The first GET parameter opens the query: after adding a=1 and b=2, "u" becomes "u?a=1&b=2".
    mUrl += mFirstParameter ? '?' : '&';
    mUrl += pair;
  }
  mFirstParameter = false;
}

void TSimpleHttp::AddIntParameter(const char* name, int32_t value) {
  AddParameter(name, TString::Format("%d", value).CStr());
}

void TSimpleHttp::Send(uint32_t, std::shared_ptr<THttpReplyReader> reader) {
  Detach();
  auto request =
      std::make_shared<THttpRequest>(mUrl.CStr(), mOutputPath.CStr(), mBody.CStr(), mPost, std::move(reader));
  // When no worker starts, the request is failed at once, so polling sees 2 rather than 0 forever.
  if (!sys::StartHttpWorker([request] { request->Run(); })) request->Fail();
  mRequest = std::move(request);
}

int32_t TSimpleHttp::GetStatus() const { return mRequest ? mRequest->GetStatus() : THttpRequest::kFailed; }

const char* TSimpleHttp::GetData() const { return mRequest ? mRequest->GetData() : nullptr; }

void TSimpleHttp::Detach() {
  if (!mRequest) return;
  mRequest->Abandon();
  mRequest.reset();
}
