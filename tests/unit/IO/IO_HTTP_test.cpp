// Requests against a server on 127.0.0.1, made through the http_* built-ins
// and delivered by the step's delivery as the run loop does it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../http/HTTP_TestServer.h"
#include "Base/Console.h"
#include "Function/Function_Data_Structures.h"
#include "Function_Call.h"
#include "IO/HTTP_Main.h"
#include "Run/Run_Hooks.h"
#include "Run/Run_Main.h"
#include "Support/Support_Data_Structures_Map.h"

namespace {
struct Reply {
  int event;
  int id;
  std::string url, result;
  int httpStatus, status;
  bool mapFreed;  // the map was gone after the event
};
std::vector<Reply> g_Replies;
std::string g_Log;

RValue Member(int map, const char* key) {
  RValue k{VALUE_STRING, const_cast<char*>(key), 0.0}, v{VALUE_REAL, nullptr, 0.0};
  if (CDS_MapEntry* e = DS_Map_Get(map)->FindEntry(&k)) e->GetValue(&v);
  return v;
}

// Reads the reply map, then lets the run loop's sender run the event and
// free the map.
void Record(int event, int map) {
  Reply r{event, -1, "", "", -1, -2, false};
  if (DS_Map_Get(map)) {
    r.id = static_cast<int>(Member(map, "id").val);
    r.url = RValue_Text(Member(map, "url"));
    r.result = RValue_Text(Member(map, "result"));
    r.httpStatus = static_cast<int>(Member(map, "http_status").val);
    r.status = static_cast<int>(Member(map, "status").val);
  }
  Run_AsyncEvent(event, map);
  r.mapFreed = DS_Map_Get(map) == nullptr;
  g_Replies.push_back(r);
}

std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + 3) % 251 + 1);
  return s;
}

// A port nothing listens on.
int ClosedPort() {
  HTTP_TestServer server;
  return server.Port();
}
}  // namespace

class HTTPRequests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Math_EnsureRegistered();
    s_Server = new HTTP_TestServer();
  }
  static void TearDownTestSuite() {
    delete s_Server;
    s_Server = nullptr;
  }
  void SetUp() override {
    ASSERT_GT(s_Server->Port(), 0) << "the test server did not start";
    g_Replies.clear();
    g_Log.clear();
    g_ConsoleListener = [](const char* line) { g_Log += line; };
    HTTP_SetEventSender(Record);
  }
  void TearDown() override {
    g_ConsoleListener = nullptr;
    HTTP_SetTimeouts(30, 60);
  }

  static int Get(const std::string& url) { return static_cast<int>(CallReal("http_get", {url.c_str()})); }
  static int Post(const std::string& url, const std::string& body) {
    return static_cast<int>(CallReal("http_post_string", {url.c_str(), body.c_str()}));
  }
  // Delivers, as steps would, until n replies came (at most 30 s); gives the
  // number of deliveries it took.
  static int WaitReplies(size_t n) {
    int steps = 0;
    for (; steps < 6000 && g_Replies.size() < n; ++steps) {
      HTTP_DeliverFinished();
      usleep(5000);
    }
    return steps;
  }
  static Reply Fetch(const std::string& url) {
    g_Replies.clear();
    int id = Get(url);
    WaitReplies(1);
    EXPECT_EQ(g_Replies.size(), 1u) << url;
    if (g_Replies.empty()) return {};
    EXPECT_EQ(g_Replies[0].id, id);
    return g_Replies[0];
  }

  static HTTP_TestServer* s_Server;
};
HTTP_TestServer* HTTPRequests::s_Server = nullptr;

TEST_F(HTTPRequests, GetDeliversTheReplyMapAsEvent62AndFreesItAfterwards) {
  std::string url = s_Server->Url("/hello");
  int next = HTTP_NextId();
  Reply r = Fetch(url);
  EXPECT_EQ(r.id, next);
  EXPECT_EQ(r.event, 62);
  EXPECT_EQ(r.url, url);
  EXPECT_EQ(r.result, "hello");
  EXPECT_EQ(r.httpStatus, 200);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.mapFreed);
  EXPECT_EQ(g_AsyncLoad, -1);
  EXPECT_EQ(HTTP_CountRecords(-1), 0);
}

