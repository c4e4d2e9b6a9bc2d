#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/presentation/widgets/LabelFormat.h"

namespace Engine {
class Button;
class Transform;
} // namespace Engine

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables

namespace Tarnvale::Services::Ads {
class IInterstitialsRewardedAdsService;
}

namespace Tarnvale::Gameplay::Audio {
class SoundServiceBase;
}
namespace Tarnvale::Gameplay::Toasts {
class ToastsService;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
class ScreenFactory;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Shop {
class NoAdsItem;
class ShopService;
struct NoAdsItemInfo;
} // namespace Tarnvale::Shop

namespace Tarnvale::Shop::Offers {

/// The "interstitial_promo" screen: the shop's second no-ads item (no more interstitials and a set
/// of consumables) on its own, closed by its close button or its backdrop.
class InterstitialPromoScreen : public Gameplay::Ui::ScreenBase {
public:
    static constexpr std::string_view NoAdsPromoAction = "no_ads_promo";

    struct LocalizedSettings {
        Localization::DynamicLocalizedField _titleField;
        Localization::DynamicLocalizedField _descriptionField;
        void Localized() {
            _titleField.SetLocalizedText();
            _descriptionField.SetLocalizedText();
        }
        static const Engine::FieldList<LocalizedSettings>& Fields();
    };

    InterstitialPromoScreen() = default;
    /// The authored fields only.
    InterstitialPromoScreen(const InterstitialPromoScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::InterstitialPromo; }
    /// The close button's clicks merged with the backdrop's.
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;
    /// Localizes the title and the description.
    void Init() { _localizedSettings.Localized(); }

    Shop::NoAdsItem* NoAdsItem() const { return _noAdsItem; }
    Engine::Button* BackgroundButton() const { return _backgroundButton; }

    static const Engine::FieldList<InterstitialPromoScreen>& Fields();

private:
    Engine::Button* _backgroundButton = nullptr;
    Shop::NoAdsItem* _noAdsItem = nullptr;
    LocalizedSettings _localizedSettings;
};

/// What the promo works with; every one outlives the presenter, the input blocker, the sounds and
/// the toast target may be null (nothing blocked, no sound, no toasts).
struct InterstitialPromoServices {
    std::shared_ptr<Services::Ads::IInterstitialsRewardedAdsService> Interstitials;
    std::shared_ptr<ShopService> Shop;
    std::shared_ptr<const Consumables::ConsumablesData> ConsumablesData;
    std::shared_ptr<Consumables::ConsumablesService> Consumables;
    std::shared_ptr<Gameplay::Audio::SoundServiceBase> Sounds;
    std::shared_ptr<Gameplay::Toasts::ToastsService> Toasts;
    /// The player camera's follow target, where the purchase's toasts land; may return null.
    std::function<Engine::Transform*()> ToastTarget;
    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> PlayerInput;
};

/// One showing of the no-ads promo: the shop's second no-ads item with the interstitial service's
/// extra consumables. A press buys it through the shop (one obtain at a time: a press during an
/// obtain gets nothing); a purchase gives the consumables under ("NoAds", "Interstitial"), flies
/// up to `MaxFlyups` toasts of each to the player and closes the promo. Input stays blocked while
/// it is open. A purchase that ends after the promo closed still gives. Main thread.
class InterstitialPromoScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<InterstitialPromoScreen> {
public:
    InterstitialPromoScreenPresenter(Gameplay::Ui::ScreenFactory& factory, InterstitialPromoServices services);
    ~InterstitialPromoScreenPresenter() override;

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    void ShowRewards(Shop::NoAdsItem& item) const;
    static Engine::Task<> PurchaseAsync(InterstitialPromoServices services, const NoAdsItemInfo* offer,
                                        std::weak_ptr<InterstitialPromoScreenPresenter*> self);

    InterstitialPromoServices _services;
    std::shared_ptr<Engine::CompositeDisposable> _disposables;
    Gameplay::Ui::LabelFormat _crossedOutFormat;
    /// Points at this presenter while it lives; a purchase that ends later checks it.
    std::shared_ptr<InterstitialPromoScreenPresenter*> _self = std::make_shared<InterstitialPromoScreenPresenter*>(this);
};

} // namespace Tarnvale::Shop::Offers
