/*
 * Runs one HTTP GET or POST through libcurl. RunHttpTransfer checks the address, logs it without
 * query or fragment, and chooses where the reply goes: a file opened for writing when an output
 * path is given, else the caller's string up to a byte cap. Perform then builds a fresh easy
 * handle for the transfer, sets its headers, request, limits, trust and callbacks, and runs it in
 * the calling thread. Judge turns libcurl's code into an outcome. Limits and the authority file
 * path live in globals under one mutex and are copied out when a transfer starts.
 */
#include "system/net/HttpTransfer.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "system/net/HttpAddress.h"
#include "system/net/HttpWorkers.h"
#include "system/os/LayerLog.h"

namespace sys {
namespace {

// Each getter copies under this lock, so no transfer holds it while running.
std::mutex gSettingsMutex;
HttpLimits gLimits;
std::string gTrustedAuthorities;

constexpr long kMostRedirects = 5;

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Where the reply goes: a file, else memory up to the cap.
struct ReplySink {
  // The caller's reply string, used only while file is null.
  std::string& memory;
  std::FILE* file;
  size_t cap;
  bool overCap = false;
};

// Returning fewer bytes than given makes libcurl end the transfer with a write error, both on a
// short fwrite and past the cap. Memory never grows past cap, so the subtraction cannot wrap: with
// cap 100 and 90 held, 20 more bytes are refused and none are appended.
size_t WriteReply(char* bytes, size_t size, size_t count, void* context) {
  auto* sink = static_cast<ReplySink*>(context);
  size_t length = size * count;
  if (sink->file) return std::fwrite(bytes, 1, length, sink->file);
  if (length > sink->cap - sink->memory.size()) {
    sink->overCap = true;
    return 0;
  }
  sink->memory.append(bytes, length);
  return length;
}

// libcurl reports progress at least once a second, also while a server keeps
// silent: the moment to stop a transfer that nobody waits for any more.
int ReportProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero return ends the transfer with CURLE_ABORTED_BY_CALLBACK, which Judge fails without
  // logging.
  const auto* abandoned = static_cast<const std::atomic<bool>*>(context);
  return abandoned->load(std::memory_order_relaxed) || IsHttpStopping() ? 1 : 0;
}

// The kind of connection a failure is logged under.
const char* ConnectionKind(const HttpTransfer& transfer) {
  if (transfer.address.rfind("https:", 0) == 0) return "HTTPS";
  return transfer.post ? "POST" : "InternetOpenUrl";
}

HeaderList RequestHeaders(const HttpTransfer& transfer) {
  curl_slist* headers = nullptr;
  if (transfer.post) {
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    // A large body would otherwise wait for the server's leave to send it.
    headers = curl_slist_append(headers, "Expect:");
  }
  if (transfer.pragmaNoCache) headers = curl_slist_append(headers, "Pragma: no-cache");
  return HeaderList(headers, curl_slist_free_all);
}

void DescribeRequest(CURL* easy, const HttpTransfer& transfer, curl_slist* headers) {
  curl_easy_setopt(easy, CURLOPT_URL, transfer.address.c_str());
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "vqlib");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  if (transfer.post) {
    // The size is given explicitly, so libcurl does not measure the body with strlen and a body
    // holding zero bytes is sent whole. libcurl keeps the POSTFIELDS pointer without copying,
    // which holds here because the transfer outlives the synchronous perform.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.c_str());
  }
  // Both the first request and every redirect are limited to http and https, and at most
  // kMostRedirects hops are followed.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMostRedirects);
  // A proxy could not reach this machine's own servers anyway.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
}

void SetLimitsAndTrust(CURL* easy, const HttpLimits& limits, const std::string& authorities) {
  // Keeps libcurl from using signals for its timeouts, as transfers run on more than one thread.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectMs));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.transferMs));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // An empty path keeps libcurl's default store; otherwise only the given PEM file is trusted,
  // with CAPATH cleared so no default directory is consulted too.
  if (!authorities.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, authorities.c_str());
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  }
}

