/*
 * Builds a running level in code for the player tests and takes it down again in a fixed order.
 * The constructor registers the component types, builds the scene, opens the storage, fills the
 * configs and the players pool, binds the services and finally initialises the container and
 * starts the input. Derived fixtures add their own objects after that and hand the flows to the
 * registry. Time moves on when a test steps the loop. A player comes either from the pool's
 * template or from AddRunningPlayer, which builds one directly under the level root.
 */
#pragma once

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsRegistration.h"
#include "game/interaction/InteractionRegistration.h"
#include "game/player/PlayerRegistration.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/platform/Keyboard.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ids/Guid.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/PlayerMotion.h"
#include "engine/physics/SphereCollider.h"
#include "game/interaction/triggers/InteractableTrigger.h"
#include "game/player/input/PlayerInputService.h"
#include "game/player/views/PlayerAnimations.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/ISpeedBooster.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "game/world/pools/PlayersPool.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"
#include "tests/game/GameSaves.h"
#include "tests/game/RecordConfigs.h"

namespace Tarnvale::Gameplay::Player::Testing {

/// Config records held in memory, as the game's config file would give them.
using FakeConfigs = Tarnvale::Testing::RecordConfigs;

/// A speed booster whose multiplier the test sets.
class FakeBooster : public World::ISpeedBooster {
public:
    // At 1 the configured speed is left as it is.
    float boost = 1.0f;
    float GetSpeedBoost() const override { return boost; }
};

/// A level on a 60 fps loop with 0.02 s fixed steps and physics: ground under the origin, a game
/// camera looking along +Z and the player camera following an anchor at the origin from
/// (0, 11, -11), the player's input over a rectangle at the screen's origin, a level storage in a
/// temporary folder, the players pool with a code-built Player template, the speed configs
/// (5, 5.5, 6) and a registry over the level root.
struct PlayerLevel {
    // A frame (about 0.0167 s) is shorter than a fixed step (0.02 s), so some frames run no
    // physics step: six frames, 0.1 s, hold five steps. Step at least two frames before expecting
    // a physics result.
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kStep = 0.02f;

    Tarnvale::Testing::TempDir dir;
    // Declared ahead of the members that use the loop, since members are destroyed in reverse
    // order and the scene system keeps working on this loop.
    Tarnvale::Testing::LoopStepper loop{kFrame};
    std::shared_ptr<Engine::PhysicsScene> physics = std::make_shared<Engine::PhysicsScene>();
    Engine::SceneManager manager;
    Engine::SceneLoopSystem sceneSystem{loop.Loop(), manager};
    Engine::Scene* scene = nullptr;
    // Held by pointer so that the destructor can release the container at a chosen moment, before
    // the other members go. The reference below is a shorthand and must not be used after that
    // reset.
    std::unique_ptr<Engine::DiContainer> ownedContainer = std::make_unique<Engine::DiContainer>();
    Engine::DiContainer& container = *ownedContainer;
    Engine::EventSystem events;
    Engine::Keyboard keys;
    std::shared_ptr<FakeConfigs> configs = std::make_shared<FakeConfigs>();
    std::shared_ptr<FakeBooster> booster = std::make_shared<FakeBooster>();
    std::shared_ptr<Interaction::CameraProvider> cameras = std::make_shared<Interaction::CameraProvider>();
    std::shared_ptr<PlayerInputService> input;
    std::shared_ptr<Persistence::LocalPersistenceStorageService> storage;
    std::shared_ptr<Persistence::LevelPersistenceService> level;
    std::shared_ptr<World::WorldObjectsService> registry;
    // These raw pointers refer to objects and components that the scene owns. The root and what
    // lies beneath it, the pools included, go when the destructor destroys the root.
    Engine::GameObject* root = nullptr;
    Engine::GameObject* templates = nullptr;
    World::GameplayPoolsService* pools = nullptr;
    World::PlayersPool* players = nullptr;
    Engine::Camera* gameCamera = nullptr;
    Engine::VirtualCamera* playerCamera = nullptr;
    Engine::Transform* anchor = nullptr;
    // Used for the pool binding and for each player that MakePlayerTemplate builds, so two players
    // in one level would carry the same id.
    std::shared_ptr<World::WorldObjectId> playerId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    std::shared_ptr<World::WorldObjectId> speedUpgradeId =
        World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());

