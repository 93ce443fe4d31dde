/*
 * Drives TSimpleHttp against a loopback server that records each request and answers from scripted
 * replies. A client is set up with SetUrl, filled with AddParameter or AddIntParameter and started
 * with Send; the tests then poll GetStatus, where 0 means running, 1 done and 2 failed, and 3 is
 * seen when the reply cannot be written to the given file. GetData gives the reply only after an
 * in-memory transfer is done, and an optional reader gets it on the worker thread first. Limits
 * and shutdown go through the process-wide sys::SetHttpLimits and sys::StopHttp.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "online/THttpReplyReader.h"
#include "online/TSimpleHttp.h"
#include "system/net/HttpTransfer.h"
#include "system/net/HttpWorkers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/http/ClosedPort.h"
#include "tests/support/http/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;

// A guard against a hang, far beyond any transfer to this machine.
constexpr auto kPatience = 20s;

// Only the body is set; the other ScriptedReply fields keep their defaults.
ScriptedReply Body(const std::string& body) {
  ScriptedReply reply;
  reply.body = body;
  return reply;
}

// The server never answers, so the request stays open and the client's status stays 0 until the
// transfer fails or is ended.
ScriptedReply Silence() {
  ScriptedReply reply;
  reply.neverAnswer = true;
  return reply;
}

// Polls every millisecond until the status leaves 0 or kPatience passes; on a timeout it returns
// 0, which fails any assertion expecting 1, 2 or 3 instead of hanging the test.
int32_t WaitForEnd(const TSimpleHttp& http) {
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (http.GetStatus() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  return http.GetStatus();
}

// Asserts the exact count after waiting, so an extra request fails the test as well as a missing
// one.
void WaitForRequests(const LoopbackHttpServer& server, size_t count) {
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (server.Requests().size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(server.Requests().size(), count);
}

class TSimpleHttpTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.IsListening()); }

  std::string Url(const std::string& path) const { return server.Address(path); }

  LoopbackHttpServer server;
  TSimpleHttp http;
};

TEST_F(TSimpleHttpTest, ParametersGoEscapedIntoTheQueryOrTheBody) {
  struct Case {
    bool post;
    const char* base;
    const char* query;
    const char* body;
  };
  const Case cases[] = {
      {false, "/hiscore.php", "name=ann%20lee&sum=1%2B1%3D2&path=a%2Fb&odd=~!&level=-12", ""},
      {false, "/hiscore.php?ver=1.0", "ver=1.0?name=ann%20lee&sum=1%2B1%3D2&path=a%2Fb&odd=~!&level=-12", ""},
      {true, "/hiscore.php", "", "name=ann%20lee&sum=1%2B1%3D2&path=a%2Fb&odd=~!&level=-12"},
  };
  for (const Case& c : cases) {
    // A fresh server per case, so Requests() holds only this case's request.
    LoopbackHttpServer fresh;
    TSimpleHttp client;
    client.SetUrl(fresh.Address(c.base).c_str(), c.post);
    client.AddParameter("name", "ann lee");
    client.AddParameter("sum", "1+1=2");
    client.AddParameter("path", "a/b");
    client.AddParameter("odd", "~!");
    // -12 is sent in decimal with its sign; '~' and '!' stay as they are while space, '+', '=' and
    // '/' become %20, %2B, %3D and %2F.
    client.AddIntParameter("level", -12);
    client.Send(1);
    ASSERT_EQ(WaitForEnd(client), 1) << c.base;
    auto requests = fresh.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, c.post ? "POST" : "GET");
    EXPECT_EQ(requests[0].path, "/hiscore.php");
    EXPECT_EQ(requests[0].query, c.query);
    EXPECT_EQ(requests[0].body, c.body);
    EXPECT_EQ(requests[0].Header("Pragma"), c.post ? "no-cache" : "");
  }
}

TEST_F(TSimpleHttpTest, ADescriptionIsSentAgainAsItWasAndANewUrlStartsAfresh) {
  http.SetUrl(Url("/scores").c_str(), false);
  http.AddParameter("action", "get");
  http.Send(1);
  ASSERT_EQ(WaitForEnd(http), 1);
  // Sending again without new parameters repeats the same path and query; the later SetUrl drops
  // the old parameters, so the third request carries only action=tables.
  http.Send(1);
  ASSERT_EQ(WaitForEnd(http), 1);
  http.SetUrl(Url("/tables").c_str(), false);
  http.AddParameter("action", "tables");
  http.Send(1);
  ASSERT_EQ(WaitForEnd(http), 1);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].path + "?" + requests[1].query, "/scores?action=get");
  EXPECT_EQ(requests[2].path + "?" + requests[2].query, "/tables?action=tables");
}

TEST_F(TSimpleHttpTest, RepliesKeptInMemoryArriveWholeAndZeroTerminated) {
  // 3 << 20 is 3 MiB; the single 'x' at offset 12345 makes a truncated or misordered copy differ
  // from the expected body.
  std::string large(3 << 20, 'q');
  large[12345] = 'x';
  server.Answer("/empty", Body(""));
  server.Answer("/large", Body(large));
  struct Case {
    const char* path;
    std::string body;
  };
  // /missing has no scripted reply, yet the server's not-found page still ends with status 1 and
  // its body as the data.
  const Case cases[] = {{"/empty", ""}, {"/large", large}, {"/missing", "<html>not found</html>"}};
  for (const Case& c : cases) {
    http.SetUrl(Url(c.path).c_str(), false);
    http.Send(1);
    ASSERT_EQ(WaitForEnd(http), 1) << c.path;
    ASSERT_NE(http.GetData(), nullptr) << c.path;
    // The C string from GetData is compared to the std::string, so the data must end with a zero
    // byte right after the reply; /empty must give "" and not null.
    EXPECT_TRUE(http.GetData() == c.body) << c.path;
  }
}

TEST_F(TSimpleHttpTest, AReplyToAFileLeavesItOnDiskAndNoDataInMemory) {
  TempFolder folder;
  server.Answer("/level.dat", Body(std::string("bytes\0more", 10)));
  struct Case {
    std::string path;
    int32_t status;
  };
  // A target inside a folder that does not exist gives status 3; in both cases GetData stays null.
  const Case cases[] = {{folder.File("level.dat"), 1}, {folder.File("missing/level.dat"), 3}};
  for (const Case& c : cases) {
    http.SetUrl(Url("/level.dat").c_str(), false, c.path.c_str());
    http.Send(1);
    ASSERT_EQ(WaitForEnd(http), c.status) << c.path;
    EXPECT_EQ(http.GetData(), nullptr) << c.path;
  }
  EXPECT_EQ(ReadWholeFile(folder.File("level.dat")), std::string("bytes\0more", 10));
  // One request in all: the case with the missing folder ends with status 3 without reaching the
  // server.
  EXPECT_EQ(server.Requests().size(), 1u);
}

// Notes where and what it read.
class NotingReader : public THttpReplyReader {
 public:
  // Records the calling thread so the test can tell the worker from the test thread, and counts
  // calls so a second read shows up.
  void Read(const std::string& reply) override {
    thread = std::this_thread::get_id();
    read = reply;
    ++reads;
  }

  std::thread::id thread;
  std::string read;
  int reads = 0;
};

// A reader reads the reply on the worker and is done with it when the
// status says done; a reply that is not kept in memory, or does not arrive
// whole, is not read.
TEST_F(TSimpleHttpTest, AReaderReadsAReplyKeptInMemoryOnTheWorkerBeforeItIsDone) {
  TempFolder folder;
  ClosedPort closed;
  const std::string large(2 << 20, 'r');
  server.Answer("/large", Body(large));
  struct Case {
    const char* what;
    std::string url;
    std::string outputPath;  // "" keeps the reply in memory
    int32_t status;
    int reads;
  };
  const Case cases[] = {
      {"a reply in memory", Url("/large"), "", 1, 1},
      {"a reply into a file", Url("/large"), folder.File("large.txt"), 1, 0},
      {"a failed transfer", closed.Address("/large"), "", 2, 0},
  };
  for (const Case& c : cases) {
    // A new reader per case keeps the counts of the cases apart.
    auto reader = std::make_shared<NotingReader>();
    http.SetUrl(c.url.c_str(), false, c.outputPath.empty() ? nullptr : c.outputPath.c_str());
    http.Send(1, reader);
    ASSERT_EQ(WaitForEnd(http), c.status) << c.what;
    EXPECT_EQ(reader->reads, c.reads) << c.what;
    if (c.reads == 0) continue;
    EXPECT_NE(reader->thread, std::this_thread::get_id()) << c.what;
    EXPECT_TRUE(reader->read == large) << c.what;
  }
}

TEST_F(TSimpleHttpTest, WithoutARequestTheStatusIsFailedAndThereIsNoData) {
  // A client that never sent reports 2 rather than 0, so a poll loop like WaitForEnd does not wait
  // on it; SetUrl alone does not change that.
  EXPECT_EQ(http.GetStatus(), 2);
  EXPECT_EQ(http.GetData(), nullptr);
  http.SetUrl(Url("/scores").c_str(), false);
  EXPECT_EQ(http.GetStatus(), 2);
}

TEST_F(TSimpleHttpTest, BeforeCompletionTheStatusIsRunningAndThereIsNoData) {
  server.Answer("/silent", Silence());
  http.SetUrl(Url("/silent").c_str(), false);
  http.Send(1);
  // Waiting until the server has the request makes sure the transfer has started before its status
  // is read.
  WaitForRequests(server, 1);
  EXPECT_EQ(http.GetStatus(), 0);
  EXPECT_EQ(http.GetData(), nullptr);
}

TEST_F(TSimpleHttpTest, AFailedTransferGivesTheFailedStatus) {
  // With these limits both the silent reply and the 2000-byte body end as status 2. The limits are
  // process-wide, so they are set back to the defaults at the end.
  sys::SetHttpLimits({2000, 200, 1000});
  server.Answer("/silent", Silence());
  server.Answer("/big", Body(std::string(2000, 'x')));
  for (const char* path : {"/silent", "/big"}) {
    http.SetUrl(Url(path).c_str(), false);
    http.Send(1);
    EXPECT_EQ(WaitForEnd(http), 2) << path;
    EXPECT_EQ(http.GetData(), nullptr) << path;
  }
  sys::SetHttpLimits({});
}

TEST_F(TSimpleHttpTest, AnOwnerMayGoOrStartAgainWhileItsRequestRuns) {
  server.Answer("/silent", Silence());
  server.Answer("/scores", Body("<hiscore/>"));
  {
    // This client is destroyed while its request still waits for an answer; the later sends on
    // another client must still work.
    TSimpleHttp leaving;
    leaving.SetUrl(Url("/silent").c_str(), false);
    leaving.Send(1);
    WaitForRequests(server, 1);
  }
  http.SetUrl(Url("/silent").c_str(), false);
  http.Send(1);
  WaitForRequests(server, 2);
  // Sending again while the first silent request runs starts a second request at the server.
  http.Send(1);
  WaitForRequests(server, 3);
  http.SetUrl(Url("/scores").c_str(), false);
  http.Send(1);
  ASSERT_EQ(WaitForEnd(http), 1);
  EXPECT_STREQ(http.GetData(), "<hiscore/>");
}

TEST_F(TSimpleHttpTest, ShutDownWithTransfersRunningEndsThemAsFailures) {
  server.Answer("/silent", Silence());
  std::unique_ptr<TSimpleHttp> clients[3];
  for (auto& client : clients) {
    client = std::make_unique<TSimpleHttp>();
    client->SetUrl(Url("/silent").c_str(), true);
    client->AddParameter("score", "1");
    client->Send(1);
  }
  WaitForRequests(server, 3);
  // After StopHttp each running transfer already reports 2 without waiting. A plain Send then also
  // gives 2 at once, while a new SetUrl followed by Send completes with 1.
  sys::StopHttp();
  for (auto& client : clients) EXPECT_EQ(client->GetStatus(), 2);
  clients[0]->Send(1);
  EXPECT_EQ(clients[0]->GetStatus(), 2);
  clients[0]->SetUrl(Url("/scores").c_str(), false);
  clients[0]->Send(1);
  EXPECT_EQ(WaitForEnd(*clients[0]), 1);
}

}  // namespace
