/*
 * Gives the scene tests a component that logs its hooks as text and a fixture that owns a manager,
 * one scene and the log. A test builds objects with Make or MakeRecorded, steps frames, and
 * compares what Take hands back with the lines it expects. Recorder holds only a pointer to the
 * journal, so the journal must outlive the objects that write to it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Tarnvale::Testing {

/// A component that writes "<object>.<hook>" into a shared journal.
class Recorder : public Engine::Component {
public:
    // The kinds affect the update hooks alone; Awake, Start, OnDestroy and the like are written
    // even with None.
    explicit Recorder(std::vector<std::string>* journal, Engine::UpdateKind kinds = Engine::UpdateKind::Update)
        : _journal(journal) {
        RequestUpdates(kinds);
    }

    std::vector<std::string>* _journal;

protected:
    void Write(const char* hook) { _journal->push_back(GetGameObject()->Name() + "." + hook); }
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
};

/// A scene manager with one live scene and a journal, stepping frames by hand.
struct SceneFixture {
    // Before the manager: its shutdown still writes OnDisable/OnDestroy lines.
    std::vector<std::string> journal;
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Test");

    Engine::GameObject* Make(const std::string& name, Engine::GameObject* parent = nullptr, bool active = true) {
        Engine::GameObject* o = parent ? parent->CreateChild(name) : scene->CreateGameObject(name);
        o->SetActive(active);
        return o;
    }
    Engine::GameObject* MakeRecorded(const std::string& name, Engine::GameObject* parent = nullptr) {
        Engine::GameObject* o = Make(name, parent);
        o->AddComponent<Recorder>(&journal);
        return o;
    }
    // Has no fixed step, so FixedUpdate lines don't come from here.
    void Frame() {
        manager.TickUpdate();
        manager.TickLateUpdate();
        manager.TickEndOfFrame();
    }
    std::vector<std::string> Take() {
        auto out = std::move(journal);
        // A moved-from vector is valid but its content is unspecified, so it is cleared to start
        // the next stretch empty.
        journal.clear();
        return out;
    }
};

} // namespace Tarnvale::Testing
