/*
 * Declares the level's startup as one object with two asynchronous phases, InitAsync and then
 * RunAsync, over collaborators that the dependency container supplies. The container reads two
 * aliases: Interfaces names what the class is exposed as besides its own type, and Inject lists
 * what the constructor receives. The collaborators are kept in shared pointers, so both phases
 * work on the same instances and hold them while this object lives. The shop and live-ops services
 * are optional and the analytics trackers arrive as a list, so code using those three must cope
 * with their absence.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/di/Inject.h"
#include "game/combat/creatures/NavigationService.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/combat/inventory/PlayerInventoryService.h"
#include "game/core/services/vibration/VibrationService.h"
#include "game/persistence/IExtraAutoSaveService.h"
#include "game/startup/level/ILevelStartup.h"
#include "game/buildings/boosters/BoosterService.h"
#include "game/consumables/ConsumablesService.h"
#include "game/progression/cutscenes/CutsceneService.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/audio/SoundsData.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/quests/QuestsService.h"
#include "game/services/analytics/IAnalyticsTracker.h"
#include "game/services/ads/IInterstitialsRewardedAdsService.h"
#include "game/services/ratings/IRateUsService.h"
#include "game/shop/liveops/ILiveopsService.h"
#include "game/offers/IOneTimeResourceService.h"
#include "game/offers/IOneTimeResourceWorldObjectService.h"
#include "game/startup/standins/ITurretsSerivce.h"
#include "game/startup/standins/IWeaponOneTimeService.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/player/input/PlayerInputPresenter.h"
#include "game/player/input/PlayerInputService.h"
#include "game/shop/service/ShopService.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Startup {

/// Initialises and runs the services of one level in one fixed order: each service may rely on
/// those before it. One per level object scope; the constructor only stores its collaborators.
class LevelStartup : public ILevelStartup {
public:
    /// The tween pools reserved once per level.
    static constexpr int TweenersCapacity = 1400;
    // Sequences group tweens and are counted apart from them, so this limit stands on its own
    // although both values are 1400: raising one leaves the other as it is.
    static constexpr int SequencesCapacity = 1400;

    using Interfaces = Engine::Interfaces<ILevelStartup>;
    using Inject = Engine::Inject<
        World::GameplayPoolsService, Consumables::ConsumablesService, Gameplay::Expeditions::ExpeditionsService,
        Gameplay::Hud::GameplayScreenPresenter, Gameplay::Player::PlayerInputService, Gameplay::Player::PlayerInputPresenter,
        Gameplay::Combat::PlayerInventoryService, Gameplay::Combat::NavigationService, Gameplay::Toasts::ToastsService,
        Engine::All<Services::Analytics::IAnalyticsTracker>, Gameplay::Audio::SoundService, World::WorldObjectsService,
        Cutscene::CutsceneService, Gameplay::Indicators::OffscreenIndicatorsService, Core::VibrationService,
        Gameplay::Combat::EquipmentsService, Gameplay::Quests::QuestsService, Engine::Optional<Shop::ShopService>, Gameplay::Audio::SoundsData,
        Gameplay::Buildings::BoosterService, Gameplay::OneTimeResource::Consumable::IOneTimeResourceService, Gameplay::OneTimeResource::WorldObject::IOneTimeResourceWorldObjectService,
        Standins::IWeaponOneTimeService, Standins::ITurretsSerivce, Services::Ads::IInterstitialsRewardedAdsService,
        Persistence::IExtraAutoSaveService, Services::Ratings::IRateUsService,
        Engine::Optional<Shop::Liveops::ILiveopsService>>;

    // The parameters match the Inject list entry for entry, in order and in type. The tenth entry,
    // Engine::All<IAnalyticsTracker>, is the tenth parameter and arrives as a vector; the
    // eighteenth, Engine::Optional<ShopService>, arrives as an ordinary shared pointer that may be
    // null. A new collaborator therefore needs the same position in the list and here, plus a
    // member to hold it.
    LevelStartup(std::shared_ptr<World::GameplayPoolsService> gameplayPoolsService,
                 std::shared_ptr<Consumables::ConsumablesService> consumablesService,
                 std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditionsService,
                 std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> gameplayScreenPresenter,
                 std::shared_ptr<Gameplay::Player::PlayerInputService> playerInputService,
                 std::shared_ptr<Gameplay::Player::PlayerInputPresenter> playerInputPresenter,
                 std::shared_ptr<Gameplay::Combat::PlayerInventoryService> playerInventoryService,
                 std::shared_ptr<Gameplay::Combat::NavigationService> navigationService,
                 std::shared_ptr<Gameplay::Toasts::ToastsService> toastsService,
                 std::vector<std::shared_ptr<Services::Analytics::IAnalyticsTracker>> analyticsTrackers,
                 std::shared_ptr<Gameplay::Audio::SoundService> soundService,
                 std::shared_ptr<World::WorldObjectsService> worldObjectsService,
                 std::shared_ptr<Cutscene::CutsceneService> cutsceneService,
                 std::shared_ptr<Gameplay::Indicators::OffscreenIndicatorsService> offscreenIndicatorsService,
                 std::shared_ptr<Core::VibrationService> vibrationService,
                 std::shared_ptr<Gameplay::Combat::EquipmentsService> equipmentsService,
                 std::shared_ptr<Gameplay::Quests::QuestsService> questsService,
                 std::shared_ptr<Shop::ShopService> shopService, std::shared_ptr<Gameplay::Audio::SoundsData> soundsData,
                 std::shared_ptr<Gameplay::Buildings::BoosterService> boosterService,
                 std::shared_ptr<Gameplay::OneTimeResource::Consumable::IOneTimeResourceService> oneTimeResourceService,
                 std::shared_ptr<Gameplay::OneTimeResource::WorldObject::IOneTimeResourceWorldObjectService> oneTimeResourceWorldObjectService,
                 std::shared_ptr<Standins::IWeaponOneTimeService> weaponOneTimeService,
                 std::shared_ptr<Standins::ITurretsSerivce> turretsService,
                 std::shared_ptr<Services::Ads::IInterstitialsRewardedAdsService> interstitialsRewardedAdsService,
                 std::shared_ptr<Persistence::IExtraAutoSaveService> extraAutoSaveService,
                 std::shared_ptr<Services::Ratings::IRateUsService> rateUsService,
                 std::shared_ptr<Shop::Liveops::ILiveopsService> liveopsService);

    // The services are ready when the returned task has completed, not when the call returns, so
    // await it before RunAsync. Cancellation through ct is cooperative: it takes effect where the
    // work looks at the token, which can leave the later services of the order uninitialised.
    Engine::Task<> InitAsync(Engine::CancellationToken ct) override;
    // Builds on the state that InitAsync leaves in the shared services, hence the second phase. It
    // has its own token parameter, so a caller may cancel the run separately from the
    // initialisation.
    Engine::Task<> RunAsync(Engine::CancellationToken ct) override;

private:
    // Shared ownership matters here: the shop screens reach their pools service through a weak
    // pointer, which does not keep it alive.
    std::shared_ptr<World::GameplayPoolsService> _gameplayPoolsService;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> _expeditionsService;
    // The presenter type that BindOfferScreens and BindShopScreens hand their screen makers to;
    // those bindings are NonLazy, so they do not wait for this class to ask for them.
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<Gameplay::Player::PlayerInputService> _playerInputService;
    std::shared_ptr<Gameplay::Player::PlayerInputPresenter> _playerInputPresenter;
    std::shared_ptr<Gameplay::Combat::PlayerInventoryService> _playerInventoryService;
    std::shared_ptr<Gameplay::Combat::NavigationService> _navigationService;
    std::shared_ptr<Gameplay::Toasts::ToastsService> _toastsService;
    // Holds every tracker bound in the container, possibly none. Loop over it rather than index
    // it, and do not count on one tracker coming before another.
    std::vector<std::shared_ptr<Services::Analytics::IAnalyticsTracker>> _analyticsTrackers;
    std::shared_ptr<Gameplay::Audio::SoundService> _soundService;
    std::shared_ptr<World::WorldObjectsService> _worldObjectsService;
    std::shared_ptr<Cutscene::CutsceneService> _cutsceneService;
    std::shared_ptr<Gameplay::Indicators::OffscreenIndicatorsService> _offscreenIndicatorsService;
    std::shared_ptr<Core::VibrationService> _vibrationService;
    // PickupItems raises equipment levels through this same service type, so levels can change
    // from outside this class while the level runs.
    std::shared_ptr<Gameplay::Combat::EquipmentsService> _equipmentsService;
    std::shared_ptr<Gameplay::Quests::QuestsService> _questsService;
    // Null in a level without a shop, so test it before each use; the shop screens and the no-ads
    // promo are left out in that case too.
    std::shared_ptr<Shop::ShopService> _shopService;
    // A catalogue rather than a service. LevelStartupInstaller binds it from the LevelData and
    // throws when it is missing, so with that installer it is not null here.
    std::shared_ptr<Gameplay::Audio::SoundsData> _soundsData;
    std::shared_ptr<Gameplay::Buildings::BoosterService> _boosterService;
    // This interface and the next have similar names but come from sibling namespaces, Consumable
    // and WorldObject, and are bound separately.
    std::shared_ptr<Gameplay::OneTimeResource::Consumable::IOneTimeResourceService> _oneTimeResourceService;
    std::shared_ptr<Gameplay::OneTimeResource::WorldObject::IOneTimeResourceWorldObjectService> _oneTimeResourceWorldObjectService;
    std::shared_ptr<Standins::IWeaponOneTimeService> _weaponOneTimeService;
    std::shared_ptr<Standins::ITurretsSerivce> _turretsService;
    std::shared_ptr<Services::Ads::IInterstitialsRewardedAdsService> _interstitialsRewardedAdsService;
    // Shares ownership only: the installer also binds the service as IDisposable, so the container
    // ends it with the level scope and this class need not.
    std::shared_ptr<Persistence::IExtraAutoSaveService> _extraAutoSaveService;
    std::shared_ptr<Services::Ratings::IRateUsService> _rateUsService;
    // Optional in the Inject list like the shop, and absent independently of it, so a check of one
    // says nothing about the other.
    std::shared_ptr<Shop::Liveops::ILiveopsService> _liveopsService;
};

} // namespace Tarnvale::Startup
