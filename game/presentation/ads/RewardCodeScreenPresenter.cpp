/*
 * Turns a typed code into given consumables and puts the outcome on the screen. OnRun gathers the
 * redeem, paste and claim subscriptions in one bag that OnStop disposes. A redeem sends the
 * trimmed code to the service, reads rows from the reply, gives them, and only afterwards asks
 * whether the presenter and the view it started on still stand. Failures are mapped to a kind,
 * from the service's status or from the message's words, and the kind picks the texts of the
 * message box. The redeem flag, the opening counter and the shared alive flag tie a pending reply
 * to the presenter's current state.
 */
#include "game/presentation/ads/RewardCodeScreenPresenter.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/IClipboard.h"
#include "engine/rx/Unit.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/presentation/ui/ScreenParameters.h"
#include "game/services/rewardcodes/IRewardCodeService.h"
#include "game/services/rewardcodes/RewardCodeJson.h"
#include "game/services/rewardcodes/RewardCodeServiceException.h"

namespace Tarnvale::Gameplay::Ui::Ads {

namespace {

using ::Tarnvale::Consumables::RewardAmountConfig;
using ::Tarnvale::Services::RewardCodes::RewardCodeServiceException;

// An absent text, an empty one and one of whitespace alone all count as blank. The lambda takes
// unsigned char because isspace is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool IsBlank(const std::optional<std::string>& text) {
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Trimmed(const std::string& text) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), space);
    // The backward search stops at `begin`, so a text of spaces alone gives an empty range instead
    // of running past it. For " AB " begin is index 1 and end is index 3, which leaves "AB".
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), space).base();
    return std::string(begin, end);
}

RewardAmountConfig Row(const std::string& name, std::optional<std::int32_t> amount) {
    RewardAmountConfig reward;
    reward.Name = name;
    // A missing amount counts as 0 and is then raised, so none, 0 and -5 all become 1, while 3
    // stays 3.
    reward.Amount = std::max(1, amount.value_or(0));
    return reward;
}

/// Gives every row the catalogue holds; returns those given and logs the names it lacks.
std::vector<RewardAmountConfig> GiveRewards(::Tarnvale::Consumables::ConsumablesService& consumables,
                                            const std::vector<RewardAmountConfig>& rewards) {
    const ::Tarnvale::Consumables::TransactionSource source("Get", "Get");
    std::vector<RewardAmountConfig> given;
    std::string missing;
    for (const auto& reward : rewards) {
        // Each row is tried on its own: a refused one goes into the log text and the rows after it
        // are still given.
        if (consumables.TryGiveAmount(reward, source, 1.0f)) {
            given.push_back(reward);
            continue;
        }
        missing += (missing.empty() ? "" : ", ") + reward.Name;
    }
    if (!missing.empty())
        Engine::Log::Warning("Reward code names consumables the level does not have: {}", missing);
    return given;
}

} // namespace

// The message presenter reads the blocker from `_services`, not from the parameter, which has been
// moved from by then. This relies on `_services` being declared before `_errorMessagePresenter`.
RewardCodeScreenPresenter::RewardCodeScreenPresenter(ScreenFactory& factory, RewardCodeScreenServices services)
    : ScreenPresenterBase(factory), _services(std::move(services)),
      _errorMessagePresenter(std::make_unique<ErrorMessagePresenter>(factory, _services.Input)) {}

// A redeem still waiting holds its own reference to this flag, so it can read it after the members
// are gone.
RewardCodeScreenPresenter::~RewardCodeScreenPresenter() { *_alive = false; }

// The status outranks the text: status 5 with a message about the network is still InvalidCode.
// The words are consulted only for a status without a case here.
RewardCodeErrorKind RewardCodeScreenPresenter::MapServiceException(const RewardCodeServiceException* exception) {
    if (!exception)
        return RewardCodeErrorKind::Unknown;
    switch (exception->Status()) {
    case 0:
    case 14:
        return RewardCodeErrorKind::Network;
    case 3:
    case 5:
        return RewardCodeErrorKind::InvalidCode;
    case 6:
    case 9:
        return RewardCodeErrorKind::CodeAlreadyUsed;
    default:
        return MapFromMessage(exception->what());
    }
}

