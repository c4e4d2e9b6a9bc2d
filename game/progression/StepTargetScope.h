#pragma once

#include <string>

#include "engine/scene/Handle.h"

namespace Engine {
class Component;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Indicators {
class IArrowHandle;
}

namespace Tarnvale::Gameplay::Tutorial {

class TutorialStepBase;

/// What a step shows over its target while it waits: the world arrow and the off-screen
/// indicator. Both go when the scope ends by any way out of the step's routine (its end, a
/// cancellation, a failure), so a debug skip never leaves them on a reached goal.
class StepTargetScope {
public:
    explicit StepTargetScope(TutorialStepBase& step);
    ~StepTargetScope() { Release(); }
    StepTargetScope(const StepTargetScope&) = delete;
    StepTargetScope& operator=(const StepTargetScope&) = delete;

    /// The world arrow `offsetY` over the target; nothing without a target or a highlight component.
    StepTargetScope& ShowArrow(Engine::Transform* target, int offsetY);
    /// The step's off-screen indicator over the target (none in an expedition or without a target).
    StepTargetScope& ShowIndicator(Engine::Transform* target, const std::string& icon);
    void HideIndicator();
    /// Hides both; later calls do nothing.
    void Release();

    bool HasArrow() const { return _arrow != nullptr; }

private:
    TutorialStepBase* _step;
    /// A level unloaded under the routine has destroyed the step, and its arrow and indicator with it.
    Engine::Handle<Engine::Component> _stepHandle;
    Indicators::IArrowHandle* _arrow = nullptr;
    bool _indicator = false;
};

} // namespace Tarnvale::Gameplay::Tutorial
