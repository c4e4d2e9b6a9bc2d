/*
 * Bends an effect's particles towards an end position, rewriting their positions once a frame in
 * the late update. The constructor requests that update, and the position set from outside is read
 * afresh each time, so it may move while particles fly.
 */
#include "game/interaction/visuals/VfxTutorialTask.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"

namespace Tarnvale::Gameplay::Interaction {

const Engine::FieldList<VfxTutorialTask>& VfxTutorialTask::Fields() {
    static const Engine::FieldList<VfxTutorialTask> fields = Engine::FieldList<VfxTutorialTask>("VfxTutorialTask")
        .Field("_root", &VfxTutorialTask::_root)
        .Field("_xzEase", &VfxTutorialTask::_xzEase)
        .Field("_yEase", &VfxTutorialTask::_yEase)
        .Field("_outDelay", &VfxTutorialTask::_outDelay);
    return fields;
}

VfxTutorialTask::VfxTutorialTask() {
    RequestUpdates(Engine::UpdateKind::LateUpdate);
}

VfxTutorialTask::VfxTutorialTask(const VfxTutorialTask& other)
    : Engine::Component(other), _root(other._root), _xzEase(other._xzEase), _yEase(other._yEase),
      _outDelay(other._outDelay) {}

void VfxTutorialTask::OnCopied(const Engine::CopyMap& map) {
    // Without the remap a copied object would go on steering the particles of its source.
    _root = map.MapAs(_root);
}

void VfxTutorialTask::LateUpdate() {
    if (!_root || _root->IsDestroyed() || !_root->IsPlaying() || _root->ParticleCount() == 0)
        return;
    const glm::vec3 target = _targetPos;
    for (Engine::Particle& particle : _root->LiveParticles()) {
        const float remaining = particle.lifetime - particle.age;
        // With an out delay of 0.3 and 0.5 seconds left, the sum is 0.8 and p is 0.2, so a linear
        // ease covers a fifth of the remaining distance this frame.
        const float p = 1.0f - std::clamp(remaining + _outDelay, 0.0f, 1.0f);
        // Some eases overshoot 0..1; the clamp keeps a particle from being thrown past the target.
        const float fxz = std::clamp(Engine::EaseFunctions::Evaluate(_xzEase, p), 0.0f, 1.0f);
        const float fy = std::clamp(Engine::EaseFunctions::Evaluate(_yEase, p), 0.0f, 1.0f);
        glm::vec3& position = particle.position;
        position.x += (target.x - position.x) * fxz;
        position.y += (target.y - position.y) * fy;
        position.z += (target.z - position.z) * fxz;
    }
}

} // namespace Tarnvale::Gameplay::Interaction
