/*
 * Builds an animation state machine piece by piece and answers lookups on it by name hash. Calls
 * go from the outside in: a layer must exist before its states, and states before the transitions,
 * behaviours or default that refer to them by index, or the call throws. Names are hashed as they
 * are added, so lookups compare integers. The override class at the end keeps replacement clips by
 * name and leaves its controller unchanged.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Exceptions.h"

namespace Engine {

// Appends, so chained calls add up. The parameter is kept only as a hash and is not looked up
// here, so a name unknown to the controller is accepted.
AnimatorTransition& AnimatorTransition::When(AnimatorConditionMode mode, std::string_view parameter, float threshold) {
    conditions.push_back(AnimatorCondition{mode, Animator::StringToHash(parameter), threshold});
    return *this;
}

// Compares hashes, so two different names with the same hash also count as a duplicate. The
// returned reference points into a vector and may dangle after the next AddParameter, so set the
// defaults right away.
AnimatorParameter& AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type) {
    const int hash = Animator::StringToHash(name);
    if (FindParameter(hash))
        throw ArgumentException("The animator parameter '" + std::string(name) + "' already exists.");
    AnimatorParameter p;
    p.name = std::string(name);
    p.nameHash = hash;
    p.type = type;
    _parameters.push_back(std::move(p));
    return _parameters.back();
}

const AnimatorParameter* AnimatorController::FindParameter(int nameHash) const {
    for (const auto& p : _parameters)
        if (p.nameHash == nameHash)
            return &p;
    return nullptr;
}

int AnimatorController::AddLayer(std::string_view name, float defaultWeight) {
    AnimatorLayer layer;
    layer.name = std::string(name);
    // The first layer ignores the given weight; for later ones 1.5 becomes 1 and -0.2 becomes 0.
    layer.defaultWeight = _layers.empty() ? 1.0f : std::clamp(defaultWeight, 0.0f, 1.0f);
    _layers.push_back(std::move(layer));
    return static_cast<int>(_layers.size()) - 1;
}

AnimatorLayer& AnimatorController::Layer(int index) {
    if (index < 0 || index >= static_cast<int>(_layers.size()))
        throw ArgumentOutOfRangeException("No animator layer " + std::to_string(index) + ".");
    return _layers[static_cast<size_t>(index)];
}

int AnimatorController::AddState(int layer, std::string_view name, std::shared_ptr<const AnimationClip> clip, float speed) {
    AnimatorLayer& l = Layer(layer);
    AnimatorState state;
    state.name = std::string(name);
    state.nameHash = Animator::StringToHash(name);
    // A state Run in layer Base also answers to the hash of "Base.Run".
    state.fullPathHash = Animator::StringToHash(l.name + "." + state.name);
    state.clip = std::move(clip);
    state.speed = speed;
    l.states.push_back(std::move(state));
    return static_cast<int>(l.states.size()) - 1;
}

AnimatorTransition& AnimatorController::AddTransition(int layer, int fromState, int toState) {
    AnimatorLayer& l = Layer(layer);
    const int count = static_cast<int>(l.states.size());
    if (fromState < 0 || fromState >= count || toState < 0 || toState >= count)
        throw ArgumentOutOfRangeException("A transition names a state the layer does not have.");
    // Starts with no conditions, no exit time and no blend; fill it in through the returned
    // reference before adding another transition to the same state.
    l.states[static_cast<size_t>(fromState)].transitions.push_back(AnimatorTransition{toState, {}, false, 1.0f, 0.0f});
    return l.states[static_cast<size_t>(fromState)].transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(int layer, int toState) {
    AnimatorLayer& l = Layer(layer);
    if (toState < 0 || toState >= static_cast<int>(l.states.size()))
        throw ArgumentOutOfRangeException("A transition names a state the layer does not have.");
    l.anyStateTransitions.push_back(AnimatorTransition{toState, {}, false, 1.0f, 0.0f});
    return l.anyStateTransitions.back();
}

void AnimatorController::AddBehaviour(int layer, int state, StateMachineBehaviourFactory factory) {
    AnimatorLayer& l = Layer(layer);
    if (state < 0 || state >= static_cast<int>(l.states.size()))
        throw ArgumentOutOfRangeException("No animator state " + std::to_string(state) + ".");
    l.states[static_cast<size_t>(state)].behaviours.push_back(std::move(factory));
}

void AnimatorController::SetDefaultState(int layer, int state) {
    AnimatorLayer& l = Layer(layer);
    if (state < 0 || state >= static_cast<int>(l.states.size()))
        throw ArgumentOutOfRangeException("No animator state " + std::to_string(state) + ".");
    l.defaultState = state;
}

// Unlike Layer, gives -1 for a bad layer index instead of throwing. If two states match, the lower
// index wins.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size()))
        return -1;
    const auto& states = _layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash)
            return static_cast<int>(i);
    return -1;
}

// Compares pointers, not names: a clip shared by two states is listed once, two clips with equal
// names are both listed.
std::vector<std::shared_ptr<const AnimationClip>> AnimatorController::Clips() const {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (const auto& layer : _layers)
        for (const auto& state : layer.states)
            if (state.clip && std::find(clips.begin(), clips.end(), state.clip) == clips.end())
                clips.push_back(state.clip);
    return clips;
}

// Keeps one entry per name, so a second call for the same name replaces the first clip in place.
void AnimatorOverrideController::Override(std::string originalName, std::shared_ptr<const AnimationClip> replacement) {
    for (auto& [name, clip] : _overrides)
        if (name == originalName) {
            clip = std::move(replacement);
            return;
        }
    _overrides.emplace_back(std::move(originalName), std::move(replacement));
}

// Looks up the given clip's own name, once; a replacement is not resolved again. An entry with a
// null replacement counts as no override, so overriding with null brings the original back.
std::shared_ptr<const AnimationClip> AnimatorOverrideController::Resolve(const std::shared_ptr<const AnimationClip>& clip) const {
    if (!clip)
        return clip;
    for (const auto& [name, replacement] : _overrides)
        if (name == clip->Name() && replacement)
            return replacement;
    return clip;
}

} // namespace Engine
