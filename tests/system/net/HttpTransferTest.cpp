/*
 * Runs RunHttpTransfer against loopback servers that record every request and answer with scripted
 * replies. The tests check the request's method, headers and body, reply bodies of any size,
 * writing to a file, redirects, refusals, limits, and what is logged. The fixture starts the layer
 * before each test and resets the limits after it. Every transfer writes into the shared reply
 * string and watches the shared abandoned flag. The HTTPS subclass adds a second server that
 * presents a certificate, which is trusted only once a test names its authority file.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "system/net/HttpTransfer.h"
#include "system/net/HttpWorkers.h"
#include "tests/support/LayerLogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/http/ClosedPort.h"
#include "tests/support/http/LoopbackHttpServer.h"

namespace {

using sys::HttpOutcome;

class HttpTransferTest : public testing::Test {
 protected:
  // StartHttp must succeed before any transfer can run. The ASSERTs end the test before its body
  // if the layer or the server failed to start.
  void SetUp() override {
    ASSERT_TRUE(sys::StartHttp());
    ASSERT_TRUE(server.IsListening());
  }
  // Hands the layer a value-initialised HttpLimits, so that limits set by one test do not carry
  // into the next.
  void TearDown() override { sys::SetHttpLimits({}); }

  HttpOutcome Get(const std::string& pathAndQuery) { return Run(Transfer(server.Address(pathAndQuery))); }

  static sys::HttpTransfer Transfer(const std::string& address) {
    sys::HttpTransfer transfer;
    transfer.address = address;
    return transfer;
  }

  // The body lands in the fixture's reply. Setting abandoned, as the owner thread below does,
  // makes the transfer end as kFailed.
  HttpOutcome Run(const sys::HttpTransfer& transfer) { return sys::RunHttpTransfer(transfer, reply, abandoned); }

  static ScriptedReply Body(const std::string& body) {
    ScriptedReply scripted;
    scripted.body = body;
    return scripted;
  }

  LoopbackHttpServer server;
  std::string reply;
  std::atomic<bool> abandoned{false};
};

TEST_F(HttpTransferTest, RequestsCarryTheirMethodHeadersAndBody) {
  struct Case {
    bool post;
    bool pragmaNoCache;
    const char* method;
    const char* contentType;
  };
  const Case cases[] = {
      {false, false, "GET", ""},
      {true, true, "POST", "application/x-www-form-urlencoded"},
  };
  for (const Case& c : cases) {
    // A server of its own for each case, so that Requests() holds only this case's single request.
    LoopbackHttpServer fresh;
    sys::HttpTransfer transfer = Transfer(fresh.Address("/hiscore.php?action=get&lang=en"));
    transfer.post = c.post;
    transfer.pragmaNoCache = c.pragmaNoCache;
    // The '%2B' must arrive as written: the body is compared byte for byte below.
    if (c.post) transfer.body = "game=quorvane&score=%2B1";
    ASSERT_EQ(Run(transfer), HttpOutcome::kDone) << c.method;
    auto requests = fresh.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, c.method);
    EXPECT_EQ(requests[0].path, "/hiscore.php");
    EXPECT_EQ(requests[0].query, "action=get&lang=en");
    EXPECT_EQ(requests[0].Header("User-Agent"), "vqlib");
    EXPECT_EQ(requests[0].Header("Content-Type"), c.contentType);
    EXPECT_EQ(requests[0].Header("Pragma"), c.pragmaNoCache ? "no-cache" : "");
    EXPECT_EQ(requests[0].body, transfer.body);
  }
}

TEST_F(HttpTransferTest, RepliesArriveWholeWhateverTheirStatusCode) {
  // 3 << 20 is 3,145,728 bytes. A cycle of 23 letters does not line up with any power-of-two chunk
  // size, so a chunk that is dropped or repeated changes the content.
  std::string large(3 << 20, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 23);
  server.Answer("/empty", Body(""));
  server.Answer("/large", Body(large));
  struct Case {
    const char* path;
    const std::string& body;
  };
  const std::string notFound = "<html>not found</html>";
  const std::string empty;
  // "/missing" has no scripted answer, so the server sends its not-found page. That still counts
  // as kDone with the page as the reply: the status code never decides the outcome.
  const Case cases[] = {{"/empty", empty}, {"/large", large}, {"/missing", notFound}};
  for (const Case& c : cases) {
    ASSERT_EQ(Get(c.path), HttpOutcome::kDone) << c.path;
    // Compared with == so that a mismatch prints only the size, not two 3 MiB strings.
    EXPECT_TRUE(reply == c.body) << c.path << ": " << reply.size() << " bytes";
  }
}

TEST_F(HttpTransferTest, AReplyToAFileLeavesItsBytesOnDisk) {
  TempFolder folder;
  // The explicit length, 8, keeps the leading zero byte. The 0xFF and CR LF bytes must reach the
  // file unchanged.
  std::string bytes("\x00\x01zip\xff\r\n", 8);
  server.Answer("/level.dat", Body(bytes));
  sys::HttpTransfer transfer = Transfer(server.Address("/level.dat"));
  transfer.outputPath = folder.File("level.dat");
  ASSERT_EQ(Run(transfer), HttpOutcome::kDone);
  EXPECT_EQ(ReadWholeFile(transfer.outputPath), bytes);
  // When outputPath is set, the body goes only to the file and reply stays empty.
  EXPECT_TRUE(reply.empty());
}

TEST_F(HttpTransferTest, AnOutputFileThatCannotBeOpenedStopsTheRequestBeforeItIsSent) {
  TempFolder folder;
  sys::HttpTransfer transfer = Transfer(server.Address("/level.dat"));
  // The parent folders do not exist. The empty request list shows that the file is opened before
  // any connection is made.
  transfer.outputPath = folder.File("no/such/folder/level.dat");
  EXPECT_EQ(Run(transfer), HttpOutcome::kNoOutputFile);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTransferTest, RedirectsAreFollowedFiveTimesAtMostAndOnlyToHttp) {
  server.Answer("/end", Body("arrived"));
  // /hopN redirects to /hop(N-1) and /hop1 redirects to /end, so /hopN takes N redirects. /hop5
  // uses exactly five and arrives; /hop6 needs a sixth and fails.
  for (int hop = 1; hop <= 6; ++hop) {
    server.Answer("/hop" + std::to_string(hop),
                  ScriptedReply::Redirect(hop == 1 ? "/end" : "/hop" + std::to_string(hop - 1)));
  }
  server.Answer("/to-file", ScriptedReply::Redirect("file:///etc/passwd"));
  server.Answer("/to-ftp", ScriptedReply::Redirect("ftp://127.0.0.1/"));
  struct Case {
    const char* path;
    HttpOutcome outcome;
  };
  const Case cases[] = {{"/hop1", HttpOutcome::kDone},
                        {"/hop5", HttpOutcome::kDone},
                        {"/hop6", HttpOutcome::kFailed},
                        {"/to-file", HttpOutcome::kFailed},
                        {"/to-ftp", HttpOutcome::kFailed}};
  for (const Case& c : cases) {
    LayerLogCapture log;
    EXPECT_EQ(Get(c.path), c.outcome) << c.path;
    if (c.outcome == HttpOutcome::kDone) {
      EXPECT_EQ(reply, "arrived") << c.path;
    } else {
      // A redirect that is refused, or one too many, is logged with the same prefix as a failed
      // connection.
      EXPECT_TRUE(log.Contains("Error creating connection (InternetOpenUrl)")) << c.path;
    }
  }
}

TEST_F(HttpTransferTest, UnspokenAddressesReachNoServer) {
  std::string port = std::to_string(server.Port());
  // Each address carries the live server's port, so any address that slipped past the check would
  // show up as a request at the final check.
  const std::string addresses[] = {"file:///etc/passwd", "ftp://127.0.0.1:" + port + "/",
                                   "http://127.0.0.1:" + port + "/a b",
                                   "http://127.0.0.1:" + port + "/?name=x\r\nX-Injected: 1",
                                   "http://127.0.0.1:" + port + "/?table=all\x7ftime"};
  for (const std::string& address : addresses) {
    LayerLogCapture log;
    EXPECT_EQ(Run(Transfer(address)), HttpOutcome::kFailed) << address;
    EXPECT_TRUE(log.Contains("HTTP address refused")) << address;
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTransferTest, EachTransferLogsItsAddressWithoutTheQuery) {
  LayerLogCapture log;
  ASSERT_EQ(Get("/hiscore.php?username=ann&password=secret"), HttpOutcome::kDone);
  EXPECT_TRUE(log.Contains("HTTP GET " + server.Address("/hiscore.php")));
  // The query, and with it the password, never reaches the log.
  EXPECT_FALSE(log.Contains("secret"));
}

TEST_F(HttpTransferTest, FailuresGiveAFailureAndALogLine) {
  ScriptedReply silent;
  silent.neverAnswer = true;
  server.Answer("/silent", silent);
  ScriptedReply cut = Body(std::string(2000, 'x'));
  cut.closeMidway = true;
  server.Answer("/cut", cut);
  server.Answer("/big", Body(std::string(5000, 'x')));
  server.Answer("/fits", Body(std::string(4096, 'x')));
  ClosedPort closed;
  // Only the silent server's case waits for the short transfer limit; the
  // others are given time enough that a busy machine cannot end them first.
  constexpr sys::HttpLimits kShort{2000, 300, 4096};
  constexpr sys::HttpLimits kPatient{60'000, 60'000, 4096};
  struct Case {
    std::string address;
    sys::HttpLimits limits;
    HttpOutcome outcome;
    const char* logged;
  };
  // /big is listed twice because one refused reply leaves two lines: the layer's own refusal and
  // the write failure that follows it.
  const Case cases[] = {
      {closed.Address("/"), kPatient, HttpOutcome::kFailed,
       "Error creating connection (InternetOpenUrl) 7: Couldn't connect to server"},
      {server.Address("/silent"), kShort, HttpOutcome::kFailed,
       "Error creating connection (InternetOpenUrl) 28: Timeout was reached"},
      {server.Address("/cut"), kPatient, HttpOutcome::kFailed,
       "Error creating connection (InternetOpenUrl) 18: Transferred a partial file"},
      {server.Address("/big"), kPatient, HttpOutcome::kFailed, "HTTP reply refused: longer than 4096 bytes"},
      {server.Address("/big"), kPatient, HttpOutcome::kFailed,
       "Error creating connection (InternetOpenUrl) 23: Failed writing received data to disk/application"},
      {server.Address("/fits"), kPatient, HttpOutcome::kDone, "HTTP GET"},
  };
  for (const Case& c : cases) {
    // Limits change per case; TearDown puts them back after the whole test.
    sys::SetHttpLimits(c.limits);
    LayerLogCapture log;
    EXPECT_EQ(Run(Transfer(c.address)), c.outcome) << c.address;
    EXPECT_TRUE(log.Contains(c.logged)) << c.address << "\n" << testing::PrintToString(log.Lines());
  }
}

TEST_F(HttpTransferTest, APostThatFailsIsLoggedAsAPost) {
  LayerLogCapture log;
  ClosedPort closed;
  sys::HttpTransfer transfer = Transfer(closed.Address("/"));
  transfer.post = true;
  EXPECT_EQ(Run(transfer), HttpOutcome::kFailed);
  // A failed POST is labelled "(POST)" where a GET would say "(InternetOpenUrl)", with the same
  // code and text.
  EXPECT_TRUE(log.Contains("Error creating connection (POST) 7: Couldn't connect to server"));
}

TEST_F(HttpTransferTest, AnAbandonedTransferStops) {
  ScriptedReply silent;
  silent.neverAnswer = true;
  server.Answer("/silent", silent);
  // The flag is set only after the silent server has received the request, so the transfer is
  // already waiting for an answer when it is abandoned.
  std::thread owner([this] {
    while (server.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    abandoned = true;
  });
  EXPECT_EQ(Get("/silent"), HttpOutcome::kFailed);
  owner.join();
}

TEST_F(HttpTransferTest, ShutDownStopsRunningTransfersAndJoinsTheirWorkers) {
  ScriptedReply silent;
  silent.neverAnswer = true;
  server.Answer("/silent", silent);
  constexpr int kWorkers = 3;
  std::atomic<int> failed{0};
  for (int i = 0; i < kWorkers; ++i) {
    // Each worker has its own reply and a flag that is never set, and the server never answers.
    // Only StopHttp can end these transfers.
    ASSERT_TRUE(sys::StartHttpWorker([this, &failed] {
      std::string ownReply;
      std::atomic<bool> kept{false};
      if (sys::RunHttpTransfer(Transfer(server.Address("/silent")), ownReply, kept) == HttpOutcome::kFailed) ++failed;
    }));
  }
  while (server.Requests().size() < kWorkers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  sys::StopHttp();
  // StopHttp returns only after every worker's function has finished, so all three failures are
  // counted by this point.
  EXPECT_EQ(failed, kWorkers);
  // Once the layer is stopped, no new worker starts.
  EXPECT_FALSE(sys::StartHttpWorker([] {}));
}

// A handshake that checks the server's certificate against every authority
// the system trusts reads them all first: a good part of a second under the
// sanitizers, many times that on a busy machine, where the layer's usual
// limits would end it as a time-out. These transfers wait far longer, so
// that only the certificate's verdict ends them.
constexpr sys::HttpLimits kPatientLimits{300'000, 300'000, size_t{4} << 20};

// SetUp runs the base set-up first, so the layer is started, then sets the long limits. It writes
// the server's certificate as an authority file that no test trusts until it calls
// SetHttpTrustedAuthorities. TearDown clears the trust before the base resets the limits.
class HttpsTransferTest : public HttpTransferTest {
 protected:
  void SetUp() override {
    HttpTransferTest::SetUp();
    sys::SetHttpLimits(kPatientLimits);
    ASSERT_TRUE(secure.IsListening());
    ASSERT_TRUE(WriteWholeFile(authorityFile, identity.certificatePem));
    secure.Answer("/scores", Body("<hiscore/>"));
  }
  void TearDown() override {
    sys::SetHttpTrustedAuthorities("");
    HttpTransferTest::TearDown();
  }

  // Members are built in declaration order, so identity exists before secure uses it, and folder
  // exists before authorityFile is named inside it.
  TlsIdentity identity = MakeLoopbackIdentity();
  LoopbackHttpServer secure{identity};
  TempFolder folder;
  std::string authorityFile = folder.File("authority.pem");
};

TEST_F(HttpsTransferTest, AServerWithACertificateOfNoKnownAuthorityIsRefused) {
  LayerLogCapture log;
  EXPECT_EQ(Run(Transfer(secure.Address("/scores"))), HttpOutcome::kFailed);
  // Code 60 after the "(HTTPS)" label. The empty request list shows the refusal comes during the
  // handshake, before any request is sent.
  EXPECT_TRUE(log.Contains("Error creating connection (HTTPS) 60"));
  EXPECT_TRUE(secure.Requests().empty());
}

TEST_F(HttpsTransferTest, TheSameServerAnswersOnceItsAuthorityIsTrusted) {
  sys::SetHttpTrustedAuthorities(authorityFile);
  ASSERT_EQ(Run(Transfer(secure.Address("/scores"))), HttpOutcome::kDone);
  EXPECT_EQ(reply, "<hiscore/>");
}

TEST_F(HttpsTransferTest, ACertificateForAnotherNameIsRefusedEvenFromATrustedAuthority) {
  sys::SetHttpTrustedAuthorities(authorityFile);
  LayerLogCapture log;
  // Reaches the same server under the name localhost, which the test expects its trusted
  // certificate not to cover.
  std::string otherName = "https://localhost:" + std::to_string(secure.Port()) + "/scores";
  EXPECT_EQ(Run(Transfer(otherName)), HttpOutcome::kFailed);
  EXPECT_TRUE(log.Contains("Error creating connection (HTTPS)"));
}

}  // namespace
