/*
 * Drives the reward-code screen from a typed code to a given reward, against a backend that
 * answers when the test says so. Redeem() types and clicks; the fake stores the code and returns
 * an unfinished task; Reply() or Fail() finishes it, and the next step lets the presenter react.
 * Between those calls a test can press again, close the screen or destroy the presenter. The
 * failure cases share one parameterised test that checks the box, the log and the unchanged
 * amount. The last test uses the real client against a stopped local server.
 */
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/HttpClient.h"
#include "engine/sdk/CloudFunctionsStandIn.h"
#include "engine/sdk/SdkCallLogs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/ads/ErrorMessageScreen.h"
#include "game/presentation/ads/RewardCodeScreen.h"
#include "game/presentation/ads/RewardCodeScreenPresenter.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/services/rewardcodes/IRewardCodeService.h"
#include "game/services/rewardcodes/RewardCodeService.h"
#include "game/services/rewardcodes/RewardCodeServiceException.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

namespace RewardCodes = Services::RewardCodes;
using Gameplay::Ui::Ads::ErrorMessageScreen;
using Gameplay::Ui::Ads::RewardCodeScreen;
using Gameplay::Ui::Ads::RewardCodeScreenPresenter;
using Gameplay::Ui::Ads::RewardCodeScreenServices;

/// A backend whose redeem replies wait until the test answers them.
class FakeRewardCodes final : public RewardCodes::IRewardCodeService {
public:
    Engine::Task<RewardCodes::GenerateRewardCodeResult> GenerateRewardCodeAsync(RewardCodes::GenerateRewardCodePayload,
                                                                                Engine::CancellationToken) override {
        co_return RewardCodes::GenerateRewardCodeResult{};
    }
    Engine::Task<RewardCodes::ListRewardCodesResult> ListRewardCodesAsync(RewardCodes::ListRewardCodesPayload,
                                                                          Engine::CancellationToken) override {
        co_return RewardCodes::ListRewardCodesResult{};
    }
    // Not a coroutine, unlike its neighbours: it hands out the task of a completion source kept in
    // pending, so the caller waits until Reply or Fail completes it. codes and pending grow
    // together, one entry for each call, so codes.size() counts the requests.
    Engine::Task<RewardCodes::RedeemRewardCodeResult> RedeemRewardCodeAsync(const std::string& code,
                                                                            Engine::CancellationToken) override {
        codes.push_back(code);
        pending.push_back(std::make_unique<Engine::TaskCompletionSource<RewardCodes::RedeemRewardCodeResult>>());
        return pending.back()->Task();
    }
    Engine::Task<RewardCodes::RemoveRewardCodeResult> RemoveRewardCodeAsync(const std::string&,
                                                                            Engine::CancellationToken) override {
        co_return RewardCodes::RemoveRewardCodeResult{};
    }

    // Answers the latest redeem, so one must have been made: back() on an empty vector is
    // undefined. The payload has to be valid JSON, or parse throws in the test itself; an unusable
    // reward is therefore written as JSON of the wrong shape, such as [3].
    void Reply(const std::string& payload) {
        RewardCodes::RedeemRewardCodeResult result;
        result.RewardType = "consumable";
        result.Payload = nlohmann::ordered_json::parse(payload);
        pending.back()->TrySetResult(std::move(result));
    }
    void Fail(std::exception_ptr error) { pending.back()->TrySetException(std::move(error)); }

    std::vector<std::string> codes;
    std::vector<std::unique_ptr<Engine::TaskCompletionSource<RewardCodes::RedeemRewardCodeResult>>> pending;
};

