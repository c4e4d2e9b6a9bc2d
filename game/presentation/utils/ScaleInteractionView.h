/*
 * Declares a component that holds a root to scale, the tween settings and the root's resting
 * scale. The settings are authored or given through SetParts, while the resting scale is runtime
 * state.
 */
#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Utils::Extensions {

/// Scales a root up while something interacts with it and back afterwards (an authored hook).
class ScaleInteractionView : public Engine::Component {
public:
    ScaleInteractionView() = default;
    ScaleInteractionView(const ScaleInteractionView& other);

    void SetInteracting(bool interacting);

    void SetParts(Engine::Transform* scaleRoot, float scaleValue, float duration, Engine::Ease enableEase,
                  Engine::Ease disableEase);
    static const Engine::FieldList<ScaleInteractionView>& Fields();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Not owned; may be null, in which case interaction has no effect.
    Engine::Transform* _scaleRoot = nullptr;
    // A factor on the resting scale, not an absolute size.
    float _scaleValue = 1.1f;
    float _duration = 0.2f;
    Engine::Ease _enableEase = Engine::Ease::OutQuad;
    Engine::Ease _disableEase = Engine::Ease::OutQuad;
    // Filled in by Awake; 1 until then.
    glm::vec3 _scaleRootLocalScaleBackup{1.0f};
};

} // namespace Tarnvale::Utils::Extensions
