#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

class Animator;

/// What a state-machine behaviour learns of the state it belongs to.
struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    /// Seconds played over the clip's length (grows past 1 as a looping state loops).
    float normalizedTime = 0.0f;
    /// The clip's length in seconds (0 without a clip).
    float length = 0.0f;
    /// The state's speed times the animator's.
    float speed = 1.0f;
    bool loop = false;

    /// True for the state's own name or its "Layer.State" path.
    bool IsName(std::string_view name) const;
};

/// A script on an animator state; each animator has its own instance. Called during the
/// animator's update: enter when the state starts, update on every update of the state (after
/// its time advanced and its events ran), exit when a transition or Play leaves it.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) { (void)animator, (void)state, (void)layer; }
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) { (void)animator, (void)state, (void)layer; }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) { (void)animator, (void)state, (void)layer; }
};

/// State behaviours by the names authored controllers give them ("behaviours" of a state). Types
/// register once at start-up, before content is read; a second registration of a name replaces
/// the first. Main thread only.
class StateMachineBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    static void Register(std::string name, Factory factory) { Factories()[std::move(name)] = std::move(factory); }
    template <typename T>
    static void Register(std::string name) {
        Register(std::move(name), [] { return std::make_unique<T>(); });
    }
    /// The factory registered as `name`, or an empty one.
    static Factory Find(const std::string& name) {
        auto it = Factories().find(name);
        return it == Factories().end() ? Factory() : it->second;
    }

private:
    static std::unordered_map<std::string, Factory>& Factories() {
        static std::unordered_map<std::string, Factory> factories;
        return factories;
    }
};

} // namespace Engine