    PlayerLevel() {
        // Registered types have their authored references remapped into pool copies.
        Engine::ComponentTypeRegistry components;
        Engine::AssetTypeRegistry assets;
        Engine::RegisterPhysicsTypes(components);
        Interaction::RegisterInteractionTypes(components, assets);
        RegisterPlayerTypes(components, assets);
        loop->SetFixedDeltaTime(kStep);
        physics->Attach(loop.Loop());
        container.Bind<Engine::PhysicsScene>().FromInstance(physics);
        // The manager gets a plain pointer to the container, which is why the destructor sets it
        // back to null before releasing the container.
        manager.SetRootResolver(&container);
        scene = manager.CreateScene("Level");
        root = scene->CreateGameObject("Level");
        templates = scene->CreateGameObject("Templates");
        // Keeps the Player template out of the running level: what is parked under an inactive
        // object is not active itself.
        templates->SetActive(false);

        Engine::GameObject* ground = root->CreateChild("Ground");
        // The box is 1 thick and centred at -0.5, so its top lies at y = 0, where the players
        // stand. It reaches 100 units from the origin each way.
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<Engine::BoxCollider>()->SetSize({200, 1, 200});

        Engine::GameObject* cameraObject = scene->CreateGameObject("GameCamera");
        gameCamera = cameraObject->AddComponent<Engine::Camera>();
        anchor = scene->CreateGameObject("PlayerCameraAnchor")->GetTransform();
        Engine::GameObject* virtualObject = scene->CreateGameObject("PlayerCamera");
        virtualObject->GetTransform()->SetPosition({0, 11, -11});
        playerCamera = virtualObject->AddComponent<Engine::VirtualCamera>();
        playerCamera->SetFollow(anchor);
        cameras->Set(gameCamera, playerCamera, nullptr, nullptr);

        Engine::GameObject* area = scene->CreateGameObject("JoystickArea");
        input = std::make_shared<PlayerInputService>(area->AddComponent<Engine::RectTransform>(), nullptr, events, &keys);

        // Has to come before the container is initialised below, because it binds the level
        // persistence service.
        OpenStorage();
        // The key must match the id that MakePlayerTemplate gives the SpeedUpgrade child, or the
        // player's run fails on the lookup.
        configs->records["PlayerSpeedUpgrade"] = nlohmann::json::parse(
            R"({"Upgrade": {"Levels": [{"Price": [], "Speed": 5}, {"Price": [], "Speed": 5.5}, {"Price": [], "Speed": 6}]}})");
        // The spawner tests count their frames from this: 3 s are 180 frames.
        configs->records["PlayerSpawner"] = {{"Interval", 3}};

        Engine::GameObject* poolsObject = root->CreateChild("Pools");
        pools = poolsObject->AddComponent<World::GameplayPoolsService>();
        players = poolsObject->CreateChild("Players")->AddComponent<World::PlayersPool>();
        // Ties the player's id to the template, so that asking the pool for this id yields a copy
        // of it. The template is built here, after its inactive parent exists.
        players->SetBindings({{*playerId, MakePlayerTemplate()}});

        container.Bind<Core::IConfigsService>().FromInstance(std::static_pointer_cast<Core::IConfigsService>(configs));
        container.Bind<World::ISpeedBooster>().FromInstance(std::static_pointer_cast<World::ISpeedBooster>(booster));
        container.Bind<Interaction::CameraProvider>().FromInstance(cameras);
        container.Bind<PlayerInputService>().FromInstance(input);
        // The aliasing constructor with an empty owner gives a shared pointer that never deletes.
        // The component belongs to its scene object, and an ordinary shared pointer would destroy
        // it a second time.
        container.Bind<World::GameplayPoolsService>().FromInstance(
            std::shared_ptr<World::GameplayPoolsService>(std::shared_ptr<void>(), pools));
        auto* args = root->AddComponent<World::WorldObjectsArgs>();
        args->SetRoot(root->GetTransform());
        // Takes the container for the objects it will add, and is bound into that same container,
        // so the two refer to each other until the destructor resets both.
        registry = std::make_shared<World::WorldObjectsService>(args, container);
        container.Bind<World::WorldObjectsService>().FromInstance(registry);
        container.Initialize();
        // Started last, once the bindings are complete; the Dispose in the destructor is its
        // counterpart.
        input->RunAsync().Forget();
    }

    ~PlayerLevel() {
        // Input and registry are disposed first, while scene and container still exist, and two
        // frames let their running tasks end. Only then are pending writes awaited, so that
        // nothing new is queued after Settle.
        input->Dispose();
        registry->Dispose();
        loop.Step(2);
        Settle();
        // The scene objects go while the services they were given are still alive; the frame after
        // it lets the destruction finish.
        Engine::GameObject::Destroy(root);
        loop.Step(1);
        // The storage goes with its last holder, the container; its queue loops unwind in a frame.
        manager.SetRootResolver(nullptr);
        registry.reset();
        // The container shares ownership of the level service, so resetting the two members below
        // would free nothing if it were still there.
        ownedContainer.reset();
        level.reset();
        storage.reset();
        // This frame has to run here, in the destructor's body, because the loop still exists. The
        // temporary folder is the first member and therefore the last to be destroyed, after
        // everything that may have files in it.
        loop.Step(1);
    }

