#include "engine/timeline/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/FieldList.h"

namespace Engine {

template <>
struct Codec<DirectorWrapMode> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(DirectorWrapMode& out, const Json& j, ReadContext& ctx) {
        const std::string text = j.is_string() ? j.get<std::string>() : std::string();
        if (text == "Hold")
            out = DirectorWrapMode::Hold;
        else if (text == "Loop")
            out = DirectorWrapMode::Loop;
        else if (text == "None")
            out = DirectorWrapMode::None;
        else
            ctx.Fail("expected one of Hold, Loop, None");
    }
    static void Write(const DirectorWrapMode& v, Json& j) {
        j = v == DirectorWrapMode::Hold ? "Hold" : v == DirectorWrapMode::Loop ? "Loop" : "None";
    }
};

template <>
struct Codec<DirectorUpdateMode> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(DirectorUpdateMode& out, const Json& j, ReadContext& ctx) {
        const std::string text = j.is_string() ? j.get<std::string>() : std::string();
        if (text == "GameTime")
            out = DirectorUpdateMode::GameTime;
        else if (text == "UnscaledGameTime")
            out = DirectorUpdateMode::UnscaledGameTime;
        else if (text == "Manual")
            out = DirectorUpdateMode::Manual;
        else
            ctx.Fail("expected one of GameTime, UnscaledGameTime, Manual");
    }
    static void Write(const DirectorUpdateMode& v, Json& j) {
        j = v == DirectorUpdateMode::GameTime ? "GameTime" : v == DirectorUpdateMode::UnscaledGameTime ? "UnscaledGameTime" : "Manual";
    }
};

namespace {
std::vector<PlayableDirector*>& Directors() {
    static std::vector<PlayableDirector*> list;
    return list;
}
} // namespace

const FieldList<PlayableDirector>& PlayableDirector::Fields() {
    static const FieldList<PlayableDirector> fields = FieldList<PlayableDirector>("PlayableDirector")
        .Field("_duration", &PlayableDirector::_duration)
        .Field("_initialTime", &PlayableDirector::_initialTime)
        .Field("_speed", &PlayableDirector::_speed)
        .Field("_wrapMode", &PlayableDirector::_wrapMode)
        .Field("_updateMode", &PlayableDirector::_updateMode)
        .Field("_playOnAwake", &PlayableDirector::_playOnAwake);
    return fields;
}

PlayableDirector::PlayableDirector(const PlayableDirector& other)
    : Component(other), _duration(other._duration), _initialTime(other._initialTime), _speed(other._speed),
      _wrapMode(other._wrapMode), _updateMode(other._updateMode), _playOnAwake(other._playOnAwake) {}

PlayableDirector::~PlayableDirector() { std::erase(Directors(), this); }

void PlayableDirector::Awake() {
    if (_playOnAwake)
        Play();
}

void PlayableDirector::OnEnable() {
    auto& directors = Directors();
    if (std::find(directors.begin(), directors.end(), this) == directors.end())
        directors.push_back(this);
}

void PlayableDirector::OnDisable() {
    std::erase(Directors(), this);
    if (_active)
        Stop();
}

void PlayableDirector::SetDuration(double seconds) { _duration = std::max(0.0, seconds); }

void PlayableDirector::SetTime(double seconds) {
    _time = std::clamp(seconds, 0.0, _duration);
    Evaluate();
}

void PlayableDirector::Play() {
    if (_active && _state == PlayState::Playing)
        return;
    if (!_active)
        _time = std::clamp(_initialTime, 0.0, _duration);
    _active = true;
    _state = PlayState::Playing;
    Evaluate();
    _played.Raise(*this);
}

void PlayableDirector::Pause() {
    if (!_active || _state == PlayState::Paused)
        return;
    _state = PlayState::Paused;
    _paused.Raise(*this);
}

void PlayableDirector::Resume() {
    if (!_active || _state == PlayState::Playing)
        return;
    _state = PlayState::Playing;
    _played.Raise(*this);
}

void PlayableDirector::Stop() {
    if (!_active)
        return;
    _active = false;
    _state = PlayState::Paused;
    _time = 0.0;
    _stopped.Raise(*this);
}

void PlayableDirector::Evaluate() { _evaluated.Raise(*this, _time); }

void PlayableDirector::Tick(float deltaTime, float unscaledDeltaTime) {
    if (!_active || _state != PlayState::Playing || _updateMode == DirectorUpdateMode::Manual)
        return;
    const double delta = _updateMode == DirectorUpdateMode::UnscaledGameTime ? unscaledDeltaTime : deltaTime;
    _time += delta * _speed;
    if (_time >= _duration) {
        switch (_wrapMode) {
        case DirectorWrapMode::Hold:
            _time = _duration;
            break;
        case DirectorWrapMode::Loop:
            _time = _duration > 0.0 ? std::fmod(_time, _duration) : 0.0;
            break;
        case DirectorWrapMode::None:
            _time = _duration;
            Evaluate();
            Stop();
            return;
        }
    }
    if (_time < 0.0)
        _time = 0.0;
    Evaluate();
}

const std::vector<PlayableDirector*>& PlayableDirector::ActiveDirectors() { return Directors(); }

} // namespace Engine