RewardCodeErrorKind RewardCodeScreenPresenter::MapFromMessage(const std::string& message) {
    if (IsBlank(message))
        return RewardCodeErrorKind::Unknown;
    std::string lower = message;
    // Only ASCII bytes are lowered; bytes from 0x80 up pass unchanged, so multi-byte characters
    // stay whole.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c < 0x80 ? char(std::tolower(c)) : char(c); });
    auto has = [&lower](const char* word) { return lower.find(word) != std::string::npos; };
    // The tests run in order and the first hit decides: a message holding both "not found" and
    // "network" reads as InvalidCode.
    if (has("used"))
        return RewardCodeErrorKind::CodeAlreadyUsed;
    if (has("invalid") || has("not found"))
        return RewardCodeErrorKind::InvalidCode;
    if (has("network") || has("internet") || has("unavailable"))
        return RewardCodeErrorKind::Network;
    return RewardCodeErrorKind::Unknown;
}

std::vector<RewardAmountConfig> RewardCodeScreenPresenter::ExtractRewards(
    const ::Tarnvale::Services::RewardCodes::RedeemRewardCodeResult& result) {
    std::vector<RewardAmountConfig> rewards;
    if (!result.Payload)
        return rewards;
    ::Tarnvale::Services::RewardCodes::RewardPayloadModel model;
    try {
        model = ::Tarnvale::Services::RewardCodes::RewardCodeJson::ReadRewardPayload(*result.Payload);
    } catch (const std::exception& e) {
        // An unreadable payload becomes an empty list here, so the caller treats it like a payload
        // without rewards and no exception leaves this method.
        Engine::Log::Warning("Failed to parse reward payload: {}", e.what());
        return rewards;
    }
    const auto& effective = model.ResolveEffectiveReward();
    if (!effective.Consumables.empty()) {
        // A list that names nothing is no reward, whatever the top level says; an unnamed entry
        // beside named ones is of the top-level consumable.
        const bool named = std::any_of(effective.Consumables.begin(), effective.Consumables.end(),
                                       [](const auto& entry) { return !IsBlank(entry.Name); });
        if (!named)
            return rewards;
        for (const auto& entry : effective.Consumables) {
            // Name and amount fall back to the top level separately. With "Gold" and 5 at the top,
            // an entry "Gem" without an amount gives Gem 5, and an unnamed entry of 2 gives Gold
            // 2. An entry with no name from either place is skipped.
            const std::optional<std::string>& name = IsBlank(entry.Name) ? effective.Name : entry.Name;
            if (IsBlank(name))
                continue;
            rewards.push_back(Row(*name, entry.Amount ? entry.Amount : effective.Amount));
        }
    } else if (!IsBlank(effective.Name)) {
        rewards.push_back(Row(*effective.Name, effective.Amount));
    }
    return rewards;
}

void RewardCodeScreenPresenter::OnRun(Engine::CancellationToken ct) {
    // A new number for this opening makes a reply from an earlier one fail ViewLive even though
    // the screen is running again.
    ++_opening;
    _disposables = std::make_shared<Engine::CompositeDisposable>();
    _rewardShown = false;
    RewardCodeScreen& screen = *Screen();
    screen.Init(_services.ConsumablesData);
    screen.ClearRewardView();
    SetControlsInteractable(true);
    _errorMessagePresenter->Stop();
    // The block on player input lives in the bag with the subscriptions, so disposing the bag in
    // OnStop releases it too.
    if (_services.Input)
        _disposables->Add(_services.Input->BlockInput());
    _disposables->Add(screen.OnRedeemCodeAsObservable().Subscribe([this, ct](const Engine::Unit&) { RedeemCodeAsync(ct).Forget(); }));
    _disposables->Add(screen.OnPasteCodeAsObservable().Subscribe(
        [this](const Engine::Unit&) { Screen()->PasteClipboardToInput(_services.Clipboard.get()); }));
    _disposables->Add(screen.OnRewardClaimAsObservable().Subscribe([this](const Engine::Unit&) { ClaimReward(); }));
}

void RewardCodeScreenPresenter::OnStop() {
    ++_opening;
    _rewardShown = false;
    if (Screen())
        Screen()->ClearRewardView();
    // Moving the bag out leaves the field null, so a repeated stop finds nothing to dispose.
    if (auto bag = std::move(_disposables))
        bag->Dispose();
    _errorMessagePresenter->Stop();
}

