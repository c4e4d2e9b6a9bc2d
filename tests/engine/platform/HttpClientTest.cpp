/*
 * Runs the HTTPS client against a real TLS server on the loopback address and checks replies,
 * failures, cancellation and address parsing. The test thread starts a request and steps the
 * player loop until the task completes, while the server's handler records the request and gives
 * the prepared reply. The handler shares the recorded requests, the reply and the hang flag with
 * the test, guarded by one mutex. A test sets up the reply or the hang before it sends, and the
 * fixture's destructor releases a held handler before it stops the server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/async/PlayerLoop.h"
#include "engine/async/ThreadPool.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/LocalHttpsServer.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using Tarnvale::Testing::TempDir;

namespace {

constexpr const char* kHost = "api.tarnvale.test";

/// A server for kHost on 127.0.0.1, its authority written to a CA file, and a client that trusts it.
class HttpClientTest : public testing::Test {
protected:
    // The server is constructed from _certificates, so that member must stay declared above
    // _server; members are initialized in declaration order, whatever the order written here.
    HttpClientTest()
        : _certificates(LocalCertificates::Make(kHost)),
          _server(_certificates, [this](const HttpServerRequest& request) { return Serve(request); }) {
        // Port 0 lets the system choose a free port, so parallel test runs do not collide. The
        // returned number goes into every Url.
        _port = _server.Start(0);
        _caFile = (_dir / "ca.pem").string();
        // The stream is a temporary, so the file is complete on disk before a client reads it.
        std::ofstream(_caFile) << _certificates.CaPem;
    }
    // A handler may still be waiting in Serve. It has to be woken before Stop, or the server would
    // be stopped with a handler that cannot finish.
    ~HttpClientTest() override {
        Unhang();
        _server.Stop();
    }

    HttpServerResponse Serve(const HttpServerRequest& request) {
        std::unique_lock lock(_mutex);
        // Recorded before the wait, so a test can tell that the server is holding its request.
        _received.push_back(request);
        // The wait gives up the mutex while it sleeps, which lets the test read _received and lets
        // Unhang change the flag. The predicate guards against spurious wake-ups.
        if (_hang)
            _wake.wait(lock, [this] { return !_hang; });
        return _reply;
    }
    void Unhang() {
        std::lock_guard lock(_mutex);
        // Changed under the mutex so that a handler between testing the flag and going to sleep
        // cannot miss the wake-up.
        _hang = false;
        _wake.notify_all();
    }

    HttpClientOptions Options(double readTimeout = 5) const {
        HttpClientOptions options;
        options.CaFile = _caFile;
        // Maps the test host name to loopback, so no DNS entry is needed while the certificate is
        // still checked against the name.
        options.HostAddresses = {{kHost, "127.0.0.1"}};
        options.ConnectTimeoutSeconds = 2;
        options.ReadTimeoutSeconds = readTimeout;
        return options;
    }
    std::string Url(const std::string& path = "/echo", const std::string& host = kHost) const {
        return "https://" + host + ":" + std::to_string(_port) + path;
    }

    // Drives one request to its end on the test thread and returns the response, or throws what
    // the task holds.
    HttpResponse Run(HttpClient& client, HttpRequest request, CancellationToken ct = {}) {
        auto task = client.SendAsync(std::move(request), ct);
        StepUntilDone(task);
        return task.GetResult();
    }
    template <typename T>
    void StepUntilDone(Task<T>& task, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The loop is stepped by hand because nothing else in the fixture runs it. The wall-clock
        // limit turns a task that never completes into a failed test instead of an endless one.
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
            _loop.Step(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(task.IsCompleted());
    }

    TempDir _dir;
    PlayerLoop _loop;
    LocalCertificates _certificates;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<HttpServerRequest> _received;
    HttpServerResponse _reply{200, "application/json", R"({"ok":true})"};
    bool _hang = false;
    LocalHttpsServer _server;
    int _port = 0;
    std::string _caFile;
};

TEST_F(HttpClientTest, PostsToANamedHostOnLoopbackAndEndsOnTheMainThread) {
    HttpClient client(Options(), &_loop);
    auto task = client.SendAsync({"POST", Url("/fn?x=1"), {{"Content-Type", "application/json"}, {"X-Test", "7"}}, "{}"}, {});
    StepUntilDone(task);
    const HttpResponse response = task.GetResult();
    EXPECT_TRUE(response.Succeeded()) << response.Error;
    EXPECT_EQ(response.Status, 200);
    EXPECT_EQ(response.Body, R"({"ok":true})");
    EXPECT_TRUE(response.HasBody);
    // An ASSERT, because the lines below index the first element.
    ASSERT_EQ(_received.size(), 1u);
    EXPECT_EQ(_received[0].Method, "POST");
    // The query is not part of Path: "/fn?x=1" arrives as "/fn".
    EXPECT_EQ(_received[0].Path, "/fn");
    EXPECT_EQ(_received[0].Body, "{}");
    // Sent as "Content-Type" and found in lower case, so the header lookup ignores case.
    EXPECT_EQ(_received[0].Header("content-type"), "application/json");
    EXPECT_EQ(_received[0].Header("X-Test"), "7");
}

struct FailureRow {
    std::string name;
    // Changes the fixture, the options or the address before the client is built. It takes the
    // base fixture because the derived one is declared further down; the rows cast down to it,
    // which is valid since this table is used only with HttpClientFailureTest.
    std::function<void(HttpClientTest&, HttpClientOptions&, std::string& url)> arrange;
    // The expected HTTP status, or 0 when no HTTP reply was received at all.
    int status;
    std::string errorPart;
};

// Adds public access to protected fixture members, because the lambdas in the table are not
// members and could not reach them.
class HttpClientFailureTest : public HttpClientTest, public testing::WithParamInterface<FailureRow> {
public:
    void SetReply(HttpServerResponse reply) { _reply = std::move(reply); }
    void SetHang() { _hang = true; }
    std::string OtherUrl(const std::string& host) const { return Url("/echo", host); }
};

TEST_P(HttpClientFailureTest, GivesTheStatusAndAnErrorText) {
    const auto& row = GetParam();
    // A read time-out of 0.3 s keeps the hanging row short.
    HttpClientOptions options = Options(0.3);
    std::string url = Url();
    // Must come before the client is constructed, since the options are handed over there.
    row.arrange(*this, options, url);
    HttpClient client(options, &_loop);
    const HttpResponse response = Run(client, {"POST", url, {}, "{}"});
    EXPECT_FALSE(response.Succeeded());
    EXPECT_EQ(response.Status, row.status);
    EXPECT_NE(response.Error.find(row.errorPart), std::string::npos) << response.Error;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, HttpClientFailureTest,
    testing::Values(
        FailureRow{"server_error_keeps_status_reason_and_body",
                   [](HttpClientTest& t, HttpClientOptions&, std::string&) {
                       static_cast<HttpClientFailureTest&>(t).SetReply({500, "text/plain", "boom"});
                   },
                   500, "Internal Server Error"},
        FailureRow{"no_listener",
                   [](HttpClientTest&, HttpClientOptions&, std::string& url) {
                       LocalHttpsServer closed(LocalCertificates::Make(kHost), [](const HttpServerRequest&) {
                           return HttpServerResponse{};
                       });
                       // Starting and then stopping a server yields a port number that was just
                       // free and has no listener any more, so the connection is refused.
                       const int port = closed.Start(0);
                       closed.Stop();
                       url = "https://" + std::string(kHost) + ":" + std::to_string(port) + "/echo";
                   },
                   0, "connect"},
        FailureRow{"hang_past_the_read_time_out",
                   [](HttpClientTest& t, HttpClientOptions&, std::string&) {
                       static_cast<HttpClientFailureTest&>(t).SetHang();
                   },
                   0, "No reply"},
        FailureRow{"authority_not_trusted",
                   [](HttpClientTest&, HttpClientOptions& options, std::string&) { options.CaFile.clear(); }, 0,
                   "not trusted"},
        FailureRow{"certificate_for_another_host",
                   [](HttpClientTest& t, HttpClientOptions& options, std::string& url) {
                       // The other name now leads to the same server, whose certificate was made
                       // for kHost. The connection succeeds and the authority is trusted, so only
                       // the host name check can fail.
                       options.HostAddresses = {{"other.tarnvale.test", "127.0.0.1"}};
                       url = static_cast<HttpClientFailureTest&>(t).OtherUrl("other.tarnvale.test");
                   },
                   0, "not trusted"},
        FailureRow{"missing_ca_file",
                   [](HttpClientTest&, HttpClientOptions& options, std::string&) { options.CaFile += ".missing"; },
                   0, "ca.pem.missing"}),
    [](const testing::TestParamInfo<FailureRow>& info) { return info.param.name; });

// An error status still delivers the body, so callers can read details the server sends with a
// 500.
TEST_F(HttpClientTest, ServerErrorKeepsItsBody) {
    _reply = {500, "text/plain", "boom"};
    HttpClient client(Options(), &_loop);
    const HttpResponse response = Run(client, {"POST", Url(), {}, "{}"});
    EXPECT_EQ(response.Body, "boom");
    EXPECT_TRUE(response.HasBody);
}

TEST_F(HttpClientTest, CancellingAHungRequestEndsTheWaitAtOnceAndAbortsTheTransfer) {
    _hang = true;
    // With a 30 s read time-out, a quick end can come only from the cancellation.
    HttpClient client(Options(30), &_loop);
    CancellationTokenSource source;
    auto task = client.SendAsync({"POST", Url(), {}, "{}"}, source.Token());
    // Wait until the server holds the request, so the abort has a transfer to end.
    for (int i = 0; i < 2000; ++i) {
        {
            // The lock lives in its own block, so it is released before the loop is stepped and
            // the server's handler can take it to record the request.
            std::lock_guard lock(_mutex);
            if (!_received.empty())
                break;
        }
        _loop.Step(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    source.Cancel();
    // A single step must be enough to complete the task after Cancel.
    _loop.Step(0.02f);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
    EXPECT_THROW(task.GetResult(), OperationCanceledException);
    // The worker is free long before the 30 s read time-out.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // The server keeps hanging until the destructor, so the pool can become idle within these 3 s
    // only if the transfer itself was aborted. A completed task alone would not prove that.
    while (!HttpClient::NetworkPool().IsIdle() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(HttpClient::NetworkPool().IsIdle());
}

TEST_F(HttpClientTest, AnAlreadyCancelledTokenSendsNothing) {
    HttpClient client(Options(), &_loop);
    CancellationTokenSource source;
    source.Cancel();
    EXPECT_THROW(
        {
            auto task = client.SendAsync({"POST", Url(), {}, ""}, source.Token());
            task.GetResult();
        },
        OperationCanceledException);
    // Cancelling before the send must stop the request before it reaches the server, not merely
    // discard its reply.
    EXPECT_TRUE(_received.empty());
}

TEST(HttpClientUrlTest, AcceptsOnlyHttpsAddresses) {
    const auto address = HttpClient::ParseUrl("https://a-b.example.test:18443/fn");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->Host, "a-b.example.test");
    EXPECT_EQ(address->Port, 18443);
    EXPECT_EQ(address->Path, "/fn");
    // A missing path becomes "/" and a missing port becomes 443, the HTTPS default.
    EXPECT_EQ(HttpClient::ParseUrl("https://host")->Path, "/");
    EXPECT_EQ(HttpClient::ParseUrl("https://host")->Port, 443);
    // Port 0 and 99999 lie outside 1 to 65535, and "12a" has to be refused as a whole instead of
    // being read as 12.
    for (const char* bad : {"http://host/", "https://", "https://host:0/", "https://host:99999/", "https://ho st/",
                            "https://host:12a/", "https://host/a b", "ftp://host/"})
        EXPECT_FALSE(HttpClient::ParseUrl(bad)) << bad;
    PlayerLoop loop;
    HttpClient client({}, &loop);
    // The statement never asks for the result, so the exception has to leave SendAsync itself and
    // not wait inside the task.
    EXPECT_THROW(auto task = client.SendAsync({"GET", "http://host/", {}, ""}, {}), ArgumentException);
}

} // namespace
