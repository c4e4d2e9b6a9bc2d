/*
 * Checks the client for reward codes against a local HTTPS backend: what it sends, how it reads
 * the reply, and which failure each kind of trouble becomes. A test scripts the backend's reply,
 * starts a call, steps the loop until the task finishes and then looks at the result and the
 * recorded requests. Bad arguments throw from the call itself, a failing token provider passes
 * through unchanged, and trouble with the reply or the transport arrives as a
 * RewardCodeServiceException. The last test cancels a call whose reply is being held back.
 */
#include <fstream>
#include <functional>

#include "engine/platform/LocalCertificates.h"

#include "engine/sdk/CloudIdToken.h"
#include "game/services/rewardcodes/RewardCodeJson.h"
#include "game/services/rewardcodes/RewardCodeServiceException.h"
#include "tests/game/services/RewardCodesFixture.h"

namespace Tarnvale::Testing {
namespace {

using RewardCodes::RewardCodeServiceException;

class RewardCodeServiceTest : public RewardCodesFixture {
protected:
    std::shared_ptr<FixedTokenProvider> ValidToken() {
        // The time given to Issue lies 600 s ahead of the fixture's clock, not the machine's, so
        // it moves with the clock the tests use.
        return std::make_shared<FixedTokenProvider>(
            Engine::CloudIdToken::Issue("player-1", static_cast<std::int64_t>(clock->UnixSeconds()) + 600, kSecret));
    }
    Engine::HttpServerRequest OnlyRequest() {
        const auto requests = backend->Requests();
        // An ASSERT cannot be used in a function that returns a value, so a wrong count is only
        // noted here. The empty request returned for an empty list lets the caller's checks fail
        // without reading a missing element.
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? Engine::HttpServerRequest{} : requests.front();
    }
};

TEST_F(RewardCodeServiceTest, RedeemPostsTheNormalisedCodeWithItsTokenAndGivesTheReward) {
    auto provider = ValidToken();
    auto client = Client(provider);
    EXPECT_EQ(client->BaseUrl(), "https://local-tarnvale-local.functions.tarnvale.test:" + std::to_string(port));
    // No reply is scripted, so the backend works out this one itself. The spaces and lower case
    // are there to be normalised: the body checked below must carry "WELCOME".
    const auto result = Await(client->RedeemRewardCodeAsync(" welcome ", {}));
    EXPECT_EQ(result.RewardType, "consumable");
    ASSERT_TRUE(result.Payload);
    EXPECT_EQ(RewardCodes::RewardCodeJson::ReadRewardPayload(*result.Payload).Amount, 50);

    const auto request = OnlyRequest();
    EXPECT_EQ(request.Path, "/redeemRewardCode");
    EXPECT_EQ(request.Body, R"({"data":{"code":"WELCOME"}})");
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("Authorization"), "Bearer " + provider->Token);
}

TEST_F(RewardCodeServiceTest, SendsNoAuthorizationWithoutAProviderOrWithABlankToken) {
    // The three cases are no provider, an empty token and a token of blanks. The last would
    // otherwise produce a header that has the Bearer prefix but no usable token.
    for (auto provider : std::vector<std::shared_ptr<FixedTokenProvider>>{
             nullptr, std::make_shared<FixedTokenProvider>(""), std::make_shared<FixedTokenProvider>("  ")}) {
        backend->SetScriptedReply(Engine::CloudFunctionsStandIn::ScriptedReply{200, R"({"result":{"code":"X"}})"});
        auto task = Client(provider)->RemoveRewardCodeAsync("x", {});
        EXPECT_EQ(Await(std::move(task)).Code, "X");
    }
    // The header must be absent altogether. One sent with an empty value would also fail this
    // check.
    for (const auto& request : backend->Requests())
        EXPECT_FALSE(request.Header("Authorization")) << request.Header("Authorization").value_or("");
}

TEST_F(RewardCodeServiceTest, WritesEveryListMemberInOrderWithNulls) {
    backend->SetScriptedReply(Engine::CloudFunctionsStandIn::ScriptedReply{
        200, R"({"result":{"items":[{"code":"A","generatedAt":{"_seconds":60,"_nanoseconds":999},"isExpired":true}],
                 "nextPageCursor":null}})"});
    RewardCodes::ListRewardCodesPayload payload;
    // Only the limit is set. The body is compared as text, so the members left unset must appear
    // as null and the order of the four is fixed.
    payload.Limit = 5;
    const auto result = Await(Client(ValidToken())->ListRewardCodesAsync(payload, {}));
    EXPECT_EQ(OnlyRequest().Body,
              R"({"data":{"status":null,"limit":5,"startAfter":null,"includeExpired":null}})");
    ASSERT_EQ(result.Items.size(), 1u);
    EXPECT_TRUE(result.Items[0].IsExpired);
    ASSERT_TRUE(result.Items[0].GeneratedAt);
    // 60 s and 999 ns: one minute past the epoch plus 9 ticks of 100 ns.
    EXPECT_EQ(result.Items[0].GeneratedAt->ToDateTimeOffset().time_since_epoch(),
              std::chrono::seconds(60) + RewardCodes::Ticks(9));
}

