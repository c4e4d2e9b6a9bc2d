#pragma once

#include <utility>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace Engine {
class ParticleSystem;
}

namespace Tarnvale::Gameplay::Vfx {

/// The component at the root of every effect template: its root particle system and how long a
/// play-once keeps the instance out of the pool.
class Vfx : public Engine::Component {
public:
    Vfx() = default;
    /// The authored fields only; a copy remembers no tint.
    Vfx(const Vfx& other) : Engine::Component(other), _root(other._root), _duration(other._duration) {}

    Engine::ParticleSystem* Root() const { return _root; }
    void SetRoot(Engine::ParticleSystem* root) { _root = root; }
    /// Seconds a play-once keeps the instance out of the pool.
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }

    /// Stops the root system, then plays it again, so every play restarts emission.
    void Play();
    void Stop();
    void Pause();

    /// Starts every particle system of the effect (the root and its hierarchy) in `color`; the
    /// authored start colours are remembered the first time.
    void Tint(const Engine::Color& color);
    /// Gives every tinted system its authored start colour back.
    void ClearTint();

    static const Engine::FieldList<Vfx>& Fields();

private:
    Engine::ParticleSystem* _root = nullptr;
    float _duration = 1.0f;
    std::vector<std::pair<Engine::ParticleSystem*, Engine::Color>> _authoredColors;
};

} // namespace Tarnvale::Gameplay::Vfx
