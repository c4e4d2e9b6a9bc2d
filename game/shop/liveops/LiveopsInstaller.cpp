/*
 * Registers a factory that builds the live-ops service from whatever the container can resolve,
 * and lists the authored fields of the installer and its settings. The container runs the factory
 * later, so the factory carries its own copy of the settings. Dependencies are looked up as
 * optional, and LiveopsService tests them where it uses them.
 */
#include "game/shop/liveops/LiveopsInstaller.h"

#include <memory>

#include "engine/di/DiContainer.h"
#include "engine/platform/IUtcClock.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/SpriteAddresses.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/localization/InAppLocalizationData.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/shop/liveops/ILiveopsLevels.h"
#include "game/shop/liveops/LiveopsService.h"
#include "game/shop/liveops/LiveopsSessionCounter.h"
#include "game/shop/service/ShopService.h"

namespace Tarnvale::Shop::Liveops {

const Engine::FieldList<LiveopsInAppOfferArgs>& LiveopsInAppOfferArgs::Fields() {
    using A = LiveopsInAppOfferArgs;
    // Built on the first call and shared by later ones; a new setting needs its own entry here to
    // be part of the list.
    static const Engine::FieldList<A> fields = Engine::FieldList<A>("LiveopsInAppOfferArgs")
                                                   .Field("PersistenceId", &A::PersistenceId)
                                                   .Field("ConfigId", &A::ConfigId)
                                                   .Field("ViewPool", &A::ViewPool)
                                                   .Field("ConsumableItemsPool", &A::ConsumableItemsPool)
                                                   .Field("RewardPanelPool", &A::RewardPanelPool)
                                                   .Field("LocalizationData", &A::LocalizationData);
    return fields;
}

const Engine::FieldList<LiveopsInstaller>& LiveopsInstaller::Fields() {
    static const Engine::FieldList<LiveopsInstaller> fields =
        Engine::FieldList<LiveopsInstaller>("LiveopsInstaller").Field("_args", &LiveopsInstaller::_args);
    return fields;
}

void LiveopsInstaller::InstallBindings(Engine::DiContainer& container) {
    // The lambda captures this copy and not the installer, so it does not depend on the
    // installer's lifetime. The copy shares the persistence and localization objects, but its
    // pools are plain pointers, which must outlive the service.
    const LiveopsInAppOfferArgs args = _args;
    container.Bind<ILiveopsService, LiveopsService, Engine::IDisposable>().FromMethod([args](Engine::DiContainer& c) {
        LiveopsServiceDeps deps;
        // A missing dependency narrows the service instead of stopping it: without a shop a
        // purchase returns false, without levels the active level counts as 0, and without sprites
        // the pack images stay empty.
        deps.ScreenFactory = c.TryResolve<Gameplay::Ui::ScreenFactory>();
        deps.PlayerInput = c.TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
        deps.ConsumablesData = c.TryResolve<Consumables::ConsumablesData>();
        deps.ConsumablesService = c.TryResolve<Consumables::ConsumablesService>();
        deps.Shop = c.TryResolve<ShopService>();
        deps.SharedPersistence = c.TryResolve<Persistence::SharedPersistenceService>();
        deps.Configs = c.TryResolve<Core::IConfigsService>();
        deps.SessionCounter = c.TryResolve<LiveopsSessionCounter>();
        deps.Levels = c.TryResolve<ILiveopsLevels>();
        deps.Sprites = c.TryResolve<Engine::ISpriteAddresses>();
        deps.Clock = c.TryResolve<Engine::IUtcClock>();
        // The dependencies are local to this call and can be moved; the captured settings are
        // copied, so the factory keeps them intact.
        return std::make_shared<LiveopsService>(std::move(deps), args);
    });
}

} // namespace Tarnvale::Shop::Liveops
