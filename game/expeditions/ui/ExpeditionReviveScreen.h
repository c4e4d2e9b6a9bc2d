#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/ids/ScriptableId.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}
namespace Tarnvale::Gameplay::Hud {
class IHudPlayer;
}
namespace Tarnvale::Gameplay::Ui {
class HardCurrencyView;
class IPlayerInputBlocker;
namespace Ads {
class RewardedAdButton;
}
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}

namespace Tarnvale::Gameplay::Expeditions::Ui {

/// What the revive screen works with. The player is looked up at each revive (it may join the
/// level after the HUD is built); the crystal-special opener is the HUD's.
struct ExpeditionReviveServices {
    std::shared_ptr<Services::Ads::RewardedAdsService> RewardedAds;
    std::shared_ptr<ExpeditionsService> Expeditions;
    std::shared_ptr<Consumables::ConsumablesService> Consumables;
    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> PlayerInput;
    std::function<Hud::IHudPlayer*()> Player;
    std::function<void()> ShowCrystalSpecial;
};

/// "expedition_revive": offered when the player dies on an expedition. Revive on the spot for a
/// rewarded advert or a hard-currency price; the close button ("No thanks") restarts the
/// expedition from its start.
class ExpeditionReviveScreen : public Gameplay::Ui::ScreenBase {
public:
    ExpeditionReviveScreen() = default;
    ExpeditionReviveScreen(const ExpeditionReviveScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::ExpeditionsRevive; }

    void Init(const ExpeditionReviveServices& services, const Core::ScriptableId& adOfferId);
    /// Marks the death and arms the three roads; throws "not on an expedition" outside one,
    /// before anything is saved.
    void Run();
    /// Respawns the player, removes the death mark and closes the screen without a restart.
    void OnSuccess();
    void Clear();

    Gameplay::Ui::Ads::RewardedAdButton* RewardedAdButton() const { return _rewardedAdButton; }
    Gameplay::Ui::HardCurrencyView* HardCurrency() const { return _hardCurrencyView; }
    const Consumables::RewardAmountConfig& Price() const { return _rewardAmountConfig; }

    static const Engine::FieldList<ExpeditionReviveScreen>& Fields();

private:
    Gameplay::Ui::Ads::RewardedAdButton* _rewardedAdButton = nullptr;
    Gameplay::Ui::HardCurrencyView* _hardCurrencyView = nullptr;
    Consumables::RewardAmountConfig _rewardAmountConfig;
    Localization::DynamicLocalizedField _titleText;
    Localization::DynamicLocalizedField _descriptionText;
    Localization::DynamicLocalizedField _noThanksText;

    ExpeditionReviveServices _services;
    Engine::CompositeDisposable _disposables;
    Engine::DisposablePtr _decline;
};

/// Runs the revive screen once per death, for the HUD's `ExpeditionRevive` kind.
class ExpeditionRevivePresenter : public Gameplay::Ui::ScreenPresenterBase<ExpeditionReviveScreen> {
public:
    ExpeditionRevivePresenter(Gameplay::Ui::ScreenFactory& factory, ExpeditionReviveServices services,
                              Core::ScriptableId adOfferId);

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    ExpeditionReviveServices _services;
    Core::ScriptableId _adOfferId;
    std::shared_ptr<Engine::IDisposable> _blockInput;
};

} // namespace Tarnvale::Gameplay::Expeditions::Ui
