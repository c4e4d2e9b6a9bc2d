/*
 * Checks local replacements for a cloud SDK: signed id tokens, a platform that keeps an anonymous
 * user, and an HTTPS backend that redeems reward codes. Platform, backend and test client share
 * one signing secret, so each accepts tokens made by the others. Asynchronous calls are finished
 * by stepping the player loop, while requests travel over a local connection. The signed-in user
 * and the used codes live in files in a temporary directory, so a second object built over the
 * same files plays the part of a restart.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/async/Async.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/HttpClient.h"
#include "engine/sdk/CloudFunctionsStandIn.h"
#include "engine/sdk/CloudIdToken.h"
#include "engine/sdk/CloudPlatformStandIn.h"
#include "engine/sdk/SdkCallLogs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Engine::CloudIdToken;

constexpr const char* kSecret = "stand-in secret";
constexpr const char* kHost = "local-tarnvale-local.functions.tarnvale.test";

// The time in a row is the moment of checking in Unix seconds; the token itself always expires at
// 1000.
struct TokenRow {
    std::string name;
    std::string secret;
    std::int64_t now;
    bool tamper;
    bool accepted;
};

class CloudIdTokenTest : public testing::TestWithParam<TokenRow> {};

TEST_P(CloudIdTokenTest, VerifiesItsSignatureAndExpiry) {
    const auto& row = GetParam();
    std::string token = CloudIdToken::Issue("uid-1", 1000, kSecret);
    // Swaps the third character for one that is sure to differ: 'A' becomes 'B', anything else
    // becomes 'A'. The length stays the same, so the signature has to catch the change.
    if (row.tamper)
        token[2] = token[2] == 'A' ? 'B' : 'A';
    const auto uid = CloudIdToken::Verify(token, row.secret, row.now);
    EXPECT_EQ(uid.has_value(), row.accepted);
    if (row.accepted) {
        EXPECT_EQ(*uid, "uid-1");
    }
}

// Expiry is exclusive: a token that expires at 1000 is accepted at 999 and refused at 1000. The
// remaining rows keep 999, so their refusal cannot come from the time.
INSTANTIATE_TEST_SUITE_P(Tokens, CloudIdTokenTest,
                         testing::Values(TokenRow{"fresh", kSecret, 999, false, true},
                                         TokenRow{"at_expiry", kSecret, 1000, false, false},
                                         TokenRow{"other_secret", "other", 999, false, false},
                                         TokenRow{"changed_claims", kSecret, 999, true, false},
                                         TokenRow{"no_secret", "", 999, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST(CloudIdTokenGarbageTest, RefusesTextsThatAreNoTokens) {
    // Malformed text gives an empty result and not an exception, so callers can treat it like any
    // other refused token.
    for (const char* text : {"", ".", "abc", "abc.def", "!!.??"})
        EXPECT_FALSE(CloudIdToken::Verify(text, kSecret, 0)) << text;
    EXPECT_THROW(CloudIdToken::Issue("u", 1, ""), Engine::InvalidOperationException);
}

class CloudStandIns : public ::testing::Test {
protected:
    // Steps frames until the task is done, for at most 3000 rounds with a millisecond's sleep in
    // each, which leaves time for work on other threads. A failed task throws from GetResult, and
    // the EXPECT_THROW checks around Await rely on that.
    template <typename T>
    T Await(Engine::Task<T> task) {
        for (int i = 0; i < 3000 && !task.IsCompleted(); ++i) {
            loop.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.GetResult();
    }
    // Each call builds a new platform over the same auth state file, so calling it twice in one
    // test simulates the next run of the program.
    std::shared_ptr<Engine::CloudPlatformStandIn> Platform() {
        return std::make_shared<Engine::CloudPlatformStandIn>(logs.Open("cloud"), loopPtr, clock,
                                                              temp / "sdk" / "cloud_auth_state.json", kSecret);
    }
    // Reads one JSON value per line. A line that is not valid JSON throws and fails the test, so
    // the log format is checked along the way.
    std::vector<nlohmann::json> Lines(const char* name) {
        logs.FlushAll();
        std::vector<nlohmann::json> lines;
        std::ifstream file(temp / "sdk" / (std::string(name) + ".jsonl"));
        std::string line;
        while (std::getline(file, line))
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    TempDir temp;
    LoopStepper loop;
    // Points at the stepper's loop without owning it. It is declared after the loop because it
    // takes its address.
    std::shared_ptr<Engine::PlayerLoop> loopPtr{std::shared_ptr<Engine::PlayerLoop>(), &loop.Loop()};
    std::shared_ptr<Engine::FakeUtcClock> clock = std::make_shared<Engine::FakeUtcClock>();
    Engine::SdkCallLogs logs{temp / "sdk"};
};

/// Runs the dependency check to its end without stepping a frame: it ends on the thread pool.
Engine::CloudDependencyStatus CheckWithoutFrames(Engine::CloudPlatformStandIn& platform) {
    // Await is not used here because it steps the loop, which would hide a check that secretly
    // needs a frame to finish.
    auto check = platform.CheckAndFixDependenciesAsync();
    for (int i = 0; i < 3000 && !check.IsCompleted(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(check.IsCompleted()) << "the check completes on the thread pool, with no frame run";
    // An unfinished check is turned into a status, so the test reports a failure without asking a
    // pending task for its result.
    return check.IsCompleted() ? check.GetResult() : Engine::CloudDependencyStatus::UnavailableOther;
}

TEST_F(CloudStandIns, SignInKeepsTheUserForTheNextRunAndTokensCarryIt) {
    auto platform = Platform();
    EXPECT_EQ(CheckWithoutFrames(*platform), Engine::CloudDependencyStatus::Available);
    EXPECT_TRUE(platform->HasDefaultApp());
    EXPECT_FALSE(platform->HasCurrentUser());
    Await(platform->SignInAnonymouslyAsync());
    ASSERT_TRUE(platform->HasCurrentUser());
    const std::string token = Await(platform->GetIdTokenAsync(true));
    // With the clock standing still, the token is valid 3599 seconds from now and refused at 3600,
    // so it lasts exactly one hour.
    EXPECT_EQ(CloudIdToken::Verify(token, kSecret, static_cast<std::int64_t>(clock->UnixSeconds()) + 3599),
              platform->CurrentUserId());
    EXPECT_FALSE(CloudIdToken::Verify(token, kSecret, static_cast<std::int64_t>(clock->UnixSeconds()) + 3600));

    // Reads the user that the first platform stored; the matching id shows it was not simply
    // signed in anew.
    auto next = Platform();
    CheckWithoutFrames(*next);
    EXPECT_EQ(next->CurrentUserId(), platform->CurrentUserId());
    next->SignOut();
    EXPECT_THROW(Await(next->GetIdTokenAsync(true)), Engine::InvalidOperationException);
    // Signing out must also clear the stored state, otherwise this third run would find the user
    // again.
    auto third = Platform();
    CheckWithoutFrames(*third);
    EXPECT_FALSE(third->HasCurrentUser());

    // Each line is turned back into text as a whole, so a token would be found in any field,
    // however deeply nested.
    for (const auto& line : Lines("cloud"))
        EXPECT_EQ(line.dump().find(token), std::string::npos) << "tokens are never recorded";
}

TEST_F(CloudStandIns, ScriptedFailuresAndAnUnavailableCheck) {
    auto platform = Platform();
    // Has to be set before the check runs. An unfavourable status also leaves the platform without
    // a default app.
    platform->SetDependencyStatus(Engine::CloudDependencyStatus::UnavailableMissing);
    EXPECT_EQ(Await(platform->CheckAndFixDependenciesAsync()), Engine::CloudDependencyStatus::UnavailableMissing);
    EXPECT_FALSE(platform->HasDefaultApp());
    // The scripted failure comes out of the awaited task as an exception, and no half-made user is
    // left behind.
    platform->SetSignInFailure("no network");
    EXPECT_THROW(Await(platform->SignInAnonymouslyAsync()), Engine::InvalidOperationException);
    EXPECT_FALSE(platform->HasCurrentUser());
    // With auth unavailable the accessor gives null, a case that calling code has to handle.
    platform->SetAuthAvailable(false);
    EXPECT_EQ(platform->DefaultAuth(), nullptr);
}

/// The local backend on a free port, with a client that trusts its authority.
class CloudFunctionsTest : public CloudStandIns {
protected:
    // The backend starts before any request, because the port is known only from Start and the
    // client needs the ca.pem file, which nothing in the fixture writes itself.
    CloudFunctionsTest() {
        backend = MakeBackend();
        port = backend->Start();
    }
    // Seeds come from the source tree, while the state goes to the temporary directory. Every
    // backend built within one test shares that state file, and the seed file stays a plain input.
    std::unique_ptr<Engine::CloudFunctionsStandIn> MakeBackend() {
        Engine::CloudFunctionsStandInOptions options;
        options.Host = kHost;
        options.CaFile = temp / "sdk" / "ca.pem";
        options.SeedFile = SourceDir() / "content" / "settings" / "RewardCodesStandIn.json";
        options.StateFile = temp / "sdk" / "reward_codes_state.json";
        options.Secret = kSecret;
        return std::make_unique<Engine::CloudFunctionsStandIn>(options, clock, logs.Open("cloud_functions"));
    }
    // The token has three forms: left out, a valid one is issued for "player-1"; nullopt sends no
    // Authorization header; any other text is sent as it stands.
    Engine::HttpResponse Post(const std::string& function, const nlohmann::json& data,
                              std::optional<std::string> token = std::string()) {
        Engine::HttpClientOptions options;
        options.CaFile = (temp / "sdk" / "ca.pem").string();
        options.HostAddresses = {{kHost, "127.0.0.1"}};
        options.ReadTimeoutSeconds = 5;
        Engine::HttpClient client(options, &loop.Loop());
        // Issued against the fake clock, which the backend also uses, so 60 seconds of validity do
        // not depend on how long the test takes.
        if (token && token->empty())
            token = CloudIdToken::Issue("player-1", static_cast<std::int64_t>(clock->UnixSeconds()) + 60, kSecret);
        // The arguments are wrapped in a "data" member, so {"code":"WELCOME"} travels as
        // {"data":{"code":"WELCOME"}}. Replies come back under "result" or "error" in the same
        // way.
        Engine::HttpRequest request{"POST", Url(function), {{"Content-Type", "application/json"}},
                                    nlohmann::json{{"data", data}}.dump()};
        if (token)
            request.Headers.push_back({"Authorization", "Bearer " + *token});
        return Await(client.SendAsync(std::move(request), {}));
    }
    std::string Url(const std::string& path) const {
        return "https://" + std::string(kHost) + ":" + std::to_string(port) + "/" + path;
    }
    static nlohmann::json Body(const Engine::HttpResponse& response) { return nlohmann::json::parse(response.Body); }

    std::unique_ptr<Engine::CloudFunctionsStandIn> backend;
    // Must be set again after each restart, since Url builds every address from it and a new
    // backend may get another port.
    int port = 0;
};

TEST_F(CloudFunctionsTest, RedeemsASeededCodeOnceAndRemembersItAcrossRestarts) {
    auto first = Post("redeemRewardCode", {{"code", "WELCOME"}});
    ASSERT_EQ(first.Status, 200) << first.Body;
    EXPECT_EQ(Body(first), nlohmann::json::parse(R"({"result":{"rewardType":"consumable",
                                                    "payload":{"name":"Crystals","amount":50}}})"));
    // Error status 6 answers a code that is already used, whether by the call above or by the seed
    // file as with SPENT. Status 5 answers a code that does not exist.
    EXPECT_EQ(Body(Post("redeemRewardCode", {{"code", "WELCOME"}}))["error"]["status"], 6);
    EXPECT_EQ(Body(Post("redeemRewardCode", {{"code", "SPENT"}}))["error"]["status"], 6);
    EXPECT_EQ(Body(Post("redeemRewardCode", {{"code", "NOPE"}}))["error"]["status"], 5);

    backend->Stop();
    backend = MakeBackend();
    port = backend->Start();
    EXPECT_EQ(Body(Post("redeemRewardCode", {{"code", "WELCOME"}}))["error"]["status"], 6) << "kept in the state file";
    // A code not yet redeemed still works after the restart, and its nested payload comes through
    // with its structure intact.
    EXPECT_EQ(Body(Post("redeemRewardCode", {{"code", "NESTED"}}))["result"]["payload"]["reward"]["amount"], 300);
}

struct AuthRow {
    std::string name;
    // An empty text must not be used in a row: Post would replace it with a valid token and the
    // call would succeed.
    std::optional<std::string> token;
};

class CloudFunctionsAuthTest : public CloudFunctionsTest, public testing::WithParamInterface<AuthRow> {};

TEST_P(CloudFunctionsAuthTest, RefusesCallsWithoutAValidToken) {
    const auto response = Post("redeemRewardCode", {{"code", "WELCOME"}}, GetParam().token);
    EXPECT_EQ(response.Status, 401);
    // The same code is redeemed again with a valid token. It still pays, so the token is checked
    // before the code is marked as used.
    EXPECT_EQ(Body(Post("redeemRewardCode", {{"code", "WELCOME"}}))["result"]["payload"]["amount"], 50)
        << "the refused call used nothing up";
}

// Rows are built when the suite is registered, before any fixture and its clock exist, so the
// expiry times are written as literals. They must fit the fake clock's start: one second before it
// for the expired token, and 60 seconds after it for the one signed with another secret, so that
// only the signature is wrong there.
INSTANTIATE_TEST_SUITE_P(
    Tokens, CloudFunctionsAuthTest,
    testing::Values(AuthRow{"missing", std::nullopt}, AuthRow{"garbage", "not-a-token"},
                    AuthRow{"expired", CloudIdToken::Issue("p", 1767225600 - 1, kSecret)},
                    AuthRow{"other_secret", CloudIdToken::Issue("p", 1767225600 + 60, "other")}),
    [](const auto& info) { return info.param.name; });

TEST_F(CloudFunctionsTest, GeneratesListsAndRemovesCodes) {
    const auto generated = Body(Post("generateRewardCode", {{"rewardType", "consumable"},
                                                            {"payload", {{"name", "Coins"}, {"amount", 5}}},
                                                            {"expiresAt", "2026-01-02T00:00:00Z"},
                                                            {"notes", nullptr}}));
    const std::string code = generated["result"]["code"];
    EXPECT_EQ(code.size(), 8u);
    // The time comes back in one normal form with milliseconds, not as the text that was sent.
    EXPECT_EQ(generated["result"]["expiresAt"], "2026-01-02T00:00:00.000Z");
    // A missing reward type is refused with status 3 before a code is made.
    EXPECT_EQ(Body(Post("generateRewardCode", {{"rewardType", nullptr}}))["error"]["status"], 3);

    const auto used = Body(Post("listRewardCodes", {{"status", "used"}, {"limit", 10}}))["result"]["items"];
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]["code"], "SPENT");
    EXPECT_EQ(used[0]["isExpired"], false);
    // This count and the single used code above depend on the seed file, so adding or removing
    // seeded codes means changing them here too.
    EXPECT_EQ(Body(Post("listRewardCodes", nlohmann::json::object()))["result"]["items"].size(), 5u);

    EXPECT_EQ(Body(Post("removeRewardCode", {{"code", code}}))["result"]["code"], code);
    // Removing is not repeatable: the second call finds nothing and answers 5, as for any unknown
    // code.
    EXPECT_EQ(Body(Post("removeRewardCode", {{"code", code}}))["error"]["status"], 5);
    EXPECT_EQ(Post("unknownFunction", nlohmann::json::object()).Status, 404);
}

TEST_F(CloudFunctionsTest, ABrokenStateFileMakesCodesUnavailableAndStaysAsItWas) {
    backend->Stop();
    {
        // The temporary stream closes at the end of this statement, so the broken text is on disk
        // before the next backend reads it. The old backend is stopped first so that it cannot
        // write over it.
        std::ofstream(temp / "sdk" / "reward_codes_state.json") << "{broken";
    }
    // Must exist before the backend starts, because the error is logged while the state is being
    // read.
    LogCapture log;
    backend = MakeBackend();
    port = backend->Start();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "reward_codes_state.json"));
    EXPECT_EQ(Body(Post("redeemRewardCode", {{"code", "WELCOME"}}))["error"]["status"], 14);
    std::ifstream file(temp / "sdk" / "reward_codes_state.json");
    // Compared after the start and after a refused call, so neither may replace the unreadable
    // state with a fresh one and forget which codes were used.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "{broken");
}

TEST_F(CloudFunctionsTest, AnswersThePingWithoutAToken) {
    Engine::HttpClientOptions options;
    options.CaFile = (temp / "sdk" / "ca.pem").string();
    options.HostAddresses = {{kHost, "127.0.0.1"}};
    Engine::HttpClient client(options, &loop.Loop());
    // Sent directly and not through Post, which would make it a POST with a JSON body. No headers
    // are given, so the 200 shows that this path is exempt from the token check.
    const auto response = Await(client.SendAsync({"GET", Url("ping"), {}, ""}, {}));
    EXPECT_EQ(response.Status, 200);
}

} // namespace
} // namespace Tarnvale::Testing
