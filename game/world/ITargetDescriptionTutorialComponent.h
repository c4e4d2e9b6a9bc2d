#pragma once

namespace Tarnvale::World {

/// A component of an expedition target that can tell whether the target is reached; the guided
/// progression treats the target as still to do while it answers false.
class ITargetDescriptionTutorialComponent {
public:
    virtual ~ITargetDescriptionTutorialComponent() = default;
    virtual bool TargetIsCompleted() const = 0;
};

} // namespace Tarnvale::World
