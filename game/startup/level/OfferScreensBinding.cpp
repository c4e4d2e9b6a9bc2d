/*
 * Connects the HUD with the offers shown outside the shop. When the container is built,
 * MakeOfferHudScreens resolves the HUD presenter, sets up the timed ad offer through BindAdOffer
 * and registers a factory for interstitial screens. The callbacks given to the HUD share one
 * OfferHudScreens state but hold it, or its presenter, weakly, and lock it at each call.
 * MakeInterstitialPromoServices stands apart: it only gathers the services for the no-ads promo
 * and registers nothing.
 */
#include "game/startup/level/OfferScreensBinding.h"

#include <memory>
#include <utility>

#include "engine/di/DiContainer.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/IHudServices.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "engine/core/Log.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/services/time/TimeService.h"
#include "game/core/utils/random/IRandom.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/shop/offers/AdOfferScreen.h"
#include "game/shop/offers/InterstitialPromoScreen.h"
#include "game/startup/levels/LevelData.h"
#include "game/world/WorldObjectsService.h"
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
    // Members are released in reverse order, so the struct lets go of AdOffer before the factory
    // and the catalogue it was built with.
    std::shared_ptr<Gameplay::Ui::ScreenFactory> Factory;
    std::shared_ptr<const Consumables::ConsumablesData> ConsumablesData;
    // Stays null on an expedition and when the ad offer is kept off. Otherwise this is the owner
    // that the work callback's weak pointer counts on.
    std::shared_ptr<Shop::Offers::AdOfferScreenPresenter> AdOffer;
};

// Stands in for the offer's cycle when there is none to run: it completes without waiting. The
// progress bar has its own game object, so it is switched off separately, and a button may have
// none.
Engine::Task<> HiddenOffer(Gameplay::Hud::AdOfferButton& button, Engine::CancellationToken) {
    button.SetActive(false);
    if (auto* bar = button.TimeProgressPanel())
        bar->GetGameObject()->SetActive(false);
    co_return;
}

// The cycle keeps its presenter alive while it waits.
Engine::Task<> AdOfferWork(std::shared_ptr<Shop::Offers::AdOfferScreenPresenter> presenter, Gameplay::Hud::AdOfferButton& button,
                           Engine::CancellationToken ct) {
    co_await presenter->AdOfferWorkAsync(button, ct);
}