/// Level_1 booted headless, with a reward-code presenter of its own over the level's screens,
/// ledger and input, and a backend the test answers.
class LevelRewardCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        _run.Step(5);
        auto* level = _run.LevelContainer();
        _factory = level->Resolve<Gameplay::Ui::ScreenFactory>();
        _ledger = level->Resolve<Consumables::ConsumablesService>();
        _catalogue = level->Resolve<Consumables::ConsumablesData>();
        _input = level->Resolve<Gameplay::Player::PlayerInputService>();
    }
    // A test may have dropped the presenter itself. One that is left is stopped here, while the
    // level is still alive, and the steps let the close run.
    void TearDown() override {
        if (_presenter)
            _presenter->Stop();
        _run.Step(3);
    }

    // With no arguments the presenter gets the fake backend; a given service replaces it, and
    // withService false leaves the presenter without a client.
    RewardCodeScreen& Open(std::shared_ptr<RewardCodes::IRewardCodeService> service = nullptr, bool withService = true) {
        RewardCodeScreenServices services{_input.get(), _ledger, _catalogue, nullptr, nullptr};
        if (withService)
            services.RewardCodes = service ? service : _backend;
        _presenter = std::make_unique<RewardCodeScreenPresenter>(*_factory, services);
        // Subscribed before RunAsync, so that actions published while the screen opens are
        // recorded too.
        _actions = _presenter->OnActionAsObservable().Subscribe(
            [this](const Gameplay::Ui::ScreenActionInfo& info) { _actionNames.push_back(info.ActionName()); });
        _presenter->RunAsync(Gameplay::Ui::ScreenOpenType::Auto, _cts.Token()).Forget();
        _run.Step(1);
        return *_presenter->Screen();
    }
    void Redeem(const std::string& code) {
        _presenter->Screen()->SetCode(code);
        _presenter->Screen()->RedeemButton()->InvokeClick();
        _run.Step(1);
    }
    int Amount(const std::string& name) {
        int amount = 0;
        _ledger->TryGetAmount(*_catalogue->GetData(name)->Id(), amount);
        return amount;
    }
    // True only if all three are enabled, so a false result does not tell which one is off.
    bool ControlsEnabled() const {
        RewardCodeScreen* screen = _presenter->Screen();
        return screen->CodeInput()->Interactable() && screen->RedeemButton()->Interactable() &&
               screen->PasteButton()->Interactable();
    }
    ErrorMessageScreen* Box() { return _presenter->ErrorMessage().Screen(); }
    // The placeholder turns a missing box into a readable mismatch instead of a null access.
    std::string BoxTitle() { return Box() ? Box()->TitleLabel()->GetText() : std::string("<no box>"); }

    TempDir _data;
    StartupHarness _run{_data.Path()};
    std::shared_ptr<Gameplay::Ui::ScreenFactory> _factory;
    std::shared_ptr<Consumables::ConsumablesService> _ledger;
    std::shared_ptr<Consumables::ConsumablesData> _catalogue;
    std::shared_ptr<Gameplay::Player::PlayerInputService> _input;
    std::shared_ptr<FakeRewardCodes> _backend = std::make_shared<FakeRewardCodes>();
    Engine::CancellationTokenSource _cts;
    std::unique_ptr<RewardCodeScreenPresenter> _presenter;
    std::shared_ptr<Engine::IDisposable> _actions;
    std::vector<std::string> _actionNames;
};

TEST_F(LevelRewardCodeTest, ABlankFieldAsksNothingAndKeepsTheControls) {
    Open();
    // Spaces only: the code counts as blank, so no request is made and no error box appears.
    Redeem("   ");
    EXPECT_TRUE(_backend->codes.empty());
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_FALSE(_presenter->ErrorMessage().IsRunning());
}

TEST_F(LevelRewardCodeTest, ARedeemGivesAtOnceAndTheClaimClearsAndCloses) {
    LogCapture log;
    RewardCodeScreen& screen = Open();
    const int before = Amount("Crystals");
    Redeem("  welcome ");
    ASSERT_EQ(_backend->codes, (std::vector<std::string>{"welcome"}));
    EXPECT_FALSE(ControlsEnabled()) << "the controls rest while the backend answers";
    screen.RedeemButton()->InvokeClick(); // as a press that got through the disabled button
    _run.Step(1);
    EXPECT_EQ(_backend->codes.size(), 1u) << "a second press during a redeem is ignored";

    // Crystals is in the catalogue and Gems is not: the known part is given, the unknown one is
    // logged as a warning, and the redeem still counts as a success.
    _backend->Reply(R"({"consumables": [{"name": "Crystals", "amount": 50}, {"name": "Gems", "amount": 3}]})");
    _run.Step(1);
    EXPECT_EQ(Amount("Crystals"), before + 50) << "the backend spent the code: its rewards are given at once";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Gems"));
    EXPECT_TRUE(ControlsEnabled());
    ASSERT_EQ(screen.RewardPanel()->ItemInfos().size(), 1u) << "the panel shows what was given";
    EXPECT_NE(std::find(_actionNames.begin(), _actionNames.end(), "reward"), _actionNames.end());
    EXPECT_FALSE(_presenter->ErrorMessage().IsRunning());

    screen.SetCode("typed meanwhile");
    auto* claim = screen.GetGameObject()->GetTransform()->Find("RewardPanel/Root/Window/Claim");
    ASSERT_NE(claim, nullptr);
    claim->GetGameObject()->GetComponent<Engine::Button>()->InvokeClick();
    // Checked before any step: the click itself clears the field and the panel, while the close is
    // given two steps.
    EXPECT_EQ(screen.Code(), "");
    EXPECT_TRUE(screen.RewardPanel()->ItemInfos().empty());
    _run.Step(2);
    EXPECT_FALSE(_presenter->IsRunning());
    EXPECT_EQ(Amount("Crystals"), before + 50) << "the claim gives nothing twice";
}