    void OpenStorage() {
        storage = Tarnvale::Testing::OpenLevelStorage(dir.Path());
        level = std::make_shared<Persistence::LevelPersistenceService>(storage);
        // The index is chosen before Init, and each fixture uses level 0 of its own folder, so
        // tests do not see each other's saves.
        level->SetLevelIndex(0);
        level->Init();
        container.Bind<Persistence::LevelPersistenceService>().FromInstance(level);
    }

    /// Lets the storage's writes finish.
    void Settle() {
        // The sleep gives the storage real time to write and the step lets its queue move on in
        // the loop. The bound ends the wait after at least 10 s of sleeping (20000 x 0.5 ms),
        // without an error. Simulated time advances too, by one frame per pass. A null storage
        // ends it at once.
        for (int i = 0; i < 20000 && storage && storage->IsSaving(); ++i) {
            loop.Step(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    /// A player placed under the level root at `position`, added to the registry (so initialised)
    /// and running; `extras` adds components before the init.
    template <typename Extras>
    PlayerFlow* AddRunningPlayer(glm::vec3 position, Extras&& extras) {
        // Passing the root makes this a live object in the level instead of a parked template, so
        // the pool is not involved.
        Engine::GameObject* object = MakePlayerTemplate(root);
        object->GetTransform()->SetPosition(position);
        // Position and extra components have to be in place before the add below, which
        // initialises the flow and what belongs to it.
        extras(object);
        auto* flow = object->GetComponent<PlayerFlow>();
        registry->AddObject(*flow);
        flow->RunAsync().Forget();
        return flow;
    }
    PlayerFlow* AddRunningPlayer(glm::vec3 position) {
        return AddRunningPlayer(position, [](Engine::GameObject*) {});
    }

    /// The player: a capsule controller (radius 0.4, height 1.8) with flow, motion and animations
    /// and its speed upgrade's config and id providers.
    Engine::GameObject* MakePlayerTemplate(Engine::GameObject* parent = nullptr) {
        // Without a parent the object lands under the inactive templates root, which is what the
        // pool binding uses.
        Engine::GameObject* object = (parent ? parent : templates)->CreateChild("Player");
        auto* id = object->AddComponent<World::WorldObjectIdProvider>();
        id->SetId(playerId);
        auto* controller = object->AddComponent<Engine::CharacterController>();
        controller->SetRadius(0.4f);
        controller->SetHeight(1.8f);
        // Half of the 1.8 height, so the capsule's feet are at the object's origin and a player
        // placed at y = 0 stands on the ground.
        controller->SetCenter({0, 0.9f, 0});
        controller->SetStepOffset(0.3f);
        controller->SetSlopeLimit(45);
        auto* flow = object->AddComponent<PlayerFlow>();
        flow->SetIdProvider(id);
        auto* motion = object->AddComponent<PlayerMotion>();
        motion->SetController(controller);
        auto* animations = object->AddComponent<PlayerAnimations>();
        // Motion drives the animations, and these reach the animator through the provider on the
        // Body child, so the three have to be linked here by hand.
        motion->SetAnimations(animations);
        Engine::GameObject* body = object->CreateChild("Body");
        auto* provider = body->AddComponent<PlayerAnimatorProvider>();
        provider->SetAnimator(body->AddComponent<Engine::Animator>());
        animations->SetAnimatorProvider(provider);
        Engine::GameObject* speed = object->CreateChild("SpeedUpgrade");
        auto* config = speed->AddComponent<World::ConfigIdProvider>();
        config->SetId("PlayerSpeedUpgrade");
        auto* upgrade = speed->AddComponent<World::WorldObjectIdProvider>();
        upgrade->SetId(speedUpgradeId);
        flow->Set(motion, nullptr, config, upgrade);
        Engine::GameObject* triggerObject = object->CreateChild("InteractionTrigger");
        auto* sphere = triggerObject->AddComponent<Engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        // Wider than the 0.4 capsule: the player meets a trigger while its body is still about 0.6
        // away. Allow for that when placing triggers near a spot where a player stands.
        sphere->SetRadius(1.0f);
        sphere->SetCenter({0, 0.9f, 0});
        auto* interaction = object->AddComponent<PlayerInteraction>();
        interaction->SetTrigger(triggerObject->AddComponent<Interaction::InteractableTrigger>());
        interaction->SetMotion(motion);
        return object;
    }
};

} // namespace Tarnvale::Gameplay::Player::Testing
