#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/world/WorldObjectComponentBase.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Testing {

/// A flow that writes "<object>.<hook>" into a shared journal and can be told to misbehave.
class JournalFlow : public World::WorldObjectFlow {
public:
    explicit JournalFlow(std::vector<std::string>* journal) : _journal(journal) {}

    std::function<void()> onInit;
    std::function<void()> onRunStart;
    bool throwOnInit = false;
    bool waitForStop = false;

protected:
    void Write(const char* hook) { _journal->push_back(GetGameObject()->Name() + "." + hook); }
    void OnInit() override {
        Write("OnInit");
        if (throwOnInit)
            throw Engine::InvalidOperationException("broken init");
        if (onInit)
            onInit();
    }
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override {
        Write("OnRunAsync");
        if (onRunStart)
            onRunStart();
        // The predicate captures by reference: g++ 12 may destroy a temporary with a non-trivial
        // destructor inside an awaited expression twice.
        if (waitForStop)
            co_await Engine::WaitUntil([&ct] { return ct.IsCancellationRequested(); });
    }
    void OnStop() override { Write("OnStop"); }
    void OnClear() override { Write("OnClear"); }

private:
    std::vector<std::string>* _journal;
};

/// A second flow class, for look-ups by type.
class OtherFlow : public JournalFlow {
public:
    using JournalFlow::JournalFlow;
};

/// A component that writes "<object>.<hook>" into a shared journal.
class JournalComponent : public World::WorldObjectComponentBase {
public:
    explicit JournalComponent(std::vector<std::string>* journal) : _journal(journal) {}
    bool HasOwner() const { return IsInited(); }

protected:
    void Write(const char* hook) { _journal->push_back(GetGameObject()->Name() + "." + hook); }
    void OnInit() override { Write("OnInit"); }
    void OnRun() override { Write("OnRun"); }
    void OnStop() override { Write("OnStop"); }
    void OnClear() override { Write("OnClear"); }

private:
    std::vector<std::string>* _journal;
};

/// A live scene with a level root, a container and a frame loop, building world objects by code.
struct WorldFixture {
    std::vector<std::string> journal;
    LoopStepper loop;
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Level");
    Engine::DiContainer container;
    Engine::GameObject* root = scene->CreateGameObject("Root");

    static std::shared_ptr<World::WorldObjectId> NewId() {
        return World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    }

    /// A world object named `name` under `parent` (the root when null).
    template <typename Flow = JournalFlow>
    Flow* MakeFlow(const std::string& name, int order = 0, std::shared_ptr<World::WorldObjectId> id = NewId(),
                   Engine::GameObject* parent = nullptr, bool active = true) {
        auto* object = (parent ? parent : root)->CreateChild(name);
        object->SetActive(active);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(std::move(id));
        auto* flow = object->AddComponent<Flow>(&journal);
        flow->SetIdProvider(provider);
        flow->SetOrder(order);
        return flow;
    }

    /// A component on a new child object `name` of `parent`.
    JournalComponent* MakeComponent(const std::string& name, Engine::GameObject* parent, bool active = true) {
        auto* object = parent->CreateChild(name);
        object->SetActive(active);
        return object->AddComponent<JournalComponent>(&journal);
    }
};

} // namespace Tarnvale::Testing
