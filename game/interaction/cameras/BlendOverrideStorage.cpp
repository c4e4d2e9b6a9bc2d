/*
 * Replaces the default blend between virtual cameras with settings stored for the camera being
 * blended to. Run installs a hook on the camera brain class, and the hook looks up the target
 * camera each time it is asked for a blend. Entries can be added or removed whether or not the
 * hook is installed, and Dispose removes the hook but keeps them.
 */
#include "game/interaction/cameras/BlendOverrideStorage.h"

#include "engine/core/Exceptions.h"
#include "engine/render/CameraBrain.h"
#include "engine/tween/AnimationCurve.h"
#include "game/interaction/cameras/CameraTargetingOverrides.h"

namespace Tarnvale::Gameplay::Interaction {

// The hook is set through a static function and not per storage, so one that isn't installed
// leaves it alone.
BlendOverrideStorage::~BlendOverrideStorage() {
    // The hook points at this object: it must not outlive it.
    if (_installed)
        Dispose();
}

void BlendOverrideStorage::Run() {
    Engine::CameraBrain::SetBlendOverride(
        [this](Engine::VirtualCamera* from, Engine::VirtualCamera* to, const Engine::CameraBlendDefinition& defaultBlend,
               Engine::CameraBrain* owner) { return OverrideBlendIfNeeded(from, to, defaultBlend, owner); });
    _installed = true;
}

void BlendOverrideStorage::Dispose() {
    Engine::CameraBrain::SetBlendOverride(nullptr);
    _installed = false;
}

// A second entry for the same camera throws and leaves the first in place; call Remove before
// giving a camera new overrides.
void BlendOverrideStorage::Add(Engine::VirtualCamera* camera, std::shared_ptr<const CameraTargetingOverrides> overrides) {
    if (!_overridesByCamera.emplace(camera, std::move(overrides)).second)
        throw Engine::ArgumentException("An item with the same key has already been added.");
}

void BlendOverrideStorage::Remove(Engine::VirtualCamera* camera) { _overridesByCamera.erase(camera); }

// Only the target camera decides; the one being left is ignored.
Engine::CameraBlendDefinition BlendOverrideStorage::OverrideBlendIfNeeded(Engine::VirtualCamera*, Engine::VirtualCamera* to,
                                                                          const Engine::CameraBlendDefinition& defaultBlend,
                                                                          Engine::CameraBrain*) const {
    const auto entry = _overridesByCamera.find(to);
    if (entry == _overridesByCamera.end())
        return defaultBlend;
    // Duration and curve are replaced independently: with a default time of 2 and an override of
    // 0.5 but no curve, the result takes 0.5 and keeps the default style.
    Engine::CameraBlendDefinition blend = defaultBlend;
    float duration = 0.0f;
    if (entry->second->TryGetBlendDuration(duration))
        blend.Time = duration;
    std::shared_ptr<const Engine::AnimationCurve> curve;
    if (entry->second->TryGetBlendEaseCurve(curve)) {
        // The style has to change along with the curve, so that the blend follows the custom curve
        // and not the default's shape.
        blend.Style = Engine::CameraBlendStyle::Custom;
        blend.CustomCurve = *curve;
    }
    return blend;
}

} // namespace Tarnvale::Gameplay::Interaction
