/*
 * Runs the connectivity probe against a local HTTPS server and checks its caching, its handling of
 * overlapping calls, its time limit and its refusal of plain http. Two clocks are at work: the
 * cache's age follows the fake UTC clock, which moves when a test advances it, while waiting and
 * the hang limit run in real time. The server's handler reads atomic flags set by the test and
 * counts requests, and that count shows whether an answer came from the network or the cache. A
 * probe finishes only while the loop is stepped, which Await does.
 */
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/LocalCertificates.h"
#include "engine/platform/LocalHttpsServer.h"
#include "engine/sdk/INetworkReachability.h"
#include "game/services/analytics/ConnectionHelper.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Services::Analytics::ConnectionHelper;

/// The probe against a local server whose answer the test sets, on a fake UTC clock.
class ConnectionHelperTest : public ::testing::Test {
protected:
    static constexpr const char* kHost = "probe.tarnvale.test";

    ConnectionHelperTest() {
        const auto certificates = Engine::LocalCertificates::Make(kHost);
        // The temporary stream closes at the end of this statement, so the CA file is complete
        // before Probe hands its path to the client.
        std::ofstream(temp / "ca.pem") << certificates.CaPem;
        server = std::make_unique<Engine::LocalHttpsServer>(certificates, [this](const Engine::HttpServerRequest&) {
            // Only the first request can be held, and only if holdFirst was set before it came in.
            // The loop below reads the flag again, so clearing it lets that request go.
            const bool held = ++requests == 1 && holdFirst;
            // The cap lies above the probe's five second limit, so a hanging request outlasts the
            // client but still ends.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
            while ((hang || (held && holdFirst)) && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The held request answers 200 even when status is 500, which gives two overlapping
            // probes different answers.
            return Engine::HttpServerResponse{held ? 200 : status.load(), "application/json", "{}"};
        });
        port = server->Start(0);
    }
    ~ConnectionHelperTest() override {
        // Clearing both flags first lets a waiting handler leave its loop within about 10 ms
        // instead of running on to its cap.
        hang = false;
        holdFirst = false;
        server->Stop();
    }

    std::shared_ptr<ConnectionHelper> Probe(std::string url = "") {
        Engine::HttpClientOptions options;
        options.CaFile = (temp / "ca.pem").string();
        // The host name is mapped to loopback, so the URL keeps the name the certificate was made
        // for.
        options.HostAddresses = {{kHost, "127.0.0.1"}};
        if (url.empty())
            url = "https://" + std::string(kHost) + ":" + std::to_string(port) + "/ping";
        return std::make_shared<ConnectionHelper>(url, reachability, clock, options, &loop.Loop());
    }
    bool Ask(ConnectionHelper& probe, double* seconds = nullptr) {
        const auto start = std::chrono::steady_clock::now();
        auto task = probe.IsConnectedAsync();
        const bool answer = Await(task);
        if (seconds)
            *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return answer;
    }
    /// Steps the loop until the probe answers (10 s at most).
    bool Await(Engine::Task<bool>& task) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
            loop.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(task.IsCompleted());
        // A probe that ran out of time counts as false besides the failed expectation, and
        // GetResult is not called on an unfinished task.
        return task.IsCompleted() && task.GetResult();
    }

    TempDir temp;
    LoopStepper loop;
    std::shared_ptr<Engine::FakeUtcClock> clock = std::make_shared<Engine::FakeUtcClock>();
    std::shared_ptr<Engine::NetworkReachabilityStandIn> reachability = std::make_shared<Engine::NetworkReachabilityStandIn>();
    std::unique_ptr<Engine::LocalHttpsServer> server;
    // The handler waits while the test goes on, so these values are shared between threads and
    // must be atomic.
    std::atomic<int> requests{0};
    std::atomic<int> status{200};
    std::atomic<bool> hang{false};
    /// Set before the first request: it waits while this holds, and then answers 200.
    std::atomic<bool> holdFirst{false};
    int port = 0;
};

TEST_F(ConnectionHelperTest, AnswersAreCachedFor180SecondsAndNoNetworkAnswersAtOnce) {
    auto probe = Probe();
    EXPECT_TRUE(Ask(*probe));
    EXPECT_EQ(requests, 1);
    clock->Advance(std::chrono::seconds(10));
    EXPECT_TRUE(Ask(*probe));
    EXPECT_EQ(requests, 1) << "answered from the cache";

    // Losing the network answers false without a request and also overwrites the cached true,
    // which is why the next question is still answered false once the network is back.
    reachability->SetInternetReachability(Engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(Ask(*probe));
    EXPECT_EQ(requests, 1);
    reachability->SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(Ask(*probe)) << "the reset answer stands until its time runs out";

    status = 500;
    clock->Advance(std::chrono::seconds(180));
    EXPECT_FALSE(Ask(*probe));
    EXPECT_EQ(requests, 2);
    status = 200;
    // The 500 was cached at second 190 of the fake clock; at second 369 it is 179 seconds old and
    // still hides the server's recovery.
    clock->Advance(std::chrono::seconds(179));
    EXPECT_FALSE(Ask(*probe));
    EXPECT_EQ(requests, 2) << "a server error is cached too";
}

TEST_F(ConnectionHelperTest, OfTwoOverlappingProbesBothAskAndTheLaterToFinishWins) {
    auto probe = Probe();
    holdFirst = true;
    status = 500;
    auto earlier = probe->IsConnectedAsync();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The second probe may start only after the first has reached the server; otherwise it could
    // be the one that gets held.
    while (requests == 0 && std::chrono::steady_clock::now() < end) {
        loop.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(requests, 1) << "the earlier probe is on its way";
    auto later = probe->IsConnectedAsync();
    EXPECT_FALSE(Await(later)) << "the later probe's own answer";
    EXPECT_FALSE(earlier.IsCompleted());
    EXPECT_EQ(requests, 2) << "the answer was not cached yet: both ask";
    holdFirst = false;
    EXPECT_TRUE(Await(earlier));
    clock->Advance(std::chrono::seconds(10));
    // A kept false from the later probe would fail here, and so would a new request, since the
    // server now answers 500.
    EXPECT_TRUE(Ask(*probe)) << "the earlier probe finished last: its answer is kept";
    EXPECT_EQ(requests, 2);
}

TEST_F(ConnectionHelperTest, AHangingServerIsOfflineAfterFiveSeconds) {
    hang = true;
    auto probe = Probe();
    double seconds = 0;
    EXPECT_FALSE(Ask(*probe, &seconds));
    // The lower bound shows that the probe really waited; the upper one equals the server's cap,
    // so the probe's own limit must have ended the wait.
    EXPECT_GE(seconds, 4.5);
    EXPECT_LT(seconds, 8.0);
}

TEST_F(ConnectionHelperTest, AnAddressThatIsNotHttpsIsLoggedAndNeverAsked) {
    // The capture must exist before Probe, because the address is checked and logged while the
    // probe is being built.
    LogCapture logs;
    auto probe = Probe("http://example.invalid/ping");
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "ConnectivityProbeUrl is not an https:// address"));
    EXPECT_FALSE(logs.Contains(Engine::LogLevel::Error, "example.invalid")) << "settings are never logged";
    EXPECT_FALSE(Ask(*probe));
    EXPECT_EQ(requests, 0);
}

} // namespace
} // namespace Tarnvale::Testing