TEST_F(RewardCodeServiceTest, ArgumentsAreCheckedBeforeAnythingIsSent) {
    auto provider = ValidToken();
    auto client = Client(provider);
    for (const char* code : {"", "   ", "\t\n"})
        EXPECT_THROW(
            {
                try {
                    // The exception comes from the call, before a task is returned. The inner
                    // handler checks the message and throws again so that the surrounding check
                    // still sees the type.
                    auto task = client->RedeemRewardCodeAsync(code, {});
                } catch (const Engine::ArgumentException& e) {
                    EXPECT_STREQ(e.what(), "Code can not be empty");
                    throw;
                }
            },
            Engine::ArgumentException);
    EXPECT_THROW(auto task = client->RemoveRewardCodeAsync(" ", {}), Engine::ArgumentException);
    // An empty payload passes the argument checks of the call but fails when it is written as
    // JSON, still before a task is returned.
    EXPECT_THROW(auto task = client->GenerateRewardCodeAsync({}, {}), RewardCodes::JsonSerializationException)
        << "a null rewardType";
    // Not even the token is asked for when the arguments are wrong.
    EXPECT_EQ(provider->Calls, 0);
    EXPECT_TRUE(backend->Requests().empty());
    try {
        RewardCodes::RewardCodeService(" ", "", nullptr, std::make_shared<Engine::HttpClient>(), Endpoint());
        FAIL();
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Project id can not be empty");
    }
}

TEST_F(RewardCodeServiceTest, ATokenProviderFailurePassesThroughUnwrapped) {
    auto provider = ValidToken();
    // A text set here makes the provider fail with that message when it is asked for a token.
    provider->Failure = "Firebase auth user is not available";
    auto task = Client(provider)->RedeemRewardCodeAsync("WELCOME", {});
    ASSERT_TRUE(Finish(task));
    try {
        task.GetResult();
        // The service's own exception gets a separate handler, so a wrapped failure is reported as
        // such and not as an unexpected type.
        FAIL();
    } catch (const RewardCodeServiceException&) {
        FAIL() << "wrapped";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Firebase auth user is not available");
    }
    // Without a token the request is never sent.
    EXPECT_TRUE(backend->Requests().empty());
}

struct OutcomeRow {
    std::string name;
    int httpStatus;
    std::string body;
    std::string message; ///< the start of the failure's message
    // The status inside the reply's error object, not the HTTP status. It is 0 when the reply
    // gives none or could not be used.
    int status;
    // When false, the raw payload is not checked at all, as for the empty body.
    bool rawPayloadIsBody;
};

