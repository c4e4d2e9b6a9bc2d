#include "game/core/async/BehaviourExtension.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Utils::BehaviourExtension {
namespace {

/// Sits beside the watched component and hands its object's enable and disable callbacks to the
/// properties made for it.
class EnabledStateTrigger final : public Engine::Component {
public:
    explicit EnabledStateTrigger(Engine::Component& target) : _target(target.GetHandle()) {}
    /// A copy watches nothing: the properties belong to the original.
    EnabledStateTrigger(const EnabledStateTrigger& other) : Component(other) {}

    bool Watches(const Engine::Component& target) const { return _target.Get() == &target; }
    void Add(const std::shared_ptr<Engine::ReactiveProperty<bool>>& prop) { _props.push_back(prop); }

protected:
    void OnEnable() override {
        const Engine::Component* target = _target.Get();
        Publish(target && target->IsActiveAndEnabled());
    }
    void OnDisable() override { Publish(false); }

private:
    void Publish(bool value) {
        // By index: a subscriber may ask for another property of the same component meanwhile.
        for (std::size_t i = 0; i < _props.size(); ++i)
            if (auto prop = _props[i].lock())
                prop->SetValue(value);
        std::erase_if(_props, [](const auto& weak) { return weak.expired(); });
    }

    Engine::Handle<Engine::Component> _target;
    std::vector<std::weak_ptr<Engine::ReactiveProperty<bool>>> _props;
};

} // namespace

std::shared_ptr<Engine::IReadOnlyReactiveProperty<bool>> CreateEnabledStateProp(Engine::Component& behaviour) {
    auto prop = std::make_shared<Engine::ReactiveProperty<bool>>(behaviour.IsActiveAndEnabled());
    Engine::GameObject* owner = behaviour.GetGameObject();
    EnabledStateTrigger* trigger = nullptr;
    for (auto* candidate : owner->GetComponents<EnabledStateTrigger>())
        if (candidate->Watches(behaviour))
            trigger = candidate;
    if (!trigger)
        trigger = owner->AddComponent<EnabledStateTrigger>(behaviour);
    trigger->Add(prop);
    return prop;
}

} // namespace Tarnvale::Utils::BehaviourExtension