TEST_F(LevelRewardCodeTest, AReplyAfterTheCloseStillGivesAndTouchesNoView) {
    Open();
    const int before = Amount("Crystals");
    Redeem("welcome");
    // Closed with the request still unanswered. The reward must be given all the same, though
    // there is no screen left to show it.
    _presenter->Stop();
    _run.Step(2);
    ASSERT_FALSE(_presenter->IsRunning());
    EXPECT_FALSE(_input->IsBlocked());
    // The short form of a payload: one reward as the object itself, without a consumables list.
    _backend->Reply(R"({"name": "Crystals", "amount": 50})");
    _run.Step(1);
    EXPECT_EQ(Amount("Crystals"), before + 50);
    EXPECT_FALSE(_presenter->IsRunning());
    EXPECT_FALSE(_presenter->ErrorMessage().IsRunning());
}

TEST_F(LevelRewardCodeTest, AReplyAfterThePresenterIsGoneStillGives) {
    Open();
    const int before = Amount("Crystals");
    Redeem("welcome");
    _presenter->Stop();
    _run.Step(2);
    // With the presenter destroyed, whatever finishes the redeem must hold the ledger and the
    // catalogue on its own and not go back through the presenter.
    _presenter.reset();
    _backend->Reply(R"({"name": "Crystals", "amount": 50})");
    _run.Step(1);
    EXPECT_EQ(Amount("Crystals"), before + 50);
}

// One way for a redeem to fail, and what the box and the log must then show. A non-empty payload
// is sent as a reply; otherwise generic picks an InvalidOperationException, and without it a
// RewardCodeServiceException carries status. The log field is a piece of the expected line, as
// "HTTP 0" from the message "HTTP 0: refused".
struct FailureCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    std::string name;
    std::string payload; ///< a reply; empty: the failure below
    int status = 0;
    std::string message;
    bool generic = false;
    std::string title;
    std::string log;
};

// Used by gtest to print the parameter, which would otherwise appear as raw bytes. It is found
// because it shares the namespace of FailureCase.
std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

class LevelRewardCodeFailures : public LevelRewardCodeTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LevelRewardCodeFailures, ShowTheBoxOverTheScreenAndGiveNothing) {
    const FailureCase& c = GetParam();
    LogCapture log;
    Open();
    const int before = Amount("Crystals");
    Redeem("code");
    if (!c.payload.empty())
        _backend->Reply(c.payload);
    else if (c.generic)
        _backend->Fail(std::make_exception_ptr(Engine::InvalidOperationException(c.message)));
    else
        _backend->Fail(std::make_exception_ptr(RewardCodes::RewardCodeServiceException(c.message, std::nullopt, c.status)));
    _run.Step(1);
    EXPECT_EQ(BoxTitle(), c.title);
    EXPECT_TRUE(_presenter->IsRunning()) << "the box opens over the reward-code screen";
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_EQ(Amount("Crystals"), before);
    // Just the generic exception is logged as an error; service failures and unusable payloads are
    // warnings.
    EXPECT_TRUE(log.Contains(c.generic ? Engine::LogLevel::Error : Engine::LogLevel::Warning, c.log)) << c.log;
    EXPECT_NE(std::find(_actionNames.begin(), _actionNames.end(), "reward_code_error"), _actionNames.end());
}

