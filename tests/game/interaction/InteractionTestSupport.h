#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/interaction/agents/IInteractAgent.h"
#include "game/interaction/agents/InteractionBase.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/interaction/triggers/InteractableTrigger.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/world/WorldTestSupport.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Testing {

using Lines = std::vector<std::string>;

/// An agent whose walking the test sets; the player's kind unless told otherwise.
class TestAgent : public Gameplay::Interaction::InteractionBase, public Gameplay::Interaction::IPlayerInteractAgent {
public:
    bool moving = false;
    bool IsMoving() const override { return moving; }
    Engine::Transform* ConsumablesOutAnchor() const override { return GetTransform(); }
    World::IWeaponAgent* WeaponAgent() const override { return nullptr; }
};

/// An agent the base suitability rule refuses.
class NonPlayerAgent : public Gameplay::Interaction::InteractionBase {
public:
    bool moving = false;
    bool IsMoving() const override { return moving; }
    Engine::Transform* ConsumablesOutAnchor() const override { return nullptr; }
    World::IWeaponAgent* WeaponAgent() const override { return nullptr; }
};

/// How the test interactable's body behaves.
enum class Body { Instant, Long, Fails };

/// An interactable that writes "<object> <what>" for its hooks, its body and its three streams.
class TestInteractable : public Gameplay::Interaction::InteractableBase {
public:
    explicit TestInteractable(Lines* journal) : _journal(journal) {}

    Body body = Body::Instant;
    double longSeconds = 1.0;
    int bodies = 0;
    /// Whether the token of the latest body was cancelled when OnExitInteract ran.
    bool tokenCancelledAtExit = false;
    /// The token of every body, in order.
    std::vector<Engine::CancellationToken> tokens;

    /// Puts the three streams into the journal.
    void JournalStreams() {
        _streams.push_back(OnEnterInteractAsObservable().Subscribe([this](auto*) { Write("enter"); }));
        _streams.push_back(OnInteractAsObservable().Subscribe([this](auto*) { Write("interact"); }));
        _streams.push_back(OnExitInteractAsObservable().Subscribe([this](auto*) { Write("exit"); }));
    }
    ~TestInteractable() override {
        for (auto& s : _streams)
            s->Dispose();
    }

protected:
    void Write(const std::string& what) { _journal->push_back(GetGameObject()->Name() + " " + what); }
    void OnEnterInteract(Gameplay::Interaction::IInteractAgent&) override { Write("OnEnter"); }
    void OnCancelInteract(Gameplay::Interaction::IInteractAgent&) override { Write("OnCancel"); }
    void OnExitInteract(Gameplay::Interaction::IInteractAgent&) override {
        tokenCancelledAtExit = _lastToken.IsCancellationRequested();
        Write("OnExit");
    }
    Engine::Task<> OnInteractAsync(Gameplay::Interaction::IInteractAgent&, Engine::CancellationToken ct) override {
        ++bodies;
        _lastToken = ct;
        tokens.push_back(ct);
        if (body == Body::Fails)
            throw Engine::InvalidOperationException("the chest is stuck");
        if (body == Body::Long) {
            try {
                co_await Engine::Delay(longSeconds, ct);
            } catch (const Engine::OperationCanceledException&) {
                Write("body cancelled");
                throw;
            }
            Write("body done");
        }
    }

private:
    Lines* _journal;
    std::vector<Engine::DisposablePtr> _streams;
    Engine::CancellationToken _lastToken;
};

/// A live level on a frame loop whose frames are one fixed step (0.02 s) each, with the physics
/// attached: scripts' fixed updates (trigger stays) run before the trigger pairs of the step.
struct InteractionFixture {
    static constexpr float kStep = 0.02f;

    Lines journal;
    LoopStepper loop{kStep};
    std::shared_ptr<Engine::PhysicsScene> physics = std::make_shared<Engine::PhysicsScene>();
    Engine::DiContainer container;
    Engine::SceneManager manager;
    Engine::SceneLoopSystem sceneSystem{loop.Loop(), manager};
    Engine::Scene* scene = nullptr;

