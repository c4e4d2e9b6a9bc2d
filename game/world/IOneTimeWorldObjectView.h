#pragma once

#include <glm/vec3.hpp>

namespace Tarnvale::World {

/// The attack target of a world object (a component of the combat module), as lower modules
/// hand it on without reading it.
class IWeaponAttackTarget {
public:
    virtual ~IWeaponAttackTarget() = default;
};

/// The one-time resource offer a world object may carry: a component of the offers module on
/// the object, found by its flow through Get.
class IOneTimeWorldObjectView {
public:
    virtual ~IOneTimeWorldObjectView() = default;
    /// Whether this object carries a one-time resource.
    virtual bool OneTimeResourceActive() const = 0;
    /// Called once when the object runs, with its world position and its attack target, whose
    /// rewards the offer pays unless it has its own.
    virtual void Init(const glm::vec3& position, IWeaponAttackTarget& target) = 0;
};

} // namespace Tarnvale::World
