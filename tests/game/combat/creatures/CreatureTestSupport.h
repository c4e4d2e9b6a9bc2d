#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/di/DiContainer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Gameplay::Combat::Testing {

/// A walkable yard x -10..10, z -10..10 (top at y = 0) with a block x 2..4, z -10..6 that agents
/// walk round, and an island x 14..18 that no path reaches; on a frame loop of 0.05 s frames
/// that runs the agents.
struct NavYard {
    static constexpr float kFrame = 0.05f;

    Tarnvale::Testing::LoopStepper loop{kFrame};
    std::shared_ptr<Engine::NavMeshWorld> world = std::make_shared<Engine::NavMeshWorld>();
    Engine::DiContainer container;
    Engine::SceneManager manager;
    Engine::SceneLoopSystem sceneSystem{loop.Loop(), manager};
    Engine::Scene* scene = nullptr;

    NavYard() {
        container.Bind<Engine::NavMeshWorld>().FromInstance(world);
        container.Initialize();
        manager.SetRootResolver(&container);
        scene = manager.CreateScene("Yard");
        Engine::NavMeshBuilder builder;
        builder.AddBox({0, -0.5f, 0}, {10, 0.5f, 10});
        builder.AddBox({3, 1, -2}, {1, 1.5f, 8}, glm::quat(1, 0, 0, 0), Engine::NavMeshAreas::NotWalkable);
        builder.AddBox({16, -0.5f, 0}, {2, 0.5f, 2});
        world->Add(builder.Build(Engine::NavMeshBuildSettings{}));
    }
    ~NavYard() {
        // Objects go before the loop, so no move is left waiting on it.
        for (Engine::GameObject* root : scene->GetRootGameObjects())
            Engine::GameObject::Destroy(root);
        loop.Step();
        manager.SetRootResolver(nullptr);
    }

    /// An initialised, running creature world object standing at `at` (on the mesh).
    CreatureMotion* MakeCreature(const std::string& name, glm::vec3 at) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->GetTransform()->SetPosition(at);
        auto* agent = object->AddComponent<Engine::NavMeshAgent>();
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = object->AddComponent<World::WorldObjectFlow>();
        flow->SetIdProvider(provider);
        auto* motion = object->AddComponent<CreatureMotion>();
        motion->SetAgent(agent);
        flow->Init(container);
        flow->RunAsync().Forget();
        return motion;
    }

    static glm::vec3 Position(const CreatureMotion* motion) { return motion->Agent()->GetTransform()->Position(); }
};

} // namespace Tarnvale::Gameplay::Combat::Testing
