#pragma once

#include <glm/vec4.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

/// A marker world object with no behaviour: where a step's one-time offer stands.
class TargetResourceFlow : public World::WorldObjectFlow {
public:
    static constexpr glm::vec4 kDefaultColor{1.0f, 0.92f, 0.016f, 0.35f};

    TargetResourceFlow() = default;
    TargetResourceFlow(const TargetResourceFlow&) = default;

    const glm::vec4& Color() const { return _color; }
    static const Engine::FieldList<TargetResourceFlow>& Fields();

private:
    glm::vec4 _color = kDefaultColor;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