// The service failures differ by status: 6 gives "Code Already Used", 5 "Code Not Found" and 0
// "Connection Issue". In blank_names a consumables list is present, so the Crystals name beside it
// is not taken, and the blank name inside the list yields nothing. In only_missing_consumables
// both names are unknown and are logged joined by a comma; one known name among them would have
// made the redeem a success, as with Crystals and Gems above.
INSTANTIATE_TEST_SUITE_P(
    Failures, LevelRewardCodeFailures,
    ::testing::Values(
        FailureCase{"used", "", 6, "already", false, "Code Already Used", "Failed to redeem reward code: already"},
        FailureCase{"not_found", "", 5, "missing", false, "Code Not Found", "Failed to redeem reward code: missing"},
        FailureCase{"no_reply", "", 0, "HTTP 0: refused", false, "Connection Issue", "Failed to redeem reward code: HTTP 0"},
        FailureCase{"other_failure", "", 0, "token gone", true, "Something Went Wrong", "Failed to redeem reward code: token gone"},
        FailureCase{"payload_not_an_object", "[3]", 0, "", false, "Something Went Wrong", "Failed to parse reward payload: "},
        FailureCase{"blank_names", R"({"name": "Crystals", "consumables": [{"name": " "}]})", 0, "", false,
                    "Something Went Wrong", "Reward code payload did not contain a valid reward."},
        FailureCase{"only_missing_consumables", R"({"consumables": [{"name": "Gems"}, {"name": "Rubies"}]})", 0, "", false,
                    "Something Went Wrong", "Gems, Rubies"}),
    [](const auto& info) { return info.param.name; });

TEST_F(LevelRewardCodeTest, WithoutAClientTheServiceIsUnavailable) {
    LogCapture log;
    Open(nullptr, false);
    Redeem("welcome");
    EXPECT_EQ(BoxTitle(), "Reward Codes Unavailable");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Reward code service is not configured."));
}

TEST_F(LevelRewardCodeTest, ACancellationShowsNothing) {
    Open();
    Redeem("welcome");
    // Cancellation is told apart from the other exceptions: no box, but the controls must still
    // come back.
    _backend->Fail(std::make_exception_ptr(Engine::OperationCanceledException()));
    _run.Step(1);
    EXPECT_FALSE(_presenter->ErrorMessage().IsRunning());
    EXPECT_TRUE(ControlsEnabled());
}

TEST_F(LevelRewardCodeTest, InputReturnsOnlyWhenTheBoxAndTheScreenHaveClosed) {
    Open();
    EXPECT_TRUE(_input->IsBlocked());
    Redeem("code");
    _backend->Fail(std::make_exception_ptr(RewardCodes::RewardCodeServiceException("used", std::nullopt, 6)));
    _run.Step(1);
    ASSERT_NE(Box(), nullptr);
    // OK closes the box alone; the input stays blocked until Stop() closes the screen as well.
    Box()->OkButton()->InvokeClick();
    _run.Step(2);
    EXPECT_FALSE(_presenter->ErrorMessage().IsRunning());
    EXPECT_TRUE(_input->IsBlocked()) << "the reward-code screen still holds its block";
    _presenter->Stop();
    _run.Step(2);
    EXPECT_FALSE(_input->IsBlocked());
}

TEST_F(LevelRewardCodeTest, TheBoxReplacesItsTextsInPlaceAndRestoresItsLabel) {
    Open();
    auto& box = _presenter->ErrorMessage();
    box.Show("First", "one", "Retry");
    _run.Step(1);
    ErrorMessageScreen* shown = box.Screen();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ButtonLabel()->GetText(), "Retry");
    // Shown again while open, with no step in between: the same screen object gets the new texts.
    // A blank button text turns into "OK", but an empty title stays empty.
    box.Show("", "two", "  ");
    EXPECT_EQ(box.Screen(), shown) << "one box, its texts replaced";
    EXPECT_EQ(shown->TitleLabel()->GetText(), "");
    EXPECT_EQ(shown->MessageLabel()->GetText(), "two");
    EXPECT_EQ(shown->ButtonLabel()->GetText(), "OK");
    // Changed by hand, since the label already reads "OK" and a restore at the close could not be
    // seen otherwise.
    shown->ButtonLabel()->SetText("Retry");
    box.Stop();
    _run.Step(2);
    EXPECT_EQ(shown->ButtonLabel()->GetText(), "OK") << "the design-time label is back after a close";
    EXPECT_EQ(shown->MessageLabel()->GetText(), "");
}