TEST_F(HTTPRequests, RequestsSendTheAgentNoCacheAndFormPostsWhole) {
  Reply get = Fetch(s_Server->Url("/echo"));
  EXPECT_NE(get.result.find("GET /echo HTTP/1.1\n"), std::string::npos) << get.result;
  EXPECT_NE(get.result.find("User-Agent: Calderwyn HTTP\n"), std::string::npos);
  EXPECT_NE(get.result.find("Cache-Control: no-cache\n"), std::string::npos);
  EXPECT_EQ(get.result.find("Accept:"), std::string::npos);

  // A body longer than the receive buffer goes out whole.
  std::string body = "name=a%20b&x=" + std::string(300000, 'y');
  int id = Post(s_Server->Url("/echo?q=1"), body);
  WaitReplies(2);
  ASSERT_EQ(g_Replies.size(), 2u);
  const Reply& post = g_Replies[1];
  EXPECT_EQ(post.id, id);
  EXPECT_EQ(post.result.find("POST /echo?q=1 HTTP/1.1\n"), 0u);
  EXPECT_NE(post.result.find("Content-Type: application/x-www-form-urlencoded\n"), std::string::npos);
  EXPECT_NE(post.result.find("Accept: */*\n"), std::string::npos);
  EXPECT_NE(post.result.find("User-Agent: Calderwyn HTTP\n"), std::string::npos);
  EXPECT_EQ(post.result.find("Expect:"), std::string::npos);
  EXPECT_NE(post.result.find("Content-Length: 300013\n"), std::string::npos);
  ASSERT_GE(post.result.size(), body.size());
  EXPECT_EQ(post.result.substr(post.result.size() - body.size()), body);
}

TEST_F(HTTPRequests, BodiesAreReadWholeWhenAnnouncedAndCutWhenNot) {
  Reply empty = Fetch(s_Server->Url("/empty"));
  EXPECT_EQ(empty.result, "");
  EXPECT_EQ(empty.httpStatus, 200);
  EXPECT_EQ(empty.status, -1);

  Reply big = Fetch(s_Server->Url("/big"));
  EXPECT_EQ(big.result, Pattern(200000));
  EXPECT_EQ(big.status, 0);

  Reply stream = Fetch(s_Server->Url("/stream"));
  EXPECT_EQ(stream.result, Pattern(131071));
  EXPECT_EQ(stream.httpStatus, 200);
  EXPECT_EQ(stream.status, 0);

  // More than 64 MiB announced: kept up to 64 MiB, with a line in the log.
  Reply huge = Fetch(s_Server->Url("/huge"));
  EXPECT_EQ(huge.result.size(), 64u * 1024 * 1024);
  EXPECT_EQ(huge.status, 0);
  EXPECT_NE(g_Log.find("only the first 67108864 are kept"), std::string::npos) << g_Log;
}

TEST_F(HTTPRequests, RedirectsAreFollowedAndErrorPagesDelivered) {
  Reply moved = Fetch(s_Server->Url("/redirect"));
  EXPECT_EQ(moved.result, "hello");
  EXPECT_EQ(moved.httpStatus, 200);
  EXPECT_EQ(moved.url, s_Server->Url("/redirect"));

  Reply missing = Fetch(s_Server->Url("/missing"));
  EXPECT_EQ(missing.result, "not here");
  EXPECT_EQ(missing.httpStatus, 404);
  EXPECT_EQ(missing.status, 0);

  // Endless redirects stop after ten, and the request still ends.
  Reply loop = Fetch(s_Server->Url("/loop"));
  EXPECT_EQ(loop.result, "");
  EXPECT_EQ(loop.status, -1);
  EXPECT_EQ(loop.event, 62);
}

TEST_F(HTTPRequests, FailuresBeforeAReplyStillEndWithStatusZero) {
  Reply refused = Fetch("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/hello");
  EXPECT_EQ(refused.event, 62);
  EXPECT_EQ(refused.httpStatus, 0);
  EXPECT_EQ(refused.status, -1);
  EXPECT_EQ(refused.result, "");
  EXPECT_NE(g_Log.find("HttpSendRequest: "), std::string::npos) << g_Log;

  g_Log.clear();
  HTTP_SetTimeouts(30, 1);
  Reply hung = Fetch(s_Server->Url("/hang"));
  EXPECT_EQ(hung.httpStatus, 0);
  EXPECT_EQ(hung.status, -1);
  EXPECT_NE(g_Log.find("HttpSendRequest: "), std::string::npos) << g_Log;
}

