/*
 * Adds a session to the injected counter when the component starts, and binds the factory that
 * builds that counter. Construct has to run before Start, or nothing is counted.
 */
#include "game/shop/liveops/LiveopsStartup.h"

#include <optional>

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/shop/liveops/LiveopsSessionCounter.h"

namespace Tarnvale::Shop::Liveops {

void LiveopsStartup::Start() {
    if (_sessionCounter)
        _sessionCounter->AddSession();
}

const Engine::FieldList<LiveopsStartupInstaller>& LiveopsStartupInstaller::Fields() {
    static const Engine::FieldList<LiveopsStartupInstaller> fields =
        Engine::FieldList<LiveopsStartupInstaller>("LiveopsStartupInstaller")
            .Field("_sessionsPersistenceId", &LiveopsStartupInstaller::_sessionsPersistenceId);
    return fields;
}

void LiveopsStartupInstaller::InstallBindings(Engine::DiContainer& container) {
    std::optional<Persistence::PersistenceId> id;
    if (_sessionsPersistenceId)
        id = _sessionsPersistenceId->Id();
    // The id is captured by value, so the factory does not depend on this installer staying alive.
    // An absent asset leaves the id empty, which AddSession answers with a warning.
    container.Bind<LiveopsSessionCounter>().FromMethod([id](Engine::DiContainer& c) {
        return std::make_shared<LiveopsSessionCounter>(c.TryResolve<Persistence::SharedPersistenceService>(), id);
    });
}

} // namespace Tarnvale::Shop::Liveops
