#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Construct.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Tarnvale::Testing {

using Journal = std::shared_ptr<std::vector<std::string>>;

/// What a pooled view receives from the container.
struct PoolService {
    std::string name;
};

/// A pooled view that writes its creation callback and its injection.
class JournalView : public Engine::Component {
public:
    explicit JournalView(Journal journal) : _journal(std::move(journal)) {}

    void Construct(std::shared_ptr<PoolService> service) {
        _service = std::move(service);
        _journal->push_back("construct " + GetGameObject()->Name());
    }
    TARN_INJECT_CONSTRUCT()

    const std::shared_ptr<PoolService>& Service() const { return _service; }

protected:
    void Awake() override { _journal->push_back("awake " + GetGameObject()->Name()); }

private:
    Journal _journal;
    std::shared_ptr<PoolService> _service;
};

class MarkX : public Engine::Component {};
class MarkY : public Engine::Component {};
class MarkZ : public Engine::Component {};

/// A live level scene, templates in the store, and a container that binds PoolService.
struct PoolFixture {
    Journal journal = std::make_shared<std::vector<std::string>>();
    Engine::SceneManager manager;
    Engine::Scene* level = manager.CreateScene("Level");
    Engine::DiContainer container;

    PoolFixture() { container.Bind<PoolService>().FromInstance(std::make_shared<PoolService>(PoolService{"level"})); }

    /// A template in the store; `active` is its own flag.
    Engine::GameObject* MakeTemplate(const std::string& name, bool active = true) {
        Engine::GameObject* t = manager.TemplateStore().CreateGameObject(name);
        t->SetActive(active);
        return t;
    }
    Engine::GameObject* MakeViewTemplate(const std::string& name) {
        Engine::GameObject* t = MakeTemplate(name);
        t->AddComponent<JournalView>(journal);
        return t;
    }
    /// An inactive object of the level: add components, inject, then activate.
    Engine::GameObject* MakeHolder(const std::string& name) {
        Engine::GameObject* holder = level->CreateGameObject(name);
        holder->SetActive(false);
        return holder;
    }
};

} // namespace Tarnvale::Testing
