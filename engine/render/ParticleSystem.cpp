/*
 * Runs a particle effect on the CPU from a fixed pool. The live particles fill the first _count
 * slots of _particles, and the slots behind them are spare. Play resets the cycle and the random
 * state; Simulate then ages and moves the live particles, emits new ones for the elapsed time and
 * moves the cycle clock on. Emission ends in EmitOne, whether it comes from the rate, a burst or a
 * direct Emit call. Enabled systems are kept in a list shared by all instances.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/FieldList.h"
#include "engine/render/ActiveList.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
ActiveList<ParticleSystem>& Systems() {
    static ActiveList<ParticleSystem> list;
    return list;
}
constexpr float kTwoPi = 6.28318530718f;
} // namespace

const FieldList<ParticleBurst>& ParticleBurst::Fields() {
    static const FieldList<ParticleBurst> fields = FieldList<ParticleBurst>("ParticleBurst")
        .Field("Time", &ParticleBurst::Time)
        .Field("Count", &ParticleBurst::Count);
    return fields;
}

const FieldList<ParticleSystem>& ParticleSystem::Fields() {
    static const FieldList<ParticleSystem> fields = FieldList<ParticleSystem>("ParticleSystem")
        .Field("_duration", &ParticleSystem::_duration)
        .Field("_loop", &ParticleSystem::_loop)
        .Field("_playOnAwake", &ParticleSystem::_playOnAwake)
        .Field("_startLifetime", &ParticleSystem::_startLifetime)
        .Field("_startSpeed", &ParticleSystem::_startSpeed)
        .Field("_startSize", &ParticleSystem::_startSize)
        .Field("_startColor", &ParticleSystem::_startColor)
        .Field("_emissionRate", &ParticleSystem::_emissionRate)
        .Field("_bursts", &ParticleSystem::_bursts)
        .Field("_coneAngle", &ParticleSystem::_coneAngle)
        .Field("_gravity", &ParticleSystem::_gravity)
        .Field("_maxParticles", &ParticleSystem::_maxParticles)
        .Field("_randomSeed", &ParticleSystem::_randomSeed);
    return fields;
}

ParticleSystem::ParticleSystem() { _particles.resize(static_cast<size_t>(_maxParticles)); }

// Copies the settings only. The new system starts with an empty pool, at time 0 and not playing.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), _duration(other._duration), _loop(other._loop), _playOnAwake(other._playOnAwake),
      _startLifetime(other._startLifetime), _startSpeed(other._startSpeed), _startSize(other._startSize),
      _startColor(other._startColor), _emissionRate(other._emissionRate), _bursts(other._bursts),
      _coneAngle(other._coneAngle), _gravity(other._gravity), _maxParticles(other._maxParticles),
      _randomSeed(other._randomSeed) {
    _particles.resize(static_cast<size_t>(_maxParticles));
}

ParticleSystem::~ParticleSystem() { Systems().Remove(this); }

void ParticleSystem::Awake() {
    // Authored limits arrive after construction.
    SetMaxParticles(_maxParticles);
    if (_playOnAwake)
        Play();
}

void ParticleSystem::OnEnable() { Systems().Add(this); }
void ParticleSystem::OnDisable() { Systems().Remove(this); }

// The pool size and _maxParticles must change together, since EmitOne checks the limit and then
// indexes the pool. Shrinking drops the particles in the highest slots.
void ParticleSystem::SetMaxParticles(int count) {
    _maxParticles = std::max(0, count);
    _particles.resize(static_cast<size_t>(_maxParticles));
    _count = std::min(_count, _maxParticles);
}

// Resuming from a pause keeps the clock and the random state. A system that is still emitting is
// left alone; one that has stopped or finished its cycle starts again from 0, and its surviving
// particles stay.
void ParticleSystem::Play() {
    if (_paused) {
        _paused = false;
        return;
    }
    if (_playing && _emitting)
        return;
    _time = 0.0f;
    _emitCarry = 0.0f;
    // A xorshift state of 0 would yield 0 forever, so seed 0 is replaced by 1.
    _random = _randomSeed != 0 ? static_cast<uint32_t>(_randomSeed) : 1u;
    _playing = true;
    _emitting = true;
}

// Simulate does not look at _playing, so particles left alive here still move and age out.
// Clearing _paused lets them do so even after a pause.
void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    _playing = false;
    _emitting = false;
    _paused = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear)
        Clear();
}

void ParticleSystem::Pause() {
    if (_playing)
        _paused = true;
}

// The slots keep their old contents; EmitOne overwrites every member when it reuses one.
void ParticleSystem::Clear() { _count = 0; }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && _count < _maxParticles; ++i)
        EmitOne();
}

float ParticleSystem::NextRandom() {
    // xorshift32: cheap, and the same seed gives the same particles on every run.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The low 24 bits divided by 2^24 give a value from 0 up to but not including 1, which a float
    // holds exactly.
    return float(_random & 0xFFFFFF) / float(0x1000000);
}

void ParticleSystem::EmitOne() {
    if (_count >= _maxParticles)
        return;
    // Tilt from the up axis, then turn around it. With _coneAngle 25 and a random value of 0.5 the
    // tilt is 12.5 degrees. The two draws must keep their order for a seed to repeat its
    // particles.
    const float theta = glm::radians(_coneAngle) * NextRandom();
    const float phi = kTwoPi * NextRandom();
    const glm::vec3 local{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
    Particle& p = _particles[static_cast<size_t>(_count++)];
    // Position and direction are taken once at birth, so moving the object later does not drag its
    // particles along.
    p.position = GetTransform()->Position();
    p.velocity = GetTransform()->Rotation() * local * _startSpeed;
    p.age = 0.0f;
    p.lifetime = _startLifetime;
    p.size = _startSize;
    p.color = _startColor;
}

// The start is included and the end is not, so a burst on the border between two frames fires
// once, in the later one.
void ParticleSystem::EmitForInterval(float from, float to) {
    for (const ParticleBurst& burst : _bursts)
        if (burst.Time >= from && burst.Time < to)
            Emit(burst.Count);
}

// Existing particles are advanced before new ones are emitted, so a new particle stays at its
// start point until the next call.
void ParticleSystem::Simulate(float deltaTime) {
    if (_paused || deltaTime <= 0.0f)
        return;
    for (int i = 0; i < _count;) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last live particle. i stays put because that particle has not
            // been advanced yet; the order of particles is therefore not kept.
            p = _particles[static_cast<size_t>(--_count)];
            continue;
        }
        p.velocity.y -= _gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        ++i;
    }
    if (_emitting) {
        float end = _time + deltaTime;
        // Bursts at time 0 fire on the first frame of each cycle.
        EmitForInterval(_time == 0.0f ? -1.0f : _time, std::min(end, _duration));
        // The fraction is carried over so that the rate holds at any frame length. At rate 10 and
        // 0.25 s, 2.5 are due: 2 are emitted and 0.5 is kept, and the next call reaches 3.0 and
        // emits 3.
        _emitCarry += _emissionRate * deltaTime;
        const int due = static_cast<int>(_emitCarry);
        _emitCarry -= float(due);
        Emit(due);
        if (end >= _duration) {
            if (_loop && _duration > 0.0f) {
                // With duration 5, time 4.9 and a step of 0.2, the end 5.1 wraps to about 0.1, and
                // bursts before 0.1 fire now. If the end lands exactly on 5 it wraps to 0, and
                // bursts at time 0 wait for the next call.
                end = std::fmod(end, _duration);
                EmitForInterval(-1.0f, end);
            } else {
                end = _duration;
                _emitting = false;
            }
        }
        _time = end;
    }
    // Checked last, so a finished cycle counts as playing until its final particle has gone.
    if (_playing && !_emitting && _count == 0)
        _playing = false;
}

const std::vector<ParticleSystem*>& ParticleSystem::ActiveSystems() { return Systems().Items(); }

} // namespace Engine
