#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/scene/Component.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class AnimatorControllerAsset;
class AnimatorSystem;

/// Which clock advances an animator.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

/// Plays an AnimatorController on its object: parameters, one current state per layer, clip
/// events and state behaviours.
///
/// Update order: while enabled, the AnimatorSystem advances it once per frame at the Update timing,
/// after the scripts' Update and before LateUpdate (PlayerLoopOrder::Animators). Update(dt) may
/// also be called directly; Update(0) evaluates at once (enters the default states, raises their
/// events at time 0, takes transitions whose conditions hold).
///
/// One update of a layer: the state's time advances by dt x animator speed x state speed; the
/// clip's events in the passed time (both ends of a loop wrap included, an event at the clip's
/// very end once for a clip that does not loop) go to every IAnimationEventReceiver on the
/// object; behaviours get OnStateUpdate; then the first transition whose conditions hold (any
/// state first) is taken: its triggers are consumed, the old state's behaviours exit and the new
/// state's enter. Layers after the first raise events only while their weight is above 0.
/// A disabled animator keeps its state and parameters.
class Animator : public Component {
public:
    Animator();
    /// A copy (Instantiate) takes the controller, speed and update mode, with fresh state.
    Animator(const Animator& other);
    ~Animator() override;
    /// The authored fields (AnimRegistration.cpp): "_controller" (an AnimatorController asset
    /// GUID, taken at Awake unless code set a controller first), "_speed", "_updateMode".
    static const FieldList<Animator>& Fields();

    /// The hash used for parameter and state names (32-bit FNV-1a).
    static int StringToHash(std::string_view name);

    /// Sets the controller (null clears it); states restart from the defaults at the next update.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// Sets a controller with overridden clips. Over the controller already playing (the same
    /// base controller, overridden or not) only the clips change: parameters, states and times stay.
    void SetController(std::shared_ptr<const AnimatorOverrideController> overrides);
    const AnimatorController* Controller() const { return _controller.get(); }
    /// The base controller shared with other animators, or null.
    const std::shared_ptr<const AnimatorController>& SharedController() const { return _controller; }
    /// The installed override controller, or null.
    const std::shared_ptr<const AnimatorOverrideController>& Overrides() const { return _overrides; }
    /// Takes up the installed override controller's clips again after its owner changed them
    /// (AnimatorOverrideController::Override), while the animator plays: parameters, states and
    /// times stay; a layer whose current clip changed goes on at the same time in the new clip.
    void ApplyOverrides();
    /// The clips the animator plays (overrides applied), in state order without repeats.
    std::vector<std::shared_ptr<const AnimationClip>> Clips() const;

    bool HasParameter(int hash) const { return FindParameter(hash) != nullptr; }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    /// Sets a trigger; it stays set until a transition consumes it or ResetTrigger.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);

    int LayerCount() const { return static_cast<int>(_layers.size()); }
    /// The index of the named layer, or -1.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    /// Sets a layer's weight (clamped to 0..1); the first layer always weighs 1.
    void SetLayerWeight(int layer, float weight);

    /// Switches to the state at once (the current state exits); -1 searches the layers in order.
    /// Its events from `normalizedTime` on are raised by the next update. Unknown states log a
    /// warning and change nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f) { Play(StringToHash(stateName), layer, normalizedTime); }
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    /// Play with a blend of `duration` seconds (reported by IsInTransition).
    void CrossFade(std::string_view stateName, float duration, int layer = -1) { CrossFade(StringToHash(stateName), duration, layer); }
    void CrossFade(int stateHash, float duration, int layer = -1);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// False for a layer without states or before the first update.
    bool HasState(int layer, int stateHash) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }

    /// Advances by `deltaTime` seconds (see the class comment).
    void Update(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = -1;
        float time = 0.0f;
        float weight = 1.0f;
        bool eventsFromStart = false; ///< the next advance includes the state's start time
        float transitionLeft = 0.0f;
        uint32_t generation = 0;      ///< bumps on every switch, so event loops notice one
        std::vector<std::shared_ptr<const AnimationClip>> clips;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;
    };

    void Rebuild();
    void ResolveClips();
    Parameter* FindParameter(int hash);
    const Parameter* FindParameter(int hash) const;
    void UpdateLayer(int index, float deltaTime);
    void PlayState(int stateHash, int layer, float normalizedTime, float duration);
    void Switch(int layer, int state, float normalizedTime, float duration);
    void RaiseEvents(int layer, float from, float to, bool includeFrom);
    void Raise(const AnimationEvent& event);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool ExitTimeReached(const AnimatorTransition& transition, int layer, float previousTime) const;
    const AnimatorTransition* FindTransition(int layer, float previousTime) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    AnimatorStateInfo StateInfo(int layer, int state) const;

    friend class AnimatorSystem;
    std::shared_ptr<const AnimatorController> _controller;
    std::shared_ptr<AnimatorControllerAsset> _controllerAsset;
    std::shared_ptr<const AnimatorOverrideController> _overrides;
    std::vector<Parameter> _parameters;
    std::vector<LayerState> _layers;
    std::vector<IAnimationEventReceiver*> _receivers;
    float _speed = 1.0f;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    AnimatorSystem* _system = nullptr;
};

} // namespace Engine