Engine::Task<> RewardCodeScreenPresenter::RedeemCodeAsync(Engine::CancellationToken ct) {
    // The flag outlives a close: after a quick reopen the controls are enabled again, but a press
    // does nothing until the earlier reply has arrived.
    if (_redeemInProgress)
        co_return;
    if (!_services.RewardCodes) {
        Engine::Log::Warning("Reward code service is not configured.");
        HandleRedeemError(RewardCodeErrorKind::ServiceUnavailable);
        co_return;
    }
    const std::string code = Trimmed(Screen()->Code());
    // Blank input ends here, before the flag is set and the controls are disabled, so there is
    // nothing to undo.
    if (code.empty())
        co_return;
    _redeemInProgress = true;
    SetControlsInteractable(false);
    // The frame keeps what a late reply needs: the presenter may be gone by then.
    const std::shared_ptr<bool> alive = _alive;
    const std::uint64_t opening = _opening;
    // Local copies keep both services alive across the await; after it, no member may be read
    // until `alive` has been checked.
    const auto service = _services.RewardCodes;
    const auto consumables = _services.Consumables;
    std::optional<RewardCodeErrorKind> failure;
    std::vector<RewardAmountConfig> given;
    bool cancelled = false;
    try {
        const auto result = co_await service->RedeemRewardCodeAsync(code, ct);
        const std::vector<RewardAmountConfig> rewards = ExtractRewards(result);
        if (rewards.empty()) {
            Engine::Log::Warning("Reward code payload did not contain a valid reward.");
            failure = RewardCodeErrorKind::Unknown;
        } else {
            // Giving comes before the checks on presenter and view, so closing the screen does not
            // cost the player the rewards. One row given is enough for success; without a
            // consumables service nothing is given and the redeem counts as failed.
            given = consumables ? GiveRewards(*consumables, rewards) : std::vector<RewardAmountConfig>();
            if (given.empty())
                failure = RewardCodeErrorKind::Unknown;
        }
    } catch (const RewardCodeServiceException& e) {
        Engine::Log::Warning("Failed to redeem reward code: {}", e.what());
        failure = MapServiceException(&e);
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is only noted, so it takes the same path below as the other outcomes, which
        // resets the flag and enables the controls again.
        cancelled = true;
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed to redeem reward code: {}", e.what());
        failure = RewardCodeErrorKind::Unknown;
    }
    if (!*alive)
        co_return;
    // Reset before the view check: otherwise a reply that arrives after a close would leave the
    // flag set and block redeeming at the next opening.
    _redeemInProgress = false;
    // Say the redeem began at opening 1. A close makes it 2 and a reopen 3, so the reply finds 1
    // against 3 and leaves the new view alone.
    if (!ViewLive(opening))
        co_return;
    SetControlsInteractable(true);
    if (cancelled)
        co_return;
    if (failure) {
        HandleRedeemError(*failure);
        Screen()->ClearRewardView();
        co_return;
    }
    // Shows what was really given, which can be fewer rows than the payload named.
    Screen()->ShowRewards(given);
    _rewardShown = true;
    Screen()->ScreenAction(ScreenParameters::Reward);
}

void RewardCodeScreenPresenter::HandleRedeemError(RewardCodeErrorKind kind) {
    const RewardCodeErrorDescriptor fallback = RewardCodeErrorDescriptor::Create(kind);
    // The built-in texts are the fallback, so the box has wording even when no localized entry
    // exists for the kind.
    const RewardCodeErrorDescriptor texts = Screen()->ResolveErrorDescriptor(kind, fallback);
    _errorMessagePresenter->Show(texts.Title, texts.Message, texts.ActionText);
    Screen()->ScreenAction(ScreenParameters::RewardCodeError);
}

void RewardCodeScreenPresenter::ClaimReward() {
    // The rewards were given with the redeem: the claim only clears the screen and closes it.
    if (!_rewardShown)
        return;
    // Cleared first, so a second claim, or one that arrives during the stop below, returns at the
    // check above.
    _rewardShown = false;
    Screen()->ClearRewardView();
    Screen()->SetCode({});
    Stop();
}

void RewardCodeScreenPresenter::SetControlsInteractable(bool value) {
    Screen()->SetInputInteractable(value);
    Screen()->SetRedeemButtonInteractable(value);
    Screen()->SetPasteButtonInteractable(value);
}

} // namespace Tarnvale::Gameplay::Ui::Ads
