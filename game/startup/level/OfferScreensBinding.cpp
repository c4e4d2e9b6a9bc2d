#include "game/startup/level/OfferScreensBinding.h"

#include <memory>
#include <utility>

#include "engine/di/DiContainer.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/IHudServices.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/shop/offers/InterstitialPromoScreen.h"
#include "game/shop/offers/InterstitialScreen.h"
#include "game/shop/service/ShopService.h"
#include "engine/render/VirtualCamera.h"
#include "game/consumables/ConsumablesService.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/presentation/audio/SoundServiceBase.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/services/ads/IInterstitialsRewardedAdsService.h"

namespace Tarnvale::Startup {

namespace {
using Gameplay::Hud::AnyScreenPresenter;
using Gameplay::Hud::GameplayScreenPresenter;

/// What the HUD's offer makers hold; they live as long as the level's scope.
struct OfferHudScreens {
    std::shared_ptr<Gameplay::Ui::ScreenFactory> Factory;
    std::shared_ptr<const Consumables::ConsumablesData> ConsumablesData;
};

std::shared_ptr<OfferHudScreens> MakeOfferHudScreens(Engine::DiContainer& c) {
    auto screens = std::make_shared<OfferHudScreens>();
    auto hud = c.Resolve<GameplayScreenPresenter>();
    screens->Factory = c.Resolve<Gameplay::Ui::ScreenFactory>();
    screens->ConsumablesData = c.Resolve<Consumables::ConsumablesData>();
    std::weak_ptr<OfferHudScreens> weak = screens;
    hud->SetInterstitialFactory(
        [weak](int seconds, const Gameplay::Hud::HudInterstitialReward& reward) -> std::shared_ptr<AnyScreenPresenter> {
            auto held = weak.lock();
            if (!held)
                return nullptr;
            Consumables::RewardAmountConfig config;
            config.Name = reward.ConsumableName;
            config.Amount = reward.Amount;
            return std::make_shared<Shop::Offers::InterstitialScreenPresenter>(
                *held->Factory, std::make_pair(seconds, std::move(config)), held->ConsumablesData);
        });
    // The promo sells the shop's second no-ads item: a level without a shop opens none.
    auto shop = c.TryResolve<Shop::ShopService>();
    auto interstitials = c.TryResolve<Services::Ads::IInterstitialsRewardedAdsService>();
    if (!shop || !interstitials)
        return screens;
    Shop::Offers::InterstitialPromoServices promo;
    promo.Interstitials = interstitials;
    promo.Shop = shop;
    promo.ConsumablesData = screens->ConsumablesData;
    promo.Consumables = c.Resolve<Consumables::ConsumablesService>();
    promo.Sounds = c.TryResolve<Gameplay::Audio::SoundServiceBase>();
    promo.Toasts = c.TryResolve<Gameplay::Toasts::ToastsService>();
    promo.PlayerInput = c.TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
    promo.ToastTarget = [cameras = std::weak_ptr(c.TryResolve<Gameplay::Interaction::CameraProvider>())]() -> Engine::Transform* {
        auto alive = cameras.lock();
        return alive && alive->PlayerCamera() ? alive->PlayerCamera()->Follow() : nullptr;
    };
    hud->SetPresenterFactory(Gameplay::Hud::HudScreenKind::InterstitialPromo, [weak, promo]() -> std::shared_ptr<AnyScreenPresenter> {
        auto held = weak.lock();
        if (!held)
            return nullptr;
        return std::make_shared<Shop::Offers::InterstitialPromoScreenPresenter>(*held->Factory, promo);
    });
    return screens;
}
} // namespace

void BindOfferScreens(Engine::DiContainer& container) {
    container.Bind<OfferHudScreens>().FromMethod(MakeOfferHudScreens).NonLazy();
}

} // namespace Tarnvale::Startup
