#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

class StateMachineBehaviour;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named parameter with its default value.
struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,       ///< bool or trigger is set
    IfNot,    ///< bool is not set
    Greater,  ///< float or int above the threshold
    Less,     ///< float or int below the threshold
    Equals,   ///< int equal to the threshold
    NotEqual, ///< int not equal to the threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameterHash = 0;
    float threshold = 0.0f;
};

/// A transition to `destination` (a state index of the same layer). It is taken when every
/// condition holds and, with an exit time, once the state's normalised time reaches `exitTime`
/// (in each loop, for a looping state and an exit time below 1). Triggers it tests are consumed.
struct AnimatorTransition {
    int destination = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    /// Seconds the blend lasts (IsInTransition); the state switches at once.
    float duration = 0.0f;

    AnimatorTransition& When(AnimatorConditionMode mode, std::string_view parameter, float threshold = 0.0f);
    AnimatorTransition& ExitTime(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& Duration(float seconds) {
        duration = seconds;
        return *this;
    }
};

using StateMachineBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
    /// Each animator makes its own behaviour instances from these.
    std::vector<StateMachineBehaviourFactory> behaviours;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    /// Checked before the current state's own transitions.
    std::vector<AnimatorTransition> anyStateTransitions;
};

/// An authored state machine shared by animators: parameters, layers of states, transitions.
/// Build it once (content or code), then hand it to animators; animators keep their own
/// parameter values, times and behaviour instances.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    /// Adds a parameter; throws ArgumentException for a name already used.
    AnimatorParameter& AddParameter(std::string_view name, AnimatorParameterType type);
    /// The parameter with that name hash, or null.
    const AnimatorParameter* FindParameter(int nameHash) const;
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }

    /// Adds a layer and returns its index; the first layer's weight is always 1.
    int AddLayer(std::string_view name, float defaultWeight = 1.0f);
    /// Adds a state to `layer` and returns its index; the first state is the layer's default.
    int AddState(int layer, std::string_view name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    AnimatorTransition& AddTransition(int layer, int fromState, int toState);
    AnimatorTransition& AddAnyStateTransition(int layer, int toState);
    /// Adds a behaviour type to a state; each animator creates one instance.
    void AddBehaviour(int layer, int state, StateMachineBehaviourFactory factory);
    void SetDefaultState(int layer, int state);

    const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    AnimatorLayer& Layer(int index);
    /// The index of the state with that short-name or full-path hash in `layer`, or -1.
    int FindState(int layer, int hash) const;
    /// Every distinct clip of the states, in layer and state order.
    std::vector<std::shared_ptr<const AnimationClip>> Clips() const;

private:
    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;
};

/// A controller with some clips replaced by name (the same states and transitions, other
/// clips). Clips that are not overridden stay as authored.
class AnimatorOverrideController {
public:
    explicit AnimatorOverrideController(std::shared_ptr<const AnimatorController> controller)
        : _controller(std::move(controller)) {}

    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    /// Plays `replacement` wherever the clip named `originalName` is used.
    void Override(std::string originalName, std::shared_ptr<const AnimationClip> replacement);
    /// The replacement of `clip`, or `clip` itself.
    std::shared_ptr<const AnimationClip> Resolve(const std::shared_ptr<const AnimationClip>& clip) const;

private:
    std::shared_ptr<const AnimatorController> _controller;
    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> _overrides;
};

} // namespace Engine
