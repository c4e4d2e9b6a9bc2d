#pragma once

#include "game/core/pools/IInstantiator.h"

namespace Tarnvale::Pools {

/// A plain engine copy of the template: nothing is injected. Stateless; use Instance().
class DefaultInstantiator final : public IInstantiator {
public:
    /// The one shared instance.
    static DefaultInstantiator& Instance();

    Engine::GameObject* Instantiate(const Engine::GameObject* original, Engine::Transform* parent) override;

private:
    DefaultInstantiator() = default;
};

} // namespace Tarnvale::Pools
