/*
 * Binds the ledger and makes sure the Core::Cipher its constructor asks for can be resolved. The
 * cipher is built from settings already bound in the container, or from settings loaded from disk.
 */
#include "game/consumables/ConsumablesInstaller.h"

#include <memory>

#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildSettings.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/Cipher.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/SharedPersistenceService.h"

namespace Tarnvale::Consumables {

namespace {
std::shared_ptr<Core::Cipher> MakeCipher(Engine::DiContainer& container) {
    // TryResolve lets unbound settings pass as a normal case; the Application is resolved only on
    // the fallback path.
    if (auto settings = container.TryResolve<Engine::BuildSettings>())
        return std::make_shared<Core::Cipher>(Core::Cipher::FromSettings(*settings));
    auto application = container.Resolve<Engine::Application>();
    const auto settings = Engine::BuildSettings::Load(Engine::BuildSettings::DefaultPath(application->ContentRoot()));
    return std::make_shared<Core::Cipher>(Core::Cipher::FromSettings(settings));
}
} // namespace

void ConsumablesInstaller::InstallBindings(Engine::DiContainer& container) {
    // A cipher that is already bound stays in use, and the factory is not added.
    if (!container.HasBinding(typeid(Core::Cipher)))
        container.Bind<Core::Cipher>().FromMethod([](Engine::DiContainer& c) { return MakeCipher(c); });
    container.BindInterfacesAndSelfTo<ConsumablesService>();
}

} // namespace Tarnvale::Consumables
