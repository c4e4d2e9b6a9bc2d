#pragma once

#include <memory>

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace Engine {
class Component;
}

namespace Tarnvale::Utils::BehaviourExtension {

/// A reactive view of whether `behaviour` is active and enabled: it starts with
/// `behaviour.IsActiveAndEnabled()` and follows the enable and disable callbacks that activating
/// and deactivating its object (or a parent) runs. A small trigger component on the same object
/// watches those callbacks; it holds the property weakly, so the view ends when the caller drops
/// it. Toggling the component's own enabled flag while its object stays active is not seen.
std::shared_ptr<Engine::IReadOnlyReactiveProperty<bool>> CreateEnabledStateProp(Engine::Component& behaviour);

} // namespace Tarnvale::Utils::BehaviourExtension
