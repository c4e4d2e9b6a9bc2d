#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {
class PostProcessVolume;
}

namespace Tarnvale::Gameplay::Vfx {

/// The full-screen damage flash: raises its volume's weight to 1 and lets it fall back to 0. A
/// flash is ignored while a rise is running; during a fall it starts a shorter rise from the
/// weight reached (a full rise takes `_durationIn` from 0). The tweens die with the object.
class DamagePostProcessingEffect : public Engine::Component {
public:
    static constexpr float kDefaultDuration = 0.1f;

    DamagePostProcessingEffect() = default;
    /// The authored fields only: a copy flashes on its own.
    DamagePostProcessingEffect(const DamagePostProcessingEffect& other)
        : Engine::Component(other), _volume(other._volume), _easeIn(other._easeIn), _durationIn(other._durationIn),
          _easeOut(other._easeOut), _durationOut(other._durationOut) {}

    void Play();

    Engine::PostProcessVolume* Volume() const { return _volume; }
    /// Authoring in code (tests).
    void SetVolume(Engine::PostProcessVolume* volume) { _volume = volume; }
    void SetDurations(float durationIn, float durationOut) {
        _durationIn = durationIn;
        _durationOut = durationOut;
    }
    bool IsRising() const { return _sequenceIn.IsActive(); }
    bool IsFalling() const { return _sequenceOut.IsActive(); }

    static const Engine::FieldList<DamagePostProcessingEffect>& Fields();

protected:
    void Awake() override;

private:
    Engine::PostProcessVolume* _volume = nullptr;
    Engine::Ease _easeIn = Engine::Ease::Linear;
    float _durationIn = kDefaultDuration;
    Engine::Ease _easeOut = Engine::Ease::Linear;
    float _durationOut = kDefaultDuration;
    Engine::Tween _sequenceIn;
    Engine::Tween _sequenceOut;
};

} // namespace Tarnvale::Gameplay::Vfx
