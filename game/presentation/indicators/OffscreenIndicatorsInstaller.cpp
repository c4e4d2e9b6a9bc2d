/*
 * Binds the off-screen indicators service to the level's indicator pool. Installing checks the
 * authored pool and registers a factory; the factory later resolves the HUD roots and the two
 * views, and builds the service from them. The container must therefore be able to supply those
 * three types by the time the service is resolved.
 */
#include "game/presentation/indicators/OffscreenIndicatorsInstaller.h"

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/hud/GameplayUiInstaller.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/presentation/indicators/OffscreenIndicatorsPool.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"

namespace Tarnvale::Gameplay::Indicators {

const Engine::FieldList<OffscreenIndicatorsInstaller>& OffscreenIndicatorsInstaller::Fields() {
    static const Engine::FieldList<OffscreenIndicatorsInstaller> fields =
        Engine::FieldList<OffscreenIndicatorsInstaller>("OffscreenIndicatorsInstaller")
            .Field("_pool", &OffscreenIndicatorsInstaller::_pool);
    return fields;
}

void OffscreenIndicatorsInstaller::InstallBindings(Engine::DiContainer& container) {
    // Fails while installing, with the object's path in the message, instead of passing a null
    // pool to the service later.
    if (!_pool)
        throw Engine::InvalidOperationException("OffscreenIndicatorsInstaller on '" + GetGameObject()->Path() +
                                                "' has no _pool (the level's OffscreenIndicatorsPool).");
    // A local copy lets the factory capture the pool pointer and not the installer.
    OffscreenIndicatorsPool* pool = _pool;
    container.Bind<OffscreenIndicatorsService, Engine::IDisposable>().FromMethod([pool](Engine::DiContainer& c) {
        // Needed only to read the canvas, so the service's deleter does not hold it as it does the
        // two views.
        auto roots = c.Resolve<Hud::GameplayUiRoots>();
        auto world = c.Resolve<Hud::IHudWorld>();
        auto expeditions = c.Resolve<Hud::IHudExpeditions>();
        OffscreenIndicatorsServiceArgs args{roots->IndicatorsCanvas, pool};
        // The service holds the two views by reference: it keeps them alive as long as itself.
        return std::shared_ptr<OffscreenIndicatorsService>(new OffscreenIndicatorsService(args, *world, *expeditions),
                                                           [world, expeditions](OffscreenIndicatorsService* s) { delete s; });
    });
}

} // namespace Tarnvale::Gameplay::Indicators
