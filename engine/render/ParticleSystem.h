#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace Engine {

/// A burst of particles at a time of the system's cycle.
struct ParticleBurst {
    float Time = 0.0f;
    int Count = 10;

    static const FieldList<ParticleBurst>& Fields();
};

/// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    Color color;
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

/// Simple CPU particles: a cycle of `Duration` seconds (repeated when looping) that emits at a
/// rate per second plus bursts; particles start at the object's position, fly out inside a cone
/// around its up axis at the start speed, fall with gravity, and die after their lifetime.
/// Storage for `MaxParticles` is reserved when the component is made and when the limit is
/// set, so simulating allocates nothing. Random spreads come from the seed, so runs repeat.
///
/// States: Play starts (or resumes) emitting; Stop ends emitting (existing particles live on, or
/// are cleared); a non-looping system stops emitting at the end of its cycle. IsPlaying is true
/// from Play until stopped, or, for a finished cycle, until its last particle died.
class ParticleSystem : public Component {
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Halts time (particles freeze) until Play.
    void Pause();
    /// Removes every particle.
    void Clear();
    /// Emits `count` particles now (up to the limit).
    void Emit(int count);
    /// Advances the system by `deltaTime` seconds (the render system calls it each frame).
    void Simulate(float deltaTime);

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    bool IsPaused() const { return _paused; }
    /// Stopped and with no particle left.
    bool IsStopped() const { return !_playing && _count == 0; }
    int ParticleCount() const { return _count; }
    /// Seconds into the current cycle.
    float Time() const { return _time; }
    const Particle& GetParticle(int index) const { return _particles[index]; }
    /// The live particles, writable in place (effects that steer them after the simulation).
    /// Valid until the next Simulate, Emit, Clear or SetMaxParticles.
    std::span<Particle> LiveParticles() { return {_particles.data(), static_cast<size_t>(_count)}; }

    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool Loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    bool PlayOnAwake() const { return _playOnAwake; }
    float EmissionRate() const { return _emissionRate; }
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond; }
    std::vector<ParticleBurst>& Bursts() { return _bursts; }
    const Color& StartColor() const { return _startColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    float StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(float seconds) { _startLifetime = seconds; }
    float StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(float speed) { _startSpeed = speed; }
    float StartSize() const { return _startSize; }
    void SetStartSize(float size) { _startSize = size; }
    float Gravity() const { return _gravity; }
    void SetGravity(float acceleration) { _gravity = acceleration; }
    int MaxParticles() const { return _maxParticles; }
    /// Sets the limit (at least 0) and reserves its storage; extra particles are dropped.
    void SetMaxParticles(int count);

    /// The enabled systems on active objects.
    static const std::vector<ParticleSystem*>& ActiveSystems();

    static const FieldList<ParticleSystem>& Fields();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EmitOne();
    float NextRandom();
    void EmitForInterval(float from, float to);

    float _duration = 5.0f;
    bool _loop = true;
    bool _playOnAwake = true;
    float _startLifetime = 1.0f;
    float _startSpeed = 5.0f;
    float _startSize = 0.2f;
    Color _startColor = Color::White();
    float _emissionRate = 10.0f;
    std::vector<ParticleBurst> _bursts;
    float _coneAngle = 25.0f;
    float _gravity = 0.0f;
    int _maxParticles = 1000;
    int _randomSeed = 12345;

    std::vector<Particle> _particles;
    int _count = 0;
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    uint32_t _random = 0;
    bool _playing = false;
    bool _emitting = false;
    bool _paused = false;
};

} // namespace Engine
