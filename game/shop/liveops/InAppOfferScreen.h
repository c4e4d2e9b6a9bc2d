#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/shop/liveops/InAppOfferDefinition.h"

namespace Engine {
class Button;
}
namespace Tarnvale::Consumables {
class ConsumablesData;
}
namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
}
namespace Tarnvale::Gameplay::Ui::Ads {
class AdOfferScreenRewardPanel;
}

namespace Tarnvale::Shop::Liveops {

class ILiveopsService;
class InAppOfferView;

/// The full-screen offer of one pack ("in_app_offer"): one card, closed by either close button.
class InAppOfferScreen : public Gameplay::Ui::ScreenBase {
public:
    InAppOfferScreen() = default;
    /// The authored fields only.
    InAppOfferScreen(const InAppOfferScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::InAppOffer; }
    /// The close button's clicks, merged with the second close button's when there is one.
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;

    /// Prepares the card and the reward panel with the screen's item-cell pool.
    void Init(std::shared_ptr<const Consumables::ConsumablesData> consumablesData);
    void SetRewards(const InAppOfferDefinition& definition, const std::string& crossedOutPrice);
    void SetPrice(const std::string& price, const std::string& crossedOutPrice);
    /// Empties the card and the reward panel.
    void ResetContent();

    InAppOfferView* View() const { return _view; }
    /// The card's buy button; null without a card.
    Engine::Button* Button() const;

    /// Authoring, for screens made by code.
    void SetParts(InAppOfferView* view, Pools::SceneObjectPoolBehaviour* pool, Gameplay::Ui::Ads::AdOfferScreenRewardPanel* rewardPanel,
                  Engine::Button* secondCloseButton);
    static const Engine::FieldList<InAppOfferScreen>& Fields();

private:
    InAppOfferView* _view = nullptr;
    Pools::SceneObjectPoolBehaviour* _pool = nullptr;
    Gameplay::Ui::Ads::AdOfferScreenRewardPanel* _rewardPanel = nullptr;
    Engine::Button* _secondCloseButton = nullptr;
};

/// One showing of the offer screen for one pack: its buy button buys through the live-ops
/// service and a success closes the screen; the player's input is blocked while it runs.
class InAppOfferScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<InAppOfferScreen> {
public:
    /// Holds a copy of the definition: the service may rebuild its list meanwhile.
    InAppOfferScreenPresenter(Gameplay::Ui::ScreenFactory& factory, std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> input,
                              std::shared_ptr<const Consumables::ConsumablesData> consumablesData, ILiveopsService& liveops,
                              InAppOfferDefinition definition, std::string crossedOutPriceOverride);
    /// A purchase still pending ends without touching the presenter.
    ~InAppOfferScreenPresenter() override { *_alive = false; }

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    Engine::Task<> PurchaseAsync();

    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> _input;
    std::shared_ptr<const Consumables::ConsumablesData> _consumablesData;
    ILiveopsService& _liveops;
    InAppOfferDefinition _definition;
    std::string _crossedOutPriceOverride;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarnvale::Shop::Liveops
