/*
 * Builds the whole path of a reward code, from sign-in to redeemed payload, inside one test
 * process. The platform issues tokens and the backend checks them with one shared secret and one
 * fake clock, while a client from Client reaches the backend over real sockets. The constructor
 * wires this up but does not call Init on the bridge, so a test picks the moment of the start.
 * Tasks advance when Finish or Await steps the loop. FixedTokenProvider replaces the token service
 * where a test wants to choose the token or the failure itself.
 */
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "engine/platform/Application.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/sdk/CloudFunctionsStandIn.h"
#include "engine/sdk/CloudPlatformStandIn.h"
#include "engine/sdk/SdkCallLogs.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "game/services/cloud/FirebaseService.h"
#include "game/services/rewardcodes/FirebaseRewardCodeAuthTokenService.h"
#include "game/services/rewardcodes/RewardCodeService.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {

namespace RewardCodes = Services::RewardCodes;
namespace Cloud = Services::Cloud;

/// The reward-code road on this machine: the cloud platform stand-in and its bridge, the local
/// backend on a free port of 127.0.0.1 with its own authority, and a client that trusts it, all
/// on a stepped loop and a fake clock.
class RewardCodesFixture : public ::testing::Test {
protected:
    static constexpr const char* kSecret = "reward-code test secret";
    static constexpr const char* kProjectId = "tarnvale-local";
    // Made of "local", a dash, kProjectId and the domain in Endpoint; these have to change
    // together, because the backend and HostAddresses use the full name.
    static constexpr const char* kHost = "local-tarnvale-local.functions.tarnvale.test";

    RewardCodesFixture() {
        application->SetIsDebugBuild(false);
        platform = std::make_shared<Engine::CloudPlatformStandIn>(logs.Open("cloud"), loopPtr, clock,
                                                                  temp / "sdk" / "cloud_auth_state.json", kSecret);
        firebase = std::make_shared<Cloud::FirebaseService>(platform, prefs, application, loopPtr);
        Engine::CloudFunctionsStandInOptions options;
        options.Host = kHost;
        // ClientOptions hands the same path to the HTTP client, so both sides use one authority
        // file.
        options.CaFile = temp / "sdk" / "ca.pem";
        options.SeedFile = SourceDir() / "content" / "settings" / "RewardCodesStandIn.json";
        options.StateFile = temp / "sdk" / "reward_codes_state.json";
        options.Secret = kSecret;
        backend = std::make_unique<Engine::CloudFunctionsStandIn>(options, clock, logs.Open("cloud_functions"));
        // The port is known only from here on, and Endpoint and Client read it.
        port = backend->Start();
    }
    ~RewardCodesFixture() override {
        // As the run ends: the scope disposes, then a few frames let what it cancelled unwind.
        firebase->Dispose();
        loop.Step(3);
        backend->Stop();
    }

    Engine::HttpClientOptions ClientOptions(double readTimeout = 5) const {
        Engine::HttpClientOptions options;
        options.CaFile = (temp / "sdk" / "ca.pem").string();
        options.HostAddresses = {{kHost, "127.0.0.1"}};
        options.ConnectTimeoutSeconds = 2;
        options.ReadTimeoutSeconds = readTimeout;
        return options;
    }
    RewardCodes::RewardCodeEndpoint Endpoint() const {
        return {".functions.tarnvale.test:" + std::to_string(port), "local"};
    }
    std::shared_ptr<RewardCodes::RewardCodeService> Client(
        std::shared_ptr<RewardCodes::IRewardCodeAuthTokenProvider> provider, double readTimeout = 5) const {
        // The HTTP client gets a bare pointer to a loop that the fixture owns, so a client must
        // not outlive the fixture.
        return std::make_shared<RewardCodes::RewardCodeService>(
            kProjectId, "", std::move(provider), std::make_shared<Engine::HttpClient>(ClientOptions(readTimeout), loopPtr.get()),
            Endpoint());
    }
    std::shared_ptr<RewardCodes::FirebaseRewardCodeAuthTokenService> TokenService() {
        return std::make_shared<RewardCodes::FirebaseRewardCodeAuthTokenService>(firebase, platform, clock);
    }

    /// Steps frames (with real time for the sockets) until the task ends; false when it did not.
    template <typename T>
    bool Finish(Engine::Task<T>& task, double seconds = 8) {
        // The deadline runs on the real steady clock, since a deadline on the fake one would never
        // come unless a test advanced it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
            loop.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.IsCompleted();
    }
    template <typename T>
    T Await(Engine::Task<T> task) {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that gives one back.
        EXPECT_TRUE(Finish(task));
        return task.GetResult();
    }

    // Members are destroyed in reverse order, so the folder and the loop outlast the objects below
    // that use them. The initialisers of loopPtr, prefs and logs also need these two to exist
    // first.
    TempDir temp;
    LoopStepper loop;
    // Points at the loop member but owns nothing, so dropping the last copy deletes nothing.
    std::shared_ptr<Engine::PlayerLoop> loopPtr{std::shared_ptr<Engine::PlayerLoop>(), &loop.Loop()};
    std::shared_ptr<Engine::FakeUtcClock> clock = std::make_shared<Engine::FakeUtcClock>();
    std::shared_ptr<Engine::Application> application = std::make_shared<Engine::Application>();
    std::shared_ptr<Core::EnginePrefsService> prefs =
        std::make_shared<Core::EnginePrefsService>(std::make_shared<Engine::PlayerPrefs>(temp / "prefs.json"));
    Engine::SdkCallLogs logs{temp / "sdk"};
    std::shared_ptr<Engine::CloudPlatformStandIn> platform;
    std::shared_ptr<Cloud::FirebaseService> firebase;
    std::unique_ptr<Engine::CloudFunctionsStandIn> backend;
    int port = 0;
};

/// A token provider that answers what it is told, and counts its calls.
class FixedTokenProvider final : public RewardCodes::IRewardCodeAuthTokenProvider {
public:
    explicit FixedTokenProvider(std::string token) : Token(std::move(token)) {}
    Engine::Task<std::string> GetBearerTokenAsync(Engine::CancellationToken) override {
        // Counted before the failure check, so calls that fail are included.
        ++Calls;
        // This is a plain function and not a coroutine, so the exception leaves the call itself
        // instead of arriving in the returned task.
        if (Failure)
            throw Engine::InvalidOperationException(*Failure);
        return Engine::FromResult(Token);
    }
    std::string Token;
    std::optional<std::string> Failure;
    int Calls = 0;
};

} // namespace Tarnvale::Testing
