/*
 * Decides at install time whether a level gets a shop and, if so, binds what the shop service
 * needs. Both data assets are resolved and checked against each other before the first binding, so
 * a refused level adds nothing to the container. The service is bound as a factory that carries
 * its own copy of the installer's arguments.
 */
#include "game/shop/ShopInstaller.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/sdk/IStorePurchaseSdk.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/services/time/TimeService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/ads/IInterstitialsRewardedAdsService.h"
#include "game/core/utils/random/EngineRandomImpl.h"
#include "game/core/utils/random/IRandom.h"
#include "game/shop/ShopData.h"
#include "game/shop/service/ShopService.h"
#include "game/shop/service/WorldShopWeapon.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Shop {

const Engine::FieldList<ShopInstaller>& ShopInstaller::Fields() {
    static const Engine::FieldList<ShopInstaller> fields =
        Engine::FieldList<ShopInstaller>("ShopInstaller").Field("_args", &ShopInstaller::_args);
    return fields;
}

void ShopInstaller::InstallBindings(Engine::DiContainer& container) {
    auto data = container.TryResolve<ShopData>();
    auto consumables = container.TryResolve<Consumables::ConsumablesData>();
    if (!data || !consumables) {
        Engine::Log::Error("[ShopInstaller] the level binds no ShopData or ConsumablesData; the level runs without a shop");
        return;
    }
    if (auto problem = data->Problem(*consumables)) {
        Engine::Log::Error("[ShopInstaller] {}; the level runs without a shop", *problem);
        return;
    }
    // Test first, bind second: a weapon the container already reports keeps its place, and the
    // same goes for the random source below.
    if (!container.HasBinding(typeid(IShopWeapon)))
        container.Bind<IShopWeapon>().To<WorldShopWeapon>();
    if (!container.HasBinding(typeid(Utils::Random::IRandom)))
        container.Bind<Utils::Random::IRandom>().FromMethod(
            [](Engine::DiContainer&) { return std::make_shared<Utils::Random::EngineRandomImpl>(); });
    // The lambda captures this local by value rather than `this`, so it does not depend on the
    // installer still existing when the factory runs, and later edits through Args() do not reach
    // it.
    const ShopServiceArgs args = _args;
    container.Bind<ShopService, Engine::IDisposable>().FromMethod(
        [args](Engine::DiContainer& c) { return c.Instantiate<ShopService>(args); });
}

} // namespace Tarnvale::Shop
