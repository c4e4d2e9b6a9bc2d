#pragma once

#include "game/core/pools/IInstantiator.h"

namespace Engine {
class IResolver;
}

namespace Tarnvale::Pools {

/// Copies the template through a dependency container: the copy's contexts install under it and
/// every component is injected (its Construct runs) before the copy's first creation callback.
/// The container must outlive the instantiator (a pool component's container is its level's).
class ContainerInstantiator final : public IInstantiator {
public:
    explicit ContainerInstantiator(Engine::IResolver& container) : _container(container) {}

    Engine::GameObject* Instantiate(const Engine::GameObject* original, Engine::Transform* parent) override;

private:
    Engine::IResolver& _container;
};

} // namespace Tarnvale::Pools