/// The base level's timed ad offer; a level without its data, config or services, or with a
/// config the cycle cannot run on, logs why and keeps the offer off.
void BindAdOffer(Engine::DiContainer& c, GameplayScreenPresenter& hud, const std::shared_ptr<OfferHudScreens>& screens) {
    // A level without the expeditions service counts as a base level. On an expedition the method
    // returns before it sets any work or presenter on the HUD.
    auto expeditions = c.TryResolve<Gameplay::Hud::IHudExpeditions>();
    if (expeditions && expeditions->IsExpedition())
        return;
    auto levelData = c.TryResolve<Levels::LevelData>();
    std::shared_ptr<const Shop::Offers::AdOfferData> data = levelData ? levelData->AdOfferData() : nullptr;
    auto configs = c.TryResolve<Core::IConfigsService>();
    Shop::Offers::AdOfferServices services;
    // Each service may come back null here. The check below insists on all but PlayerInput, whose
    // absence does not keep the offer off; ConsumablesData was already resolved as required.
    services.PlayerInput = c.TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
    services.RewardedAds = c.TryResolve<Services::Ads::RewardedAdsService>();
    services.Consumables = c.TryResolve<Consumables::ConsumablesService>();
    services.ConsumablesData = screens->ConsumablesData;
    services.Time = c.TryResolve<Core::TimeService>();
    services.LevelPersistence = c.TryResolve<Persistence::LevelPersistenceService>();
    services.World = c.TryResolve<World::WorldObjectsService>();
    services.Random = c.TryResolve<Utils::Random::IRandom>();
    std::string problem;
    Shop::Offers::AdOfferConfig config;
    // The tests go from cheap to costly and stop at the first failure, so data and configs are
    // known to be non-null when the config is read, and the log names one problem at a time.
    if (!data || !data->AdOfferId || !data->WeaponTypeId)
        problem = "the level's AdOfferData is missing or lacks its _id or _weaponTypeId";
    else if (!configs || !services.RewardedAds || !services.Consumables || !services.Time || !services.LevelPersistence ||
             !services.World || !services.Random)
        problem = "the level lacks a service of the offer";
    else {
        // Reading or checking the record may throw. The exception's text becomes the problem, so
        // bad data is logged and costs the level its offer instead of stopping the HUD's setup.
        try {
            if (!configs->TryGet(data->ConfigId, config))
                problem = "no config record \"" + data->ConfigId + "\"";
            else if (auto error = Shop::Offers::FindAdOfferConfigError(config, data->ConfigId, *screens->ConsumablesData))
                problem = *error;
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    if (!problem.empty()) {
        Engine::Log::Error("[AdOffer] {}; the ad offer stays off.", problem);
        // The HUD still gets work to run, so the button is actively hidden rather than left as the
        // scene authored it.
        hud.SetAdOfferWork(HiddenOffer);
        return;
    }
    // Services and config are moved into the presenter and must not be read after this line; data
    // is shared.
    auto presenter = std::make_shared<Shop::Offers::AdOfferScreenPresenter>(*screens->Factory, std::move(services), data,
                                                                            std::move(config));
    // Initialised before the HUD can reach it through the work callback or as the AdOffer screen.
    presenter->Init();
    screens->AdOffer = presenter;
    std::weak_ptr<Shop::Offers::AdOfferScreenPresenter> weak = presenter;
    // The lambda is not a coroutine itself. It returns the task of AdOfferWork, which owns the
    // locked presenter, so the cycle does not depend on the lambda's captures. The button is
    // passed by reference and must outlive the task.
    hud.SetAdOfferWork([weak](Gameplay::Hud::AdOfferButton& button, Engine::CancellationToken ct) -> Engine::Task<> {
        if (auto held = weak.lock())
            return AdOfferWork(std::move(held), button, ct);
        // The presenter has gone with the level's scope, so the button is hidden instead of
        // starting a cycle.
        return HiddenOffer(button, ct);
    });
    hud.SetPresenter(Gameplay::Hud::HudScreenKind::AdOffer, presenter);
}

} // namespace

std::optional<Shop::Offers::InterstitialPromoServices> MakeInterstitialPromoServices(Engine::DiContainer& c) {
    // The promo sells the shop's second no-ads item: a level without a shop has none.
    auto shop = c.TryResolve<Shop::ShopService>();
    auto interstitials = c.TryResolve<Services::Ads::IInterstitialsRewardedAdsService>();
    auto consumables = c.TryResolve<Consumables::ConsumablesService>();
    auto data = c.TryResolve<Consumables::ConsumablesData>();
    // Any one of these four missing means no promo, so a caller that gets a value can use them
    // without null checks. Sounds, Toasts and PlayerInput below may still be null.
    if (!shop || !interstitials || !consumables || !data)
        return std::nullopt;
    Shop::Offers::InterstitialPromoServices promo;
    promo.Interstitials = interstitials;
    promo.Shop = shop;
    promo.ConsumablesData = data;
    promo.Consumables = consumables;
    promo.Sounds = c.TryResolve<Gameplay::Audio::SoundServiceBase>();
    promo.Toasts = c.TryResolve<Gameplay::Toasts::ToastsService>();
    promo.PlayerInput = c.TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
    // Evaluated at each call, so it gives the target the camera follows at that moment. It returns
    // null once the cameras are gone, or if the level had none, and the raw pointer is meant for
    // immediate use, not for keeping.
    promo.ToastTarget = [cameras = std::weak_ptr(c.TryResolve<Gameplay::Interaction::CameraProvider>())]() -> Engine::Transform* {
        auto alive = cameras.lock();
        return alive && alive->PlayerCamera() ? alive->PlayerCamera()->Follow() : nullptr;
    };
    return promo;
}

namespace {

std::shared_ptr<OfferHudScreens> MakeOfferHudScreens(Engine::DiContainer& c) {
    auto screens = std::make_shared<OfferHudScreens>();
    auto hud = c.Resolve<GameplayScreenPresenter>();
    // The factory and catalogue must be set before BindAdOffer, which dereferences both. Resolve
    // is used because the offers cannot work without them.
    screens->Factory = c.Resolve<Gameplay::Ui::ScreenFactory>();
    screens->ConsumablesData = c.Resolve<Consumables::ConsumablesData>();
    BindAdOffer(c, *hud, screens);
    std::weak_ptr<OfferHudScreens> weak = screens;
    hud->SetInterstitialFactory(
        [weak](int seconds, const Gameplay::Hud::HudInterstitialReward& reward) -> std::shared_ptr<AnyScreenPresenter> {
            // The lock keeps the factory and catalogue alive while the presenter is built. After
            // the scope's end the HUD gets null and has no screen to open.
            auto held = weak.lock();
            if (!held)
                return nullptr;
            Consumables::RewardAmountConfig config;
            config.Name = reward.ConsumableName;
            config.Amount = reward.Amount;
            // For example, 5 seconds and a reward of 20 become the pair of 5 and a config with
            // Amount 20, under the reward's consumable name.
            return std::make_shared<Shop::Offers::InterstitialScreenPresenter>(
                *held->Factory, std::make_pair(seconds, std::move(config)), held->ConsumablesData);
        });
    return screens;
}
} // namespace

void BindOfferScreens(Engine::DiContainer& container) {
    // NonLazy is essential: OfferHudScreens is local to this file, so nobody else can ask for it,
    // and the HUD would get no makers if it waited for a request.
    container.Bind<OfferHudScreens>().FromMethod(MakeOfferHudScreens).NonLazy();
}

} // namespace Tarnvale::Startup