TEST_F(LevelRewardCodeTest, AnUnsetOrMissingLocalizationFallsBackToEnglish) {
    RewardCodeScreen& screen = Open();
    const auto fallback = Gameplay::Ui::Ads::RewardCodeErrorDescriptor::Create(Gameplay::Ui::Ads::RewardCodeErrorKind::InvalidCode);
    // A copy: ErrorLocalizations() gives access to the screen's own list, which is replaced below
    // and put back at the end.
    auto entries = screen.ErrorLocalizations();
    RewardCodeScreen::RewardCodeErrorLocalizationEntry entry;
    entry.Kind = Gameplay::Ui::Ads::RewardCodeErrorKind::InvalidCode;
    // A network title under InvalidCode makes a text read through the binding easy to recognise.
    // The message names an entry its table lacks, and the action text is left unbound: both must
    // come from the fallback.
    entry.Title = Localization::DynamicLocalizationBinding(Engine::LocalizedString("RewardCodes", "NetworkTitle"));
    entry.Message = Localization::DynamicLocalizationBinding(Engine::LocalizedString("RewardCodes", "NoSuchEntry"));
    screen.ErrorLocalizations() = {entry};
    const auto texts = screen.ResolveErrorDescriptor(Gameplay::Ui::Ads::RewardCodeErrorKind::InvalidCode, fallback);
    EXPECT_EQ(texts.Title, "Connection Issue") << "a bound entry reads its table";
    EXPECT_EQ(texts.Message, fallback.Message) << "an entry the table lacks";
    EXPECT_EQ(texts.ActionText, fallback.ActionText) << "an unset binding";
    screen.ErrorLocalizations() = entries;
}

TEST_F(LevelRewardCodeTest, ANullClipboardPastesEmptyOnceWithTheCaretAtTheEnd) {
    RewardCodeScreen& screen = Open();
    screen.SetCode("abc");
    std::vector<std::string> changes;
    // Subscribed after SetCode, so "abc" is not in changes. The paste must cause exactly one
    // change, straight from "abc" to the empty text.
    auto changed = screen.CodeInput()->OnValueChangedAsObservable().Subscribe(
        [&](const std::string& value) { changes.push_back(value); });
    screen.PasteButton()->InvokeClick();
    EXPECT_EQ(changes, (std::vector<std::string>{""}));
    EXPECT_EQ(screen.Code(), "");
    EXPECT_EQ(screen.CodeInput()->CaretPosition(), 0u);
    // The callback holds the local changes by reference while the screen lives on into TearDown,
    // so it must be cut off before the test returns.
    changed->Dispose();
}

TEST_F(LevelRewardCodeTest, AStoppedLocalBackendIsAConnectionIssue) {
    TempDir sdk;
    Engine::SdkCallLogs logs(sdk.Path());
    Engine::CloudFunctionsStandInOptions options;
    options.Host = "local-tarnvale-local.functions.tarnvale.test";
    options.CaFile = sdk.Path() / "ca.pem";
    options.SeedFile = SourceDir() / "content" / "settings" / "RewardCodesStandIn.json";
    options.StateFile = sdk.Path() / "state.json";
    options.Secret = "secret";
    auto backend = std::make_unique<Engine::CloudFunctionsStandIn>(options, std::make_shared<Engine::FakeUtcClock>(),
                                                                   logs.Open("cloud_functions"));
    // Started just to get a real port, then stopped, so the client tries a port where this backend
    // no longer answers.
    const int port = backend->Start();
    backend->Stop();
    Engine::HttpClientOptions http;
    http.CaFile = options.CaFile.string();
    // Keyed by host name, so the project, region and host ending given to the client below have to
    // add up to options.Host for the connection to go to the local machine.
    http.HostAddresses = {{options.Host, "127.0.0.1"}};
    http.ConnectTimeoutSeconds = 2;
    auto client = std::make_shared<RewardCodes::RewardCodeService>(
        "tarnvale-local", "", nullptr, std::make_shared<Engine::HttpClient>(http, &_run.Loop()),
        RewardCodes::RewardCodeEndpoint{".functions.tarnvale.test:" + std::to_string(port), "local"});
    Open(client);
    const int before = Amount("Crystals");
    Redeem("welcome");
    // A real connection attempt takes no fixed number of frames, unlike the fake's single step, so
    // the wait is on RedeemInProgress and gives up at the limit of 600.
    ASSERT_TRUE(_run.RunUntil([&] { return !_presenter->RedeemInProgress(); }, 600));
    EXPECT_EQ(BoxTitle(), "Connection Issue");
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_EQ(Amount("Crystals"), before);
}

} // namespace
} // namespace Tarnvale::Testing