void ReceiveInto(CURL* easy, ReplySink& sink, const std::atomic<bool>& abandoned, char* errorText) {
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteReply);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, ReportProgress);
  // libcurl takes a non-const pointer; ReportProgress only loads from it.
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&abandoned));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
}

// libcurl's number, and what it means in words: its error text is not
// always filled in.
void LogFailure(const HttpTransfer& transfer, CURLcode code) {
  WriteLog("Error creating connection (%s) %d: %s", ConnectionKind(transfer), static_cast<int>(code),
           curl_easy_strerror(code));
}

HttpOutcome Judge(CURLcode code, const HttpTransfer& transfer, const ReplySink& sink, const char* errorText) {
  if (code == CURLE_OK) return HttpOutcome::kDone;
  // An abandoned transfer has nobody left to tell.
  if (code == CURLE_ABORTED_BY_CALLBACK) return HttpOutcome::kFailed;
  // A cap refusal reaches libcurl as a write error, so its cause is logged first.
  if (sink.overCap) WriteLog("HTTP reply refused: longer than %zu bytes", sink.cap);
  LogFailure(transfer, code);
  if (errorText[0] != '\0') WriteLog("HTTP: %s", errorText);
  return HttpOutcome::kFailed;
}

HttpOutcome Perform(const HttpTransfer& transfer, ReplySink& sink, const std::atomic<bool>& abandoned) {
  EasyHandle easy(curl_easy_init(), curl_easy_cleanup);
  if (!easy) {
    LogFailure(transfer, CURLE_FAILED_INIT);
    return HttpOutcome::kFailed;
  }
  HeaderList headers = RequestHeaders(transfer);
  // Starts empty, so Judge logs libcurl's text only when libcurl filled it in.
  char errorText[CURL_ERROR_SIZE] = "";
  DescribeRequest(easy.get(), transfer, headers.get());
  // libcurl copies string options, so the path copied out under the lock may be a temporary.
  SetLimitsAndTrust(easy.get(), GetHttpLimits(), [] {
    std::lock_guard lock(gSettingsMutex);
    return gTrustedAuthorities;
  }());
  ReceiveInto(easy.get(), sink, abandoned, errorText);
  return Judge(curl_easy_perform(easy.get()), transfer, sink, errorText);
}

}  // namespace

HttpOutcome RunHttpTransfer(const HttpTransfer& transfer, std::string& reply, const std::atomic<bool>& abandoned) {
  if (!IsHttpAddressAllowed(transfer.address)) return HttpOutcome::kFailed;
  std::string_view logged = HttpAddressForLog(transfer.address);
  WriteLog("HTTP %s %.*s", transfer.post ? "POST" : "GET", static_cast<int>(logged.size()), logged.data());
  // Cleared even for a file sink, so the caller never sees an earlier reply.
  reply.clear();
  ReplySink sink{reply, nullptr, GetHttpLimits().memoryReplyBytes};
  if (transfer.outputPath.empty()) return Perform(transfer, sink, abandoned);
  sink.file = std::fopen(transfer.outputPath.c_str(), "wb");
  if (!sink.file) {
    WriteLog("HTTP reply cannot be written to %s", transfer.outputPath.c_str());
    return HttpOutcome::kNoOutputFile;
  }
  HttpOutcome outcome = Perform(transfer, sink, abandoned);
  // A close failure only turns a success into a failure; a failed transfer keeps its own outcome.
  if (std::fclose(sink.file) != 0 && outcome == HttpOutcome::kDone) {
    WriteLog("HTTP reply cannot be written to %s", transfer.outputPath.c_str());
    return HttpOutcome::kFailed;
  }
  return outcome;
}

// Transfers already running keep the limits they read when they started.
void SetHttpLimits(const HttpLimits& limits) {
  std::lock_guard lock(gSettingsMutex);
  gLimits = limits;
}

HttpLimits GetHttpLimits() {
  std::lock_guard lock(gSettingsMutex);
  return gLimits;
}

void SetHttpTrustedAuthorities(const std::string& pemPath) {
  std::lock_guard lock(gSettingsMutex);
  gTrustedAuthorities = pemPath;
}

}  // namespace sys
