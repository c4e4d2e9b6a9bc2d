/*
 * Registers the cipher, the persistence start-up, the two save storages and the auto-save for the
 * whole run. InstallBindings only records bindings: the cipher and the storages come from factory
 * methods that resolve what they need from the container they are handed. Both storages go through
 * MakeService with the same layout data and differ in service type and file name postfix.
 */
#include "game/startup/project/PersistenceInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildSettings.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/core/services/Cipher.h"
#include "game/persistence/AppPauseAutoSaveService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceStartup.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/startup/project/PersistenceModules.h"

namespace Tarnvale::Startup {

namespace {
// Prefers BuildSettings already bound in the container and loads them from the default path under
// the content root only when there are none, so Application is needed just for that second path.
std::shared_ptr<Core::Cipher> MakeRunCipher(Engine::DiContainer& container) {
    if (auto settings = container.TryResolve<Engine::BuildSettings>())
        return std::make_shared<Core::Cipher>(Core::Cipher::FromSettings(*settings));
    auto application = container.Resolve<Engine::Application>();
    const auto settings = Engine::BuildSettings::Load(Engine::BuildSettings::DefaultPath(application->ContentRoot()));
    return std::make_shared<Core::Cipher>(Core::Cipher::FromSettings(settings));
}

// Service must be constructible from a shared pointer to the storage. Each call makes a storage of
// its own, so the shared and the level service never work on the same storage object.
template <typename Service>
std::shared_ptr<Service> MakeService(Engine::DiContainer& container, const std::shared_ptr<Persistence::PersistenceData>& data,
                                     const char* postfix) {
    auto application = container.Resolve<Engine::Application>();
    auto modules = container.Resolve<PersistenceModules>();
    auto storage = std::make_shared<Persistence::LocalPersistenceStorageService>(data, application->PersistentDataPath(),
                                                                                 modules->Modules);
    // Both storages get the same data folder and layout, so the postfix is what tells their files
    // apart: "_shared" for one, "_levels" for the other.
    storage->SetFileNamePostfix(postfix);
    // Enciphered amounts are checked as they are read, so a damaged one is skipped there.
    storage->SetCipher(container.Resolve<Core::Cipher>());
    return std::make_shared<Service>(storage);
}
} // namespace

const Engine::FieldList<PersistenceInstaller>& PersistenceInstaller::Fields() {
    static const Engine::FieldList<PersistenceInstaller> fields =
        Engine::FieldList<PersistenceInstaller>("PersistenceInstaller")
            .Field("_persistenceData", &PersistenceInstaller::_persistenceData);
    return fields;
}

// The data check comes before the first Bind, so a failed install adds nothing to the container.
void PersistenceInstaller::InstallBindings(Engine::DiContainer& container) {
    if (!_persistenceData)
        throw Engine::InvalidOperationException("PersistenceInstaller on '" + GetGameObject()->Path() +
                                                "' has no PersistenceData.");
    // The factories capture this copy and not the installer, so they keep the layout alive and can
    // run after the installer is gone.
    auto data = _persistenceData;
    // Run-wide, so the level's ledger enciphers with the cipher the storages read with.
    if (!container.HasBinding(typeid(Core::Cipher)))
        container.Bind<Core::Cipher>().FromMethod([](Engine::DiContainer& c) { return MakeRunCipher(c); });
    container.Bind<Persistence::PersistenceStartup>();
    container.Bind<Persistence::SharedPersistenceService>().FromMethod([data](Engine::DiContainer& c) {
        return MakeService<Persistence::SharedPersistenceService>(c, data, Persistence::SharedPersistenceService::kFileNamePostfix);
    });
    container.Bind<Persistence::LevelPersistenceService>().FromMethod([data](Engine::DiContainer& c) {
        return MakeService<Persistence::LevelPersistenceService>(c, data, Persistence::LevelPersistenceService::kFileNamePostfix);
    });
    // Bound to IDisposable too, so the end of the run-wide scope ends its pause subscription.
    container.Bind<Persistence::IAutoSaveService, Persistence::AppPauseAutoSaveService, Engine::IDisposable>()
        .To<Persistence::AppPauseAutoSaveService>();
}

} // namespace Tarnvale::Startup
