#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class ReadContext;

/// The authored form of an AnimatorController, as a data asset ("type": "AnimatorController"):
///
///   "_parameters": [{"name": "IsShowing", "type": "Bool" | "Int" | "Float" | "Trigger",
///                    "defaultBool", "defaultInt", "defaultFloat"}],
///   "_layers": [{"name": "Base", "defaultWeight": 1, "defaultState": "Hidden" (else the first),
///                "states": [{"name": "Hiding", "speed": 1,
///                            "clip": {"name", "length", "loop", "events": [{"time", "functionName",
///                                     "stringParameter", "floatParameter", "intParameter"}]},
///                            "behaviours": ["name registered in StateMachineBehaviourRegistry"],
///                            "transitions": [{"to": "Hidden", "hasExitTime", "exitTime", "duration",
///                                             "conditions": [{"mode": "If" | "IfNot" | "Greater" |
///                                               "Less" | "Equals" | "NotEqual", "parameter", "threshold"}]}]}],
///                "anyStateTransitions": [transition...]}]
///
/// Reading checks the names: a transition's "to" must be a state of its layer, a condition's
/// parameter must exist and suit the mode (If/IfNot: Bool or Trigger; Greater/Less: Int or Float;
/// Equals/NotEqual: Int) and a behaviour must be registered; a bad one fails with the file and JSON path. The controller is built
/// once, when read, and shared by every animator that refers to the asset.
class AnimatorControllerAsset : public DataAsset {
public:
    struct Condition {
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        std::string parameter;
        float threshold = 0.0f;
        static const FieldList<Condition>& Fields();
    };
    struct Transition {
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
        static const FieldList<Transition>& Fields();
    };
    struct Clip {
        std::string name;
        float length = 0.0f;
        bool loop = false;
        std::vector<AnimationEvent> events;
        static const FieldList<Clip>& Fields();
    };
    struct State {
        std::string name;
        Clip clip;
        float speed = 1.0f;
        std::vector<Transition> transitions;
        std::vector<std::string> behaviours;
        static const FieldList<State>& Fields();
    };
    struct Layer {
        std::string name;
        float defaultWeight = 1.0f;
        std::string defaultState;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;
        static const FieldList<Layer>& Fields();
    };
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
        static const FieldList<Parameter>& Fields();
    };

    /// Reads the authored keys and builds the controller (the content registry's reader).
    class Reader {
    public:
        void Read(AnimatorControllerAsset& asset, const nlohmann::ordered_json& j, ReadContext& ctx,
                  std::initializer_list<std::string_view> ignoredKeys = {}) const;
    };
    static const Reader& Fields();

    /// The controller built from the authored data; null before the asset was read.
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

private:
    static const FieldList<AnimatorControllerAsset>& AuthoredFields();
    void Build(ReadContext& ctx);

    std::vector<Parameter> _parameters;
    std::vector<Layer> _layers;
    std::shared_ptr<const AnimatorController> _controller;
};

} // namespace Engine
