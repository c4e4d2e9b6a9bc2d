/*
 * Runs an animator controller's state machines for one object. The controller is shared, read-only
 * data; Rebuild makes this animator's own parameters, layer states, resolved clips and behaviour
 * instances from it. Update takes the layers in order, and each one advances its time, raises clip
 * events, calls the state's behaviours and then looks for a transition. Every state change goes
 * through Switch, whether it comes from Play, CrossFade, a transition or the default state. Event
 * handlers may change the state in the middle of an update, so the event loops watch a generation
 * counter that Switch and ResolveClips raise.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
constexpr int MaxLoopsPerUpdate = 100; // events of a huge step over a short loop are capped
}

// Accepts either the short name or the full path, and compares hashes rather than text.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

Animator::Animator() = default;

// Copies the set-up but not the play state: Rebuild gives the copy default parameter values, its
// own behaviour instances and layers that start afresh. Registration with the system is not copied
// either.
Animator::Animator(const Animator& other)
    : Component(other), _controller(other._controller), _controllerAsset(other._controllerAsset),
      _overrides(other._overrides), _speed(other._speed),
      _updateMode(other._updateMode) {
    Rebuild();
}

// OnEnable hands the system a raw pointer to this object, so it has to be withdrawn before the
// memory goes away.
Animator::~Animator() {
    if (_system)
        _system->Remove(this);
}

// 32-bit FNV-1a over the bytes, so case matters and the result may be negative: an empty name
// gives -2128831035. Authored hashes must come from the same function, or look-ups by name stop
// matching.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Always starts over, even when handed the controller already in use: overrides are dropped and
// parameters return to their defaults.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _overrides.reset();
    _controller = std::move(controller);
    Rebuild();
}

// Swapping overrides on the same base controller keeps parameters, current states and times, and
// only exchanges clips. A different base rebuilds everything, and null leaves the animator without
// a controller.
void Animator::SetController(std::shared_ptr<const AnimatorOverrideController> overrides) {
    // Must be worked out before the next two lines replace _controller and move overrides away.
    const bool samePlay = overrides && _controller && overrides->Controller() == _controller;
    _controller = overrides ? overrides->Controller() : nullptr;
    _overrides = std::move(overrides);
    if (samePlay)
        ResolveClips();
    else
        Rebuild();
}

// Needed after the override controller in use has been edited, because the resolved clips are
// cached per state.
void Animator::ApplyOverrides() { ResolveClips(); }

// The time of a running state stays in seconds, so its normalized time shifts with the new length:
// 1 s into a 2 s clip is 0.5, and after a swap to a 4 s clip it is 0.25.
void Animator::ResolveClips() {
    if (!_controller)
        return;
    const auto& layers = _controller->Layers();
    for (size_t l = 0; l < layers.size() && l < _layers.size(); ++l) {
        LayerState& runtime = _layers[l];
        for (size_t s = 0; s < layers[l].states.size() && s < runtime.clips.size(); ++s) {
            auto clip = _overrides ? _overrides->Resolve(layers[l].states[s].clip) : layers[l].states[s].clip;
            if (clip == runtime.clips[s])
                continue;
            runtime.clips[s] = std::move(clip);
            // An event loop running over the old clip must notice the swap.
            if (static_cast<int>(s) == runtime.state)
                ++runtime.generation;
        }
    }
}

// Discards the play state without calling OnStateExit. No state is entered here either;
// UpdateLayer does that on the next update unless Play comes first.
void Animator::Rebuild() {
    _parameters.clear();
    _layers.clear();
    if (!_controller)
        return;
    for (const auto& p : _controller->Parameters())
        _parameters.push_back(Parameter{p.nameHash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const auto& layer : _controller->Layers()) {
        LayerState runtime;
        runtime.weight = layer.defaultWeight;
        for (const auto& state : layer.states) {
            runtime.clips.push_back(_overrides ? _overrides->Resolve(state.clip) : state.clip);
            std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
            // The controller holds factories and not instances, so behaviours can keep data per
            // animator.
            for (const auto& factory : state.behaviours)
                behaviours.push_back(factory());
            runtime.behaviours.push_back(std::move(behaviours));
        }
        _layers.push_back(std::move(runtime));
    }
}

// Lists the clips after overrides, in order of first use, skipping states without a clip and
// repeats.
std::vector<std::shared_ptr<const AnimationClip>> Animator::Clips() const {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (const auto& layer : _layers)
        for (const auto& clip : layer.clips)
            if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end())
                clips.push_back(clip);
    return clips;
}

Animator::Parameter* Animator::FindParameter(int hash) {
    for (auto& p : _parameters)
        if (p.hash == hash)
            return &p;
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(int hash) const {
    for (const auto& p : _parameters)
        if (p.hash == hash)
            return &p;
    return nullptr;
}

namespace {
void MissingParameter(int hash) { Log::Warning("Animator parameter with hash {} does not exist.", hash); }
} // namespace

// Like the other setters, it changes nothing and logs the warning when the hash is unknown or the
// parameter has another type.
void Animator::SetBool(int hash, bool value) {
    if (Parameter* p = FindParameter(hash); p && p->type == AnimatorParameterType::Bool)
        p->b = value;
    else
        MissingParameter(hash);
}

// Reads triggers as well as bools, although SetBool refuses a trigger. An unknown hash gives false
// without a warning, and the other getters likewise fall back silently to 0.
bool Animator::GetBool(int hash) const {
    const Parameter* p = FindParameter(hash);
    return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->b;
}

void Animator::SetInteger(int hash, int value) {
    if (Parameter* p = FindParameter(hash); p && p->type == AnimatorParameterType::Int)
        p->i = value;
    else
        MissingParameter(hash);
}

int Animator::GetInteger(int hash) const {
    const Parameter* p = FindParameter(hash);
    return p && p->type == AnimatorParameterType::Int ? p->i : 0;
}

void Animator::SetFloat(int hash, float value) {
    if (Parameter* p = FindParameter(hash); p && p->type == AnimatorParameterType::Float)
        p->f = value;
    else
        MissingParameter(hash);
}

float Animator::GetFloat(int hash) const {
    const Parameter* p = FindParameter(hash);
    return p && p->type == AnimatorParameterType::Float ? p->f : 0.0f;
}

void Animator::SetTrigger(int hash) {
    if (Parameter* p = FindParameter(hash); p && p->type == AnimatorParameterType::Trigger)
        p->b = true;
    else
        MissingParameter(hash);
}

void Animator::ResetTrigger(int hash) {
    if (Parameter* p = FindParameter(hash); p && p->type == AnimatorParameterType::Trigger)
        p->b = false;
    else
        MissingParameter(hash);
}

int Animator::GetLayerIndex(std::string_view name) const {
    if (!_controller)
        return -1;
    const auto& layers = _controller->Layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name)
            return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount())
        return 0.0f;
    return _layers[static_cast<size_t>(layer)].weight;
}

// Layer 0 is refused along with out-of-range indices, as the base layer keeps its authored weight.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || layer >= LayerCount())
        return;
    _layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) { PlayState(stateHash, layer, normalizedTime, 0.0f); }

void Animator::CrossFade(int stateHash, float duration, int layer) { PlayState(stateHash, layer, 0.0f, duration); }

// A negative layer means the first layer that has the state; otherwise only the given layer is
// tried. The switch happens at once, not on the next update, and also restarts a state that is
// already playing.
void Animator::PlayState(int stateHash, int layer, float normalizedTime, float duration) {
    if (_controller) {
        for (int l = (layer < 0 ? 0 : layer); l < LayerCount(); ++l) {
            const int state = _controller->FindState(l, stateHash);
            if (state >= 0) {
                Switch(l, state, std::max(0.0f, normalizedTime), duration);
                return;
            }
            if (layer >= 0)
                break;
        }
    }
    Log::Warning("Animator has no state with hash {}.", stateHash);
}

// Reads the layer's current time whichever state is asked for, so it is only meaningful for the
// state that is playing.
AnimatorStateInfo Animator::StateInfo(int layer, int state) const {
    AnimatorStateInfo info;
    if (!_controller || layer < 0 || layer >= LayerCount() || state < 0)
        return info;
    const LayerState& runtime = _layers[static_cast<size_t>(layer)];
    const AnimatorState& authored = _controller->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    const auto& clip = runtime.clips[static_cast<size_t>(state)];
    info.shortNameHash = authored.nameHash;
    info.fullPathHash = authored.fullPathHash;
    info.length = clip ? clip->Length() : 0.0f;
    info.loop = clip && clip->IsLooping();
    info.speed = authored.speed * _speed;
    // Not wrapped for loops: 5 s into a 2 s clip gives 2.5. With no clip or zero length the state
    // counts as finished, at 1.
    info.normalizedTime = info.length > 0.0f ? runtime.time / info.length : 1.0f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount())
        return {};
    return StateInfo(layer, _layers[static_cast<size_t>(layer)].state);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && _layers[static_cast<size_t>(layer)].transitionLeft > 0.0f;
}

bool Animator::HasState(int layer, int stateHash) const {
    return _controller && _controller->FindState(layer, stateHash) >= 0;
}

// A controller or override set from code before Awake wins over the authored asset.
void Animator::Awake() {
    if (_controllerAsset && !_controller && !_overrides)
        SetController(_controllerAsset->Controller());
}

void Animator::OnEnable() {
    if (AnimatorSystem* system = AnimatorSystem::TryCurrent())
        system->Add(this);
}

// Uses the stored system instead of TryCurrent, so removal doesn't depend on which system is
// current by now.
void Animator::OnDisable() {
    if (_system)
        _system->Remove(this);
}

void Animator::Update(float deltaTime) {
    if (!_controller)
        return;
    for (int l = 0; l < LayerCount(); ++l)
        UpdateLayer(l, deltaTime);
}

void Animator::Switch(int layer, int state, float normalizedTime, float duration) {
    LayerState& runtime = _layers[static_cast<size_t>(layer)];
    if (runtime.state >= 0) {
        // Taken while state and time still belong to the old state; after the lines below, the
        // exit callbacks would get the wrong time.
        const AnimatorStateInfo old = StateInfo(layer, runtime.state);
        for (auto& b : runtime.behaviours[static_cast<size_t>(runtime.state)])
            b->OnStateExit(*this, old, layer);
    }
    runtime.state = state;
    const auto& clip = runtime.clips[static_cast<size_t>(state)];
    // Normalized time becomes seconds: 0.25 into a 2 s clip starts at 0.5 s.
    runtime.time = clip ? normalizedTime * clip->Length() : 0.0f;
    // Lets the next update include an event that lies exactly on the start time.
    runtime.eventsFromStart = true;
    runtime.transitionLeft = std::max(0.0f, duration);
    // Raised even when the same state is re-entered, which comparing state indices would not
    // reveal.
    ++runtime.generation;
    const AnimatorStateInfo info = StateInfo(layer, state);
    for (auto& b : runtime.behaviours[static_cast<size_t>(state)])
        b->OnStateEnter(*this, info, layer);
}

void Animator::UpdateLayer(int l, float deltaTime) {
    LayerState& layer = _layers[static_cast<size_t>(l)];
    const AnimatorLayer& authored = _controller->Layers()[static_cast<size_t>(l)];
    if (authored.states.empty())
        return;
    // The first update enters the default state, with its index clamped into the list, and then
    // advances it by this same step.
    if (layer.state < 0)
        Switch(l, std::clamp(authored.defaultState, 0, static_cast<int>(authored.states.size()) - 1), 0.0f, 0.0f);

    const int state = layer.state;
    const float speed = _speed * authored.states[static_cast<size_t>(state)].speed;
    const float previous = layer.time;
    // A negative speed holds the time still instead of running the clip backwards.
    layer.time += std::max(0.0f, deltaTime * speed);
    const bool includeFrom = layer.eventsFromStart;
    // Cleared before the events go out, because a handler that calls Play sets it again for the
    // new state.
    layer.eventsFromStart = false;
    // An upper layer at weight 0 raises no events, but its time, behaviours and transitions carry
    // on.
    if (l == 0 || layer.weight > 0.0f)
        RaiseEvents(l, previous, layer.time, includeFrom);
    if (layer.state != state)
        return; // an event handler switched the state

    const AnimatorStateInfo info = StateInfo(l, state);
    for (auto& b : layer.behaviours[static_cast<size_t>(state)])
        b->OnStateUpdate(*this, info, l);
    if (layer.state != state)
        return;

    // Counts down in delta time without the speed factor, so a 0.25 s blend lasts 0.25 s even at
    // double speed. A running blend does not hold back the next transition.
    layer.transitionLeft = std::max(0.0f, layer.transitionLeft - std::max(0.0f, deltaTime));
    if (const AnimatorTransition* t = FindTransition(l, previous)) {
        // Done before the switch, so a trigger set by an exit or enter callback survives.
        // Parameters are shared between layers, so a trigger used here is already gone for the
        // layers that follow in this update.
        ConsumeTriggers(*t);
        Switch(l, t->destination, 0.0f, t->duration);
    }
}

// Raises the events passed in this step and stops as soon as a handler has switched the state or
// the playing clip.
void Animator::RaiseEvents(int l, float from, float to, bool includeFrom) {
    LayerState& layer = _layers[static_cast<size_t>(l)];
    const auto& clip = layer.clips[static_cast<size_t>(layer.state)];
    if (!clip || clip->Events().empty())
        return;
    const uint32_t generation = layer.generation;
    const float length = clip->Length();
    // Events are raised for absolute times a with lo < a <= to (lo just below `from` when the
    // state has just started, so an event at its start time is included).
    const float lo = includeFrom ? std::nextafter(from, -1.0f) : from;
    // No time can pass in such a clip, so its events go out only in the first update after
    // entering.
    if (length <= 0.0f) {
        if (includeFrom)
            for (const auto& e : clip->Events())
                if (layer.generation == generation)
                    Raise(e);
        return;
    }
    if (!clip->IsLooping()) {
        // Once the time is past the end, lo is no longer below any event time, so nothing is
        // raised twice.
        const float hi = std::min(to, length);
        for (const auto& e : clip->Events()) {
            if (layer.generation != generation)
                return;
            if (lo < e.time && e.time <= hi)
                Raise(e);
        }
        return;
    }
    // Take length 2, an event at 0.5 and a step from 1.8 to 4.6: loops 0 to 2 put it at 0.5, 2.5
    // and 4.5, and the last two are raised. The max keeps a lo just below zero from giving loop
    // -1.
    const int firstLoop = static_cast<int>(std::floor(std::max(lo, 0.0f) / length));
    // With the cap, at most 101 loops are visited, counting the first; events of later loops in
    // the same step are dropped.
    const int lastLoop = std::min(static_cast<int>(std::floor(to / length)), firstLoop + MaxLoopsPerUpdate);
    for (int k = firstLoop; k <= lastLoop; ++k) {
        for (const auto& e : clip->Events()) {
            if (layer.generation != generation)
                return;
            const float at = static_cast<float>(k) * length + e.time;
            if (lo < at && at <= to)
                Raise(e);
        }
    }
}

void Animator::Raise(const AnimationEvent& event) {
    GameObject* object = GetGameObject();
    if (!object)
        return;
    // The member vector is reused, so its capacity carries over from one event to the next.
    _receivers.clear();
    object->GetComponents<IAnimationEventReceiver>(_receivers);
    for (IAnimationEventReceiver* receiver : _receivers)
        receiver->OnAnimationEvent(event);
}

// All conditions must hold, and an empty list holds at once. A condition on an unknown parameter
// blocks the transition.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const auto& c : transition.conditions) {
        const Parameter* p = FindParameter(c.parameterHash);
        if (!p)
            return false;
        const float value = p->type == AnimatorParameterType::Float ? p->f : static_cast<float>(p->i);
        bool holds = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: holds = p->b; break;
        case AnimatorConditionMode::IfNot: holds = !p->b; break;
        case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
        case AnimatorConditionMode::Less: holds = value < c.threshold; break;
        // The threshold is cut to a whole number first, so 2.7 matches an integer value of 2.
        case AnimatorConditionMode::Equals: holds = p->i == static_cast<int>(c.threshold); break;
        case AnimatorConditionMode::NotEqual: holds = p->i != static_cast<int>(c.threshold); break;
        }
        if (!holds)
            return false;
    }
    return true;
}

// Without an exit time, or with a clip of no length, there is nothing to wait for. The length
// check also covers a missing clip, so the code after it can use the pointer.
bool Animator::ExitTimeReached(const AnimatorTransition& t, int l, float previousTime) const {
    if (!t.hasExitTime)
        return true;
    const LayerState& layer = _layers[static_cast<size_t>(l)];
    const auto& clip = layer.clips[static_cast<size_t>(layer.state)];
    const float length = clip ? clip->Length() : 0.0f;
    if (length <= 0.0f)
        return true;
    const float now = layer.time / length;
    const float before = previousTime / length;
    // True only in the step that crosses the exit point, once per loop. With exitTime 0.75, going
    // from 0.7 to 0.8 compares floor 0 with floor -1 and passes; 0.8 to 0.9 compares 0 with 0 and
    // fails. A condition that turns true after the crossing thus waits for the next loop.
    if (clip->IsLooping() && t.exitTime < 1.0f)
        return std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
    // For one-shot clips, and exit times of 1 or more, the point stays reached once passed.
    return now >= t.exitTime;
}

// Transitions from any state come before the state's own, and within each list the first match in
// authored order wins. The layer must already have a state, which UpdateLayer ensures.
const AnimatorTransition* Animator::FindTransition(int l, float previousTime) const {
    const AnimatorLayer& authored = _controller->Layers()[static_cast<size_t>(l)];
    for (const auto& t : authored.anyStateTransitions)
        if (ConditionsHold(t) && ExitTimeReached(t, l, previousTime))
            return &t;
    const int state = _layers[static_cast<size_t>(l)].state;
    for (const auto& t : authored.states[static_cast<size_t>(state)].transitions)
        if (ConditionsHold(t) && ExitTimeReached(t, l, previousTime))
            return &t;
    return nullptr;
}

// Resets each trigger named in the conditions of the transition taken; plain bools keep their
// value, and triggers named only by other transitions stay set.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const auto& c : transition.conditions)
        if (Parameter* p = FindParameter(c.parameterHash); p && p->type == AnimatorParameterType::Trigger)
            p->b = false;
}

} // namespace Engine