    InteractionFixture() {
        loop->SetFixedDeltaTime(kStep);
        physics->Attach(loop.Loop());
        container.Bind<Engine::PhysicsScene>().FromInstance(physics);
        container.Initialize();
        manager.SetRootResolver(&container);
        scene = manager.CreateScene("Level");
    }
    ~InteractionFixture() { manager.SetRootResolver(nullptr); }

    /// A world object at `x` on the x axis.
    World::WorldObjectFlow* MakeObject(const std::string& name, float x) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->GetTransform()->SetPosition(glm::vec3(x, 0, 0));
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = object->AddComponent<World::WorldObjectFlow>();
        flow->SetIdProvider(provider);
        return flow;
    }
    static Engine::BoxCollider* AddBox(Engine::GameObject* object, float size, float centerX = 0.0f) {
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(glm::vec3(size));
        box->SetCenter(glm::vec3(centerX, 0, 0));
        return box;
    }

    /// A trigger volume (a 4-unit box) with its InteractableTrigger at the origin.
    Gameplay::Interaction::InteractableTrigger* MakeVolume(const std::string& name = "Volume") {
        Engine::GameObject* object = scene->CreateGameObject(name);
        AddBox(object, 4.0f);
        return object->AddComponent<Gameplay::Interaction::InteractableTrigger>();
    }

    /// An initialised interactable world object (a 1-unit box) at `x`, its streams journaled.
    TestInteractable* MakeInteractable(const std::string& name, float x, bool moveAllowed = false) {
        World::WorldObjectFlow* flow = MakeObject(name, x);
        AddBox(flow->GetGameObject(), 1.0f);
        auto* interactable = flow->GetGameObject()->AddComponent<TestInteractable>(&journal);
        interactable->SetAgentMoveAllowed(moveAllowed);
        interactable->JournalStreams();
        flow->Init(container);
        return interactable;
    }

    /// A running agent world object at `x` carrying a trigger volume (a 4-unit box).
    template <typename Agent = TestAgent>
    Agent* MakeAgent(const std::string& name, float x) {
        World::WorldObjectFlow* flow = MakeObject(name, x);
        AddBox(flow->GetGameObject(), 4.0f);
        auto* trigger = flow->GetGameObject()->AddComponent<Gameplay::Interaction::InteractableTrigger>();
        auto* agent = flow->GetGameObject()->AddComponent<Agent>();
        agent->SetTrigger(trigger);
        flow->Init(container);
        flow->RunAsync().Forget();
        return agent;
    }

    static void MoveTo(Engine::Component* component, float x) {
        component->GetTransform()->SetPosition(glm::vec3(x, 0, 0));
    }
    /// Runs `steps` fixed steps.
    void Step(int steps = 1) { loop.Step(steps); }
    Lines Take() { return std::exchange(journal, {}); }
};

/// A level with a registry over its root, bound in the container as the world objects resolve it.
struct RegistryLevel : WorldFixture {
    World::WorldObjectsArgs* args = root->AddComponent<World::WorldObjectsArgs>();
    std::shared_ptr<World::WorldObjectsService> registry;

    RegistryLevel() {
        args->SetRoot(root->GetTransform());
        registry = std::make_shared<World::WorldObjectsService>(args, container);
        container.Bind<World::WorldObjectsService>().FromInstance(registry);
    }
    /// Clearing the objects cancels their runs and loops; one more frame lets those waits unwind,
    /// so no coroutine frame outlives the loop.
    ~RegistryLevel() {
        registry->Dispose();
        loop.Step();
    }

    /// A world object of flow type `Flow` (made with `flowArgs`) on a new child `name` of `parent`.
    template <typename Flow, typename... Args>
    Flow* MakeObject(Engine::GameObject* parent, const std::string& name, std::shared_ptr<World::WorldObjectId> id,
                     Args&&... flowArgs) {
        auto* object = parent->CreateChild(name);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(std::move(id));
        auto* flow = object->AddComponent<Flow>(std::forward<Args>(flowArgs)...);
        flow->SetIdProvider(provider);
        return flow;
    }
};

} // namespace Tarnvale::Testing
