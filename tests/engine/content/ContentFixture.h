/*
 * Sets up a private copy of the test content together with the registries, scene manager and
 * content database that load it. The small asset and component types give the loader one field of
 * each kind the tests need: number, text, object, asset and template reference. The database is
 * built last, since it takes the folder, both registries and the scene manager.
 */
#pragma once

#include <filesystem>
#include <fstream>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {

constexpr float DefaultMoverSpeed = 1.0f;

struct ItemData : Engine::DataAsset {
    std::string _title;
    int _amount = 0;
    std::shared_ptr<ItemData> _next;
    // Built on the first call and shared afterwards. The names given here are the keys used in the
    // JSON files.
    static const Engine::FieldList<ItemData>& Fields() {
        static const Engine::FieldList<ItemData> fields = Engine::FieldList<ItemData>("ItemData")
            .Field("_title", &ItemData::_title)
            .Field("_amount", &ItemData::_amount)
            .Field("_next", &ItemData::_next);
        return fields;
    }
};

struct Mover : Engine::Component {
    float _speed = DefaultMoverSpeed;
    // Given in a file as an object path such as "Box/Lid"; the component does not own it.
    Engine::Transform* _target = nullptr;
    std::shared_ptr<ItemData> _item;
    Engine::TemplateRef _spawn;
    static const Engine::FieldList<Mover>& Fields() {
        static const Engine::FieldList<Mover> fields = Engine::FieldList<Mover>("Mover")
            .Field("_speed", &Mover::_speed)
            .Field("_target", &Mover::_target)
            .Field("_item", &Mover::_item)
            .Field("_spawn", &Mover::_spawn);
        return fields;
    }
};

struct Spinner : Engine::Component {};

/// The content of tests/engine/content/data, copied to a temporary folder so that cases can
/// add broken files, with registries and a scene manager.
struct ContentFixture {
    // Declared first, so the folder outlasts the database that reads from it.
    TempDir dir;
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager scenes;
    std::unique_ptr<Engine::ContentDatabase> content;

    ContentFixture() {
        std::filesystem::copy(SourceDir() / "tests/engine/content/data", dir.Path(),
                              std::filesystem::copy_options::recursive);
        components.Register<Mover>("Mover");
        components.Register<Spinner>("Spinner");
        assets.Register<ItemData>("ItemData");
        // Layer names are global, not part of the fixture; the scene test expects index 8.
        Engine::Layers::SetName(8, "Buildings");
        content = std::make_unique<Engine::ContentDatabase>(dir.Path(), components, assets, scenes);
        scenes.AddSceneSource(content.get());
    }

    // Creates missing folders and replaces a file of the same name. The stream is closed before
    // the return, so a load may follow directly.
    void Write(const std::string& relativePath, const std::string& text) {
        const auto path = dir.Path() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
};

} // namespace Tarnvale::Testing