// Basic authorization would put them on the wire in clear text.
TEST_F(HTTPRequests, AUserAndPasswordInTheAddressAreNeverSent) {
  std::string port = std::to_string(s_Server->Port());
  std::string url = "http://user:secret@127.0.0.1:" + port + "/echo?a=1";
  Reply both = Fetch(url);
  EXPECT_EQ(both.result.find("GET /echo?a=1 HTTP/1.1\n"), 0u) << both.result;
  EXPECT_EQ(both.result.find("Authorization"), std::string::npos) << both.result;
  EXPECT_EQ(both.url, url);  // the reply names the address as the script gave it

  Reply userOnly = Fetch("http://someone@127.0.0.1:" + port + "/echo");
  EXPECT_EQ(userOnly.httpStatus, 200);
  EXPECT_EQ(userOnly.result.find("Authorization"), std::string::npos) << userOnly.result;

  // An "@" behind the host belongs to the path.
  Reply inPath = Fetch("http://127.0.0.1:" + port + "/echo?to=a@b");
  EXPECT_EQ(inPath.result.find("GET /echo?to=a@b HTTP/1.1\n"), 0u) << inPath.result;

  g_Replies.clear();
  int id = Post("http://user:secret@127.0.0.1:" + port + "/echo", "x=1");
  WaitReplies(1);
  ASSERT_EQ(g_Replies.size(), 1u);
  EXPECT_EQ(g_Replies[0].id, id);
  EXPECT_EQ(g_Replies[0].result.find("POST /echo HTTP/1.1\n"), 0u);
  EXPECT_EQ(g_Replies[0].result.find("Authorization"), std::string::npos) << g_Replies[0].result;

  // Nor when a redirect names them.
  Reply moved = Fetch(s_Server->Url("/to?url=http://u:p@127.0.0.1:" + port + "/echo"));
  EXPECT_EQ(moved.result.find("GET /echo HTTP/1.1\n"), 0u) << moved.result;
  EXPECT_EQ(moved.result.find("Authorization"), std::string::npos) << moved.result;
}

// The idle limit is time without a byte, not an average speed: a reply that
// trickles in slower than a byte a second still completes.
TEST_F(HTTPRequests, OnlyAReplySilentForTheIdleTimeFails) {
  HTTP_SetTimeouts(30, 2);
  Reply steady = Fetch(s_Server->Url("/drip?n=3&ms=1300"));
  EXPECT_EQ(steady.result, "ddd");
  EXPECT_EQ(steady.httpStatus, 200);
  EXPECT_EQ(steady.status, 0);

  g_Log.clear();
  Reply silent = Fetch(s_Server->Url("/drip?n=1&ms=5000"));
  EXPECT_EQ(silent.result, "");
  EXPECT_EQ(silent.httpStatus, 200);
  EXPECT_EQ(silent.status, -1);
  EXPECT_NE(g_Log.find("InternetReadFile: "), std::string::npos) << g_Log;
}

TEST_F(HTTPRequests, RequestsFinishedBeforeOneDeliveryArriveNewestFirst) {
  int first = Get(s_Server->Url("/hello"));
  int second = Get(s_Server->Url("/missing"));
  EXPECT_EQ(second, first + 1);
  for (int i = 0; i < 4000 && HTTP_CountRecords(HTTP_STATE_FINISHED) < 2; ++i) {
    HTTP_Poll();
    usleep(5000);
  }
  HTTP_DeliverFinished();
  ASSERT_EQ(g_Replies.size(), 2u);
  EXPECT_EQ(g_Replies[0].id, second);
  EXPECT_EQ(g_Replies[1].id, first);
}

TEST_F(HTTPRequests, StepsGoOnWhileAServerIsSlow) {
  Get(s_Server->Url("/slow?ms=2000"));
  int steps = WaitReplies(1);
  ASSERT_EQ(g_Replies.size(), 1u);
  EXPECT_EQ(g_Replies[0].result, "slow");
  // Each step waited 5 ms; the call never held one for the server's 2 s.
  EXPECT_GT(steps, 100);
}

