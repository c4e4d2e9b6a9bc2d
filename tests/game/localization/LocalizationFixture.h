#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/ILevelReloader.h"
#include "game/localization/LocaleFontsData.h"
#include "game/localization/LocalizationService.h"
#include "game/persistence/IPersistenceService.h"
#include "tests/engine/localization/ControlledTableSource.h"

namespace Tarnvale::Localization::Testing {

/// A storage in memory: enough of the shared storage for the locale choice.
class MemoryPersistence final : public Persistence::IPersistenceService {
public:
    void Init() override {}
    void Clear() override { objects.clear(); }
    bool TryGet(const Persistence::PersistenceId& id, std::shared_ptr<Persistence::PersistentObject>& object) override {
        // Objects without an id are skipped. On a miss the output is set to null, so a caller
        // never keeps the pointer it came in with.
        for (auto& held : objects)
            if (held->Id() && *held->Id() == id) {
                object = held;
                return true;
            }
        object = nullptr;
        return false;
    }
    // A known id gives back the object already held, so repeated calls share one object and its
    // data.
    std::shared_ptr<Persistence::PersistentObject> Create(const Persistence::PersistenceId& id) override {
        std::shared_ptr<Persistence::PersistentObject> object;
        if (TryGet(id, object))
            return object;
        objects.push_back(std::make_shared<Persistence::PersistentObject>(id));
        return objects.back();
    }
    // Does nothing, so an object stays held until Clear.
    void Remove(const Persistence::PersistenceId&) override {}
    // There is nowhere to write to, so a save has no work to wait for.
    Engine::Task<> SaveAsync() override { co_return; }
    void SetPause(bool) override {}

    // Public, so that a test can look at the stored objects or put some in beforehand.
    std::vector<std::shared_ptr<Persistence::PersistentObject>> objects;
};

/// Stands in for the level loader: counts reloads and rebuilds the "level" it is given.
class FakeLevelReloader final : public ILevelReloader {
public:
    Engine::Task<> ReloadCurrentLevelAsync() override {
        // Counted before the rebuild, so the callback already sees the new number.
        ++reloads;
        if (rebuildLevel)
            rebuildLevel();
        co_return;
    }
    int reloads = 0;
    // Optional: calling an empty std::function would throw, hence the test before the call.
    std::function<void()> rebuildLevel;
};

inline constexpr const char* kLocalizationIdGuid = "dbe71aff08f64ae693932e005dbb85e0";

/// English and Russian in memory, with fonts "DejaVuSans" and "FreeSans", a scene for labels,
/// and the service over a storage in memory.
class LocalizationFixture : public ::testing::Test {
protected:
    LocalizationFixture() : scene(scenes.CreateScene("Level")) {
        auto& en = source->Table("en", "English");
        en.Set("UI", "Hi", "Hello");
        en.Set("UI", "Loading", "Loading...");
        en.Set("UI", "LevelFormat", "Level {0}");
        en.Set("UI", "TwoSlots", "{0} of {1}");
        // Empty in English but filled in Russian, so a test can tell which table was read.
        en.Set("UI", "Empty", "");
        en.Set("Items", "List", R"({"items": [{"name": "Wood"}, {"name": "Stone"}]})");
        // TwoSlots is left out here and exists in English only.
        auto& ru = source->Table("ru", "Russian");
        ru.Set("UI", "Hi", "Privet");
        ru.Set("UI", "Loading", "Zagruzka...");
        ru.Set("UI", "LevelFormat", "Uroven {0}");
        ru.Set("UI", "Empty", "Pusto");
        ru.Set("Items", "List", R"({"items": [{"name": "Derevo"}, {"name": "Kamen"}]})");
        fonts->SetLocalizationIdText(kLocalizationIdGuid);
        // Pairs a locale code with a font name, and the two fonts differ so that a label's font
        // shows which locale was applied.
        fonts->SetLocaleFonts({{"en", "DejaVuSans"}, {"ru", "FreeSans"}});
    }

    // The current settings are a plain pointer to the package. The body runs before the members
    // are destroyed, so the pointer is cleared while the package still exists.
    ~LocalizationFixture() override { Engine::LocalizationSettings::SetCurrent(nullptr); }

    /// Makes the package (selecting the device language's locale) and the service, and runs it.
    LocalizationService& Start(const std::string& deviceLanguage = "en_US.UTF-8") {
        package = std::make_shared<Engine::LocalizationSettings>(
            std::vector<Engine::Locale>{Engine::Locale("en", "English"), Engine::Locale("ru", "Russian")}, source);
        // Made current before the service is built and run.
        Engine::LocalizationSettings::SetCurrent(package.get());
        package->SelectStartupLocale(deviceLanguage);
        // The fixture owns the service, so the returned reference holds until the next Start or
        // the end of the test.
        service = std::make_unique<LocalizationService>(shared, reloader, package, fonts);
        service->Run();
        return *service;
    }

    // The label belongs to its game object in the scene, so the returned pointer dies with that
    // object.
    Engine::Text* MakeLabel(const std::string& name, const std::string& text = {}) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->AddComponent<Engine::RectTransform>();
        auto* label = object->AddComponent<Engine::Text>();
        label->SetText(text);
        return label;
    }

    // Declared before scene, which the constructor creates from it.
    Engine::SceneManager scenes;
    Engine::Scene* scene;
    std::shared_ptr<Tarnvale::Testing::ControlledTableSource> source =
        std::make_shared<Tarnvale::Testing::ControlledTableSource>();
    // Null until Start.
    std::shared_ptr<Engine::LocalizationSettings> package;
    std::shared_ptr<MemoryPersistence> shared = std::make_shared<MemoryPersistence>();
    std::shared_ptr<FakeLevelReloader> reloader = std::make_shared<FakeLevelReloader>();
    std::shared_ptr<LocaleFontsData> fonts = std::make_shared<LocaleFontsData>();
    // Declared last and so destroyed first, while the storage, reloader, package and fonts it was
    // given are still held here.
    std::unique_ptr<LocalizationService> service;
};

} // namespace Tarnvale::Localization::Testing
