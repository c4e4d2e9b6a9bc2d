#pragma once

#include "engine/scene/Component.h"
#include "game/interaction/triggers/ITriggerFilter.h"

namespace Tarnvale::Gameplay::Interaction {

/// Base of the filters authored as components and listed in a trigger's `_filterBehaviours`.
template <typename T>
class TriggerFilterBehaviour : public Engine::Component, public ITriggerFilter<T> {
public:
    bool ShouldPassObject(T& obj) override = 0;

protected:
    TriggerFilterBehaviour() = default;
    TriggerFilterBehaviour(const TriggerFilterBehaviour& other) : Engine::Component(other) {}
};

} // namespace Tarnvale::Gameplay::Interaction