TEST_F(HTTPRequests, OnlyExactWebSchemesAreRequested) {
  int next = HTTP_NextId();
  EXPECT_EQ(Get("HTTP://127.0.0.1/"), -1);
  EXPECT_EQ(Get("ftp://127.0.0.1/"), -1);
  EXPECT_EQ(Get("http:/127.0.0.1/"), -1);
  EXPECT_EQ(Post("Https://127.0.0.1/", "a"), -1);
  EXPECT_EQ(CallReal("http_get", {5.0}), -1);
  EXPECT_EQ(HTTP_NextId(), next);
  EXPECT_EQ(HTTP_CountRecords(-1), 0);
}

// HTTPS against a certificate made for "localhost" and trusted only through
// CURL_CA_BUNDLE.
TEST_F(HTTPRequests, HttpsVerifiesTheCertificateAndItsHostName) {
  char dir[] = "/tmp/http_tls_XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string cert = std::string(dir) + "/cert.pem", key = std::string(dir) + "/key.pem";
  std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost "
                     "-addext subjectAltName=DNS:localhost -keyout " + key + " -out " + cert + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  {
    HTTP_TestServer tls({"--cert", cert, "--key", key});
    ASSERT_GT(tls.Port(), 0);
    const char* saved = std::getenv("CURL_CA_BUNDLE");
    std::string keep = saved ? saved : "";

    unsetenv("CURL_CA_BUNDLE");
    Reply untrusted = Fetch(tls.Url("/hello", "https", "localhost"));
    EXPECT_EQ(untrusted.httpStatus, 0);
    EXPECT_EQ(untrusted.status, -1);

    setenv("CURL_CA_BUNDLE", cert.c_str(), 1);
    Reply trusted = Fetch(tls.Url("/hello", "https", "localhost"));
    EXPECT_EQ(trusted.result, "hello");
    EXPECT_EQ(trusted.httpStatus, 200);

    Reply otherName = Fetch(tls.Url("/hello", "https", "127.0.0.1"));
    EXPECT_EQ(otherName.httpStatus, 0);
    EXPECT_EQ(otherName.status, -1);

    if (saved) setenv("CURL_CA_BUNDLE", keep.c_str(), 1);
    else unsetenv("CURL_CA_BUNDLE");
  }
  std::system((std::string("rm -rf ") + dir).c_str());
}

namespace {
int g_CleanUps = 0;
int AnswerWithMap(HTTP_REQ_CONTEXT* req, void* arg, int* mapIndex) {
  DS_MapPair pair{"answer", double(*static_cast<int*>(arg)), nullptr};
  *mapIndex = DS_Map_CreateFromPairs(1, &pair);
  return *static_cast<int*>(arg);
}
void CountCleanUp(HTTP_REQ_CONTEXT*) { ++g_CleanUps; }
}  // namespace

// Other callers push finished records with their own callbacks.
TEST_F(HTTPRequests, PushedRecordsAreDeliveredWithTheirOwnCallbacks) {
  int event63 = 63, noEvent = 10;
  g_CleanUps = 0;
  int id = HTTP_NextId();
  EXPECT_EQ(HTTP_PushFinished(AnswerWithMap, CountCleanUp, &event63)->id, id);
  HTTP_PushFinished(AnswerWithMap, CountCleanUp, &noEvent);
  HTTP_DeliverFinished();
  ASSERT_EQ(g_Replies.size(), 2u);
  EXPECT_EQ(g_Replies[0].event, 10);  // no event is sent, yet its map is freed
  EXPECT_TRUE(g_Replies[0].mapFreed);
  EXPECT_EQ(g_Replies[1].event, 63);
  EXPECT_TRUE(g_Replies[1].mapFreed);
  EXPECT_EQ(g_CleanUps, 2);
  EXPECT_EQ(HTTP_CountRecords(-1), 0);
}

TEST_F(HTTPRequests, ShutdownFreesRunningAndWaitingRecords) {
  int arg = 63;
  g_CleanUps = 0;
  Get(s_Server->Url("/hang"));
  HTTP_PushFinished(AnswerWithMap, CountCleanUp, &arg);
  HTTP_Poll();
  EXPECT_EQ(HTTP_CountRecords(-1), 2);
  HTTP_Shutdown();
  EXPECT_EQ(HTTP_CountRecords(-1), 0);
  EXPECT_EQ(g_CleanUps, 1);
  EXPECT_TRUE(g_Replies.empty());
  // Requests work again afterwards.
  EXPECT_EQ(Fetch(s_Server->Url("/hello")).result, "hello");
}
