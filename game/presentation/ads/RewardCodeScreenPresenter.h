#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/presentation/ads/ErrorMessageScreen.h"
#include "game/presentation/ads/RewardCodeScreen.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/services/rewardcodes/RewardCodeRecords.h"

namespace Engine {
class IClipboard;
}

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables

namespace Tarnvale::Services::RewardCodes {
class IRewardCodeService;
class RewardCodeServiceException;
} // namespace Tarnvale::Services::RewardCodes

namespace Tarnvale::Gameplay::Ui::Ads {

/// What the reward-code screen needs; the client and the clipboard may be missing. Each is kept
/// for as long as a redeem of the presenter is in flight, so a late reply can still give.
struct RewardCodeScreenServices {
    IPlayerInputBlocker* Input = nullptr;
    std::shared_ptr<::Tarnvale::Consumables::ConsumablesService> Consumables;
    std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> ConsumablesData;
    std::shared_ptr<::Tarnvale::Services::RewardCodes::IRewardCodeService> RewardCodes;
    std::shared_ptr<const Engine::IClipboard> Clipboard;
};

/// One opening of the reward-code screen. A redeem gives its rewards as soon as the backend
/// grants them (the code is spent by then): the panel shows what was given and its claim clears
/// the screen and closes it. A reply after the close still gives and touches no view. Failures
/// open the message box over the screen; a cancellation shows nothing. One redeem at a time.
/// The factory and the input blocker outlive the presenter. Main thread.
class RewardCodeScreenPresenter : public ScreenPresenterBase<RewardCodeScreen> {
public:
    RewardCodeScreenPresenter(ScreenFactory& factory, RewardCodeScreenServices services);
    ~RewardCodeScreenPresenter() override;

    /// Status first (0 and 14 Network, 3 and 5 InvalidCode, 6 and 9 CodeAlreadyUsed), then the
    /// message's words; none reads as Unknown.
    static RewardCodeErrorKind MapServiceException(const ::Tarnvale::Services::RewardCodes::RewardCodeServiceException* exception);
    static RewardCodeErrorKind MapFromMessage(const std::string& message);
    /// The rows a redeem result names (empty when it names none or cannot be read; the latter is
    /// logged). Amounts are raised to at least 1.
    static std::vector<::Tarnvale::Consumables::RewardAmountConfig> ExtractRewards(const ::Tarnvale::Services::RewardCodes::RedeemRewardCodeResult& result);

    ErrorMessagePresenter& ErrorMessage() { return *_errorMessagePresenter; }
    bool RedeemInProgress() const { return _redeemInProgress; }

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    Engine::Task<> RedeemCodeAsync(Engine::CancellationToken ct);
    void HandleRedeemError(RewardCodeErrorKind kind);
    void ClaimReward();
    void SetControlsInteractable(bool value);
    bool ViewLive(std::uint64_t opening) const { return IsRunning() && opening == _opening; }

    RewardCodeScreenServices _services;
    std::unique_ptr<ErrorMessagePresenter> _errorMessagePresenter;
    std::shared_ptr<Engine::CompositeDisposable> _disposables;
    bool _rewardShown = false;
    bool _redeemInProgress = false;
    /// Changes at each run and stop: a reply knows whether the view it started on still shows.
    std::uint64_t _opening = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarnvale::Gameplay::Ui::Ads
