/*
 * Installs the localization bindings into a dependency container and checks what can be resolved
 * from it afterwards, and that an absent asset stops the install with a message naming both the
 * asset and the object. The fixture's constructor places the installer on a game object and binds
 * what comes from outside: the application, persistence over an in-memory store, and the level
 * reloader. A test then hands its assets over with SetArgs before it calls InstallBindings, and
 * resolves from the container last.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/platform/Application.h"
#include "game/localization/CraftBuildingsLocalizedKeys.h"
#include "game/localization/LocalizationInstaller.h"
#include "game/localization/RewardOptionPopupData.h"
#include "game/localization/UiScreensTutorialData.h"
#include "game/localization/WeaponAttackTargetData.h"
#include "game/persistence/SharedPersistenceService.h"
#include "tests/game/localization/LocalizationFixture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Localization {
namespace {

/// Objects in memory, nothing on disk.
class MemoryStorage final : public Persistence::IPersistenceStorageService {
public:
    void Init() override {}
    void Clear() override { _objects.clear(); }
    void SaveAll() override {}
    // The co_return makes this a coroutine that finishes with nothing done; with an empty body no
    // Task would be returned at all.
    Engine::Task<> ForceSaveAsync() override { co_return; }
    void SetPause(bool) override {}
    void Add(std::shared_ptr<Persistence::PersistentObject> object) override { _objects.push_back(std::move(object)); }
    void Remove(const Persistence::PersistenceId&) override {}
    std::shared_ptr<Persistence::PersistentObject> Get(const Persistence::PersistenceId& id) override {
        // A linear scan in the order of Add, which does not check for duplicates, so of two
        // objects with the same id the earlier one is found. The id is tested for null before it
        // is dereferenced, so an object without one is passed over.
        for (auto& object : _objects)
            if (object->Id() && *object->Id() == id)
                return object;
        return nullptr;
    }
    std::vector<std::shared_ptr<Persistence::PersistentObject>> GetAll() const override { return _objects; }
    void SetFileNamePostfix(std::string) override {}
    void SetFileNameEnding(std::string) override {}

private:
    std::vector<std::shared_ptr<Persistence::PersistentObject>> _objects;
};

class LocalizationInstallerTest : public Testing::LocalizationFixture {
protected:
    LocalizationInstallerTest() {
        // The object's name is part of the message expected by the missing-asset test, so the two
        // must change together.
        installer = scene->CreateGameObject("ProjectContext")->AddComponent<LocalizationInstaller>();
        application->SetContentRoot(Tarnvale::Testing::SourceDir() / "content");
        container.Bind<Engine::Application>().FromInstance(application);
        container.Bind<Persistence::SharedPersistenceService>().FromInstance(
            std::make_shared<Persistence::SharedPersistenceService>(std::make_shared<MemoryStorage>()));
        container.Bind<ILevelReloader>().FromInstance(std::shared_ptr<ILevelReloader>(reloader));
    }

    // The values go in by position and must follow the member order of Args. Each call makes four
    // new assets, so a test that compares pointers has to keep the returned set rather than call
    // this again.
    LocalizationInstaller::Args FullArgs() {
        return {std::make_shared<UiScreensTutorialData>(), std::make_shared<RewardOptionPopupData>(),
                std::make_shared<WeaponAttackTargetData>(), std::make_shared<CraftBuildingsLocalizedKeys>(), fonts};
    }

    // Member initializers run before the constructor's body, so the application already exists
    // when it is given its content root and bound.
    std::shared_ptr<Engine::Application> application = std::make_shared<Engine::Application>();
    Engine::DiContainer container;
    LocalizationInstaller* installer = nullptr;
};

TEST_F(LocalizationInstallerTest, BindsTheServiceOverTheShippedLocalesAndTheTextAssets) {
    auto args = FullArgs();
    installer->SetArgs(args);
    installer->InstallBindings(container);

    auto service = container.Resolve<ILocalizationService>();
    // Compares pointers: the interface and the concrete class must lead to one and the same
    // service, not to two instances.
    EXPECT_EQ(container.Resolve<LocalizationService>(), service);
    EXPECT_EQ(container.Resolve<UiScreensTutorialData>(), args.UiScreensTutorialData);
    EXPECT_EQ(container.Resolve<CraftBuildingsLocalizedKeys>(), args.CraftBuildingsLocalizedKeys);
    service->Run();
    EXPECT_EQ(service->Options().size(), 2u);
    EXPECT_EQ(Engine::LocalizationSettings::Current(), container.Resolve<Engine::LocalizationSettings>().get());
}

TEST_F(LocalizationInstallerTest, AMissingAssetIsNamedWithTheObject) {
    auto args = FullArgs();
    args.LocaleFontsData = nullptr;
    installer->SetArgs(args);
    try {
        installer->InstallBindings(container);
        // Reached only if the install threw nothing. An exception of another type passes the catch
        // below and fails the test as well.
        FAIL() << "no exception";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "LocalizationInstaller on 'ProjectContext' has no LocaleFontsData.");
    }
}

} // namespace
} // namespace Tarnvale::Localization
