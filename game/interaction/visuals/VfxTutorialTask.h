#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace Tarnvale::Gameplay::Interaction {

/// Pulls the live particles of an effect towards an end position near the end of their lives,
/// after every frame's updates. With p = 1 - clamp01(remaining lifetime + out delay), each
/// particle moves that share of the way: the horizontal axes by the eased p of `_xzEase`, the
/// vertical by `_yEase` (both clamped to 0..1). The pull acts on the current position, so it adds
/// up over frames; a particle with at least 1 - out delay seconds left feels none.
class VfxTutorialTask : public Engine::Component {
public:
    static constexpr float DefaultOutDelay = 0.3f;

    VfxTutorialTask();
    /// A copy keeps the authored fields; the end position starts at the origin again.
    VfxTutorialTask(const VfxTutorialTask& other);

    /// Sets the end position (world space: the engine's particles live in world space).
    void SetEndPosition(const glm::vec3& targetPos) { _targetPos = targetPos; }

    /// Authoring, for effects built by code.
    void SetRoot(Engine::ParticleSystem* root) { _root = root; }
    void SetEases(Engine::Ease xzEase, Engine::Ease yEase) {
        _xzEase = xzEase;
        _yEase = yEase;
    }
    void SetOutDelay(float seconds) { _outDelay = seconds; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<VfxTutorialTask>& Fields();

protected:
    void LateUpdate() override;

private:
    Engine::ParticleSystem* _root = nullptr;
    Engine::Ease _xzEase = Engine::Ease::Linear;
    Engine::Ease _yEase = Engine::Ease::Linear;
    float _outDelay = DefaultOutDelay;
    glm::vec3 _targetPos{0.0f};
};

} // namespace Tarnvale::Gameplay::Interaction