class RewardCodeOutcomeTest : public RewardCodeServiceTest, public testing::WithParamInterface<OutcomeRow> {};

TEST_P(RewardCodeOutcomeTest, TurnsTheReplyIntoTheFailure) {
    const auto& row = GetParam();
    backend->SetScriptedReply(Engine::CloudFunctionsStandIn::ScriptedReply{row.httpStatus, row.body});
    auto task = Client(ValidToken())->ListRewardCodesAsync({}, {});
    ASSERT_TRUE(Finish(task));
    try {
        task.GetResult();
        FAIL() << "no failure";
    } catch (const RewardCodeServiceException& e) {
        // Tests the start of the message only, so a parse failure may go on with details of what
        // was wrong.
        EXPECT_EQ(std::string(e.what()).rfind(row.message, 0), 0u) << e.what();
        EXPECT_EQ(e.Status(), row.status);
        if (row.rawPayloadIsBody) {
            EXPECT_EQ(e.RawPayload(), row.body);
        }
    }
}

// The HTTP status is looked at before the body: with 500 the error inside, status 13 and message
// "x", is ignored, and the failure is "HTTP 500: Internal Server Error" with status 0. With 200
// the body decides, and its members must have the right type: the status "5" written as a string
// is a parse failure, while the number 5 is passed on.
INSTANTIATE_TEST_SUITE_P(
    Replies, RewardCodeOutcomeTest,
    testing::Values(
        OutcomeRow{"error_with_status_and_message", 200, R"({"error":{"status":5,"message":"Reward code not found"}})",
                   "Reward code not found", 5, true},
        OutcomeRow{"error_without_message", 200, R"({"error":{"status":6}})", "Unknown error", 6, true},
        OutcomeRow{"error_without_status", 200, R"({"error":{"message":"m"}})", "m", 0, true},
        OutcomeRow{"empty_body", 200, "", "Unknown error", 0, false},
        OutcomeRow{"empty_object", 200, "{}", "Unknown error", 0, true},
        OutcomeRow{"null_result", 200, R"({"result":null})", "Unknown error", 0, true},
        OutcomeRow{"malformed", 200, "{not json", "Failed to parse Cloud Function response", 0, true},
        OutcomeRow{"string_status", 200, R"({"error":{"status":"5","message":"m"}})",
                   "Failed to parse Cloud Function response", 0, true},
        OutcomeRow{"item_without_code", 200, R"({"result":{"items":[{"rewardType":"x"}]}})",
                   "Failed to parse Cloud Function response", 0, true},
        OutcomeRow{"not_an_object", 200, "[1,2]", "Failed to parse Cloud Function response", 0, true},
        OutcomeRow{"server_error_is_not_parsed", 500, R"({"error":{"status":13,"message":"x"}})",
                   "HTTP 500: Internal Server Error", 0, true},
        OutcomeRow{"unauthenticated", 401, R"({"error":{"status":16}})", "HTTP 401: Unauthorized", 0, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(RewardCodeServiceTest, AMalformedReplyKeepsTheJsonFailureInside) {
    backend->SetScriptedReply(Engine::CloudFunctionsStandIn::ScriptedReply{200, "{not json"});
    auto task = Client(ValidToken())->RedeemRewardCodeAsync("A", {});
    ASSERT_TRUE(Finish(task));
    try {
        task.GetResult();
        FAIL();
    } catch (const RewardCodeServiceException& e) {
        // The JSON failure is kept as the inner exception, and rethrowing it is the way to check
        // its type.
        EXPECT_THROW(std::rethrow_exception(e.InnerException()), RewardCodes::JsonSerializationException);
    }
}

/// Failures of the transport: the message is "HTTP 0: ..." with status 0.
struct TransportRow {
    std::string name;
    // Takes the base fixture because the derived one is declared further down. The lambdas cast to
    // it, which holds because these rows are run by RewardCodeTransportTest alone.
    std::function<void(RewardCodeServiceTest&)> arrange;
    std::string detail;
};

// The methods are public so that the lambdas in the rows, which stand outside the class, can call
// them.
class RewardCodeTransportTest : public RewardCodeServiceTest, public testing::WithParamInterface<TransportRow> {
public:
    // The last value makes the backend hold the reply back until ReleaseHangs is called.
    void Hang() { backend->SetScriptedReply(Engine::CloudFunctionsStandIn::ScriptedReply{200, "", true}); }
    void StopBackend() { backend->Stop(); }
    void DistrustBackend() {
        // The client reads its CA file at each request: another authority there leaves the
        // backend's certificate untrusted.
        std::ofstream(temp / "sdk" / "ca.pem") << Engine::LocalCertificates::Make(kHost).CaPem;
    }
};

TEST_P(RewardCodeTransportTest, FailsWithStatusZero) {
    GetParam().arrange(*this);
    // The limit of 0.3 keeps the hanging case short. It is the read time-out that must end that
    // call, as nothing releases the reply before the checks.
    auto task = Client(ValidToken(), 0.3)->RedeemRewardCodeAsync("WELCOME", {});
    ASSERT_TRUE(Finish(task));
    try {
        task.GetResult();
        FAIL();
    } catch (const RewardCodeServiceException& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("HTTP 0: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().detail), std::string::npos) << message;
        EXPECT_EQ(e.Status(), 0);
    }
    // Runs for each row, though only the hanging one leaves a reply to let go.
    backend->ReleaseHangs();
}

// The details are fragments looked for anywhere after the "HTTP 0: " prefix, so the rest of the
// wording may change.
INSTANTIATE_TEST_SUITE_P(
    Transport, RewardCodeTransportTest,
    testing::Values(
        TransportRow{"no_listener", [](RewardCodeServiceTest& t) { static_cast<RewardCodeTransportTest&>(t).StopBackend(); },
                     "connect"},
        TransportRow{"hang_past_the_read_time_out",
                     [](RewardCodeServiceTest& t) { static_cast<RewardCodeTransportTest&>(t).Hang(); }, "No reply"},
        TransportRow{"untrusted_certificate",
                     [](RewardCodeServiceTest& t) { static_cast<RewardCodeTransportTest&>(t).DistrustBackend(); },
                     "not trusted"}),
    [](const auto& info) { return info.param.name; });

TEST_F(RewardCodeServiceTest, CancellingAHungRedeemEndsItAtOnceAndNeverSendsItAgain) {
    backend->SetScriptedReply(Engine::CloudFunctionsStandIn::ScriptedReply{200, "", true});
    Engine::CancellationTokenSource source;
    // The limit of 30 is far longer than in the transport tests, so that the cancel ends the call
    // and not the time-out.
    auto task = Client(ValidToken(), 30)->RedeemRewardCodeAsync("WELCOME", source.Token());
    // Cancelling must hit a transfer under way, so the test first waits until the backend has seen
    // the request. The 3000 rounds, each with a sleep of at least 1 ms, bound that wait.
    for (int i = 0; i < 3000 && backend->Requests().empty(); ++i) {
        loop.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(backend->Requests().size(), 1u);
    source.Cancel();
    // A single step must be enough for the task to end as cancelled, although the backend has
    // still not answered.
    loop.Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Status(), Engine::TaskStatus::Canceled);
    // The task ends before the network thread does, so the pool gets up to 3 s of real time to
    // become idle. The reply is still held back meanwhile, so an idle pool means the transfer was
    // broken off and did not finish normally.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!Engine::HttpClient::NetworkPool().IsIdle() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(Engine::HttpClient::NetworkPool().IsIdle()) << "the transfer was aborted";
    backend->ReleaseHangs();
    // Counted again after the release, since a redeem sent twice could use up a code the player
    // gave only once.
    EXPECT_EQ(backend->Requests().size(), 1u);
}

} // namespace
} // namespace Tarnvale::Testing
