#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/shop/service/ShopServiceArgs.h"

namespace Tarnvale::Shop {

/// Level object scope: one ShopService (as itself and IDisposable) over the level's ShopData and
/// ConsumablesData, with the world's shop weapon and the run's random draws unless a scope binds
/// them. A ShopData whose catalogues do not fit the level is refused with an error naming its
/// file and field, and the level runs without a shop.
class ShopInstaller : public Engine::ComponentInstaller {
public:
    ShopInstaller() = default;
    ShopInstaller(const ShopInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    ShopServiceArgs& Args() { return _args; }
    static const Engine::FieldList<ShopInstaller>& Fields();

private:
    ShopServiceArgs _args;
};

} // namespace Tarnvale::Shop
