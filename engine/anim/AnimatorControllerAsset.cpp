/*
 * Reads an animator state machine from JSON and turns it into an AnimatorController. Static field
 * tables map keys to members; Reader fills the asset through them and then calls Build, which
 * creates the parameters, layers, states and transitions. The authored data refers to states,
 * parameters and behaviours by name, and Build resolves those names to indices, hashes and
 * factories. A name that cannot be resolved is reported through the ReadContext, with nested
 * ReadScope objects marking the place in the document.
 */
#include "engine/anim/AnimatorControllerAsset.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimCodecs.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"

namespace Engine {

// The table is built on the first call and shared by later ones. Its strings are the keys of the
// authored data, so renaming one breaks existing content.
const FieldList<AnimationEvent>& AnimationEvent::Fields() {
    static const FieldList<AnimationEvent> fields = FieldList<AnimationEvent>("AnimationEvent")
        .Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName)
        .Field("stringParameter", &AnimationEvent::stringParameter)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("intParameter", &AnimationEvent::intParameter);
    return fields;
}

using Asset = AnimatorControllerAsset;

const FieldList<Asset::Condition>& Asset::Condition::Fields() {
    static const FieldList<Condition> fields = FieldList<Condition>("AnimatorCondition")
        .Field("mode", &Condition::mode)
        .Field("parameter", &Condition::parameter)
        .Field("threshold", &Condition::threshold);
    return fields;
}

const FieldList<Asset::Transition>& Asset::Transition::Fields() {
    static const FieldList<Transition> fields = FieldList<Transition>("AnimatorTransition")
        .Field("to", &Transition::to)
        .Field("conditions", &Transition::conditions)
        .Field("hasExitTime", &Transition::hasExitTime)
        .Field("exitTime", &Transition::exitTime)
        .Field("duration", &Transition::duration);
    return fields;
}

const FieldList<Asset::Clip>& Asset::Clip::Fields() {
    static const FieldList<Clip> fields = FieldList<Clip>("AnimationClip")
        .Field("name", &Clip::name)
        .Field("length", &Clip::length)
        .Field("loop", &Clip::loop)
        .Field("events", &Clip::events);
    return fields;
}

const FieldList<Asset::State>& Asset::State::Fields() {
    static const FieldList<State> fields = FieldList<State>("AnimatorState")
        .Field("name", &State::name)
        .Field("clip", &State::clip)
        .Field("speed", &State::speed)
        .Field("transitions", &State::transitions)
        .Field("behaviours", &State::behaviours);
    return fields;
}

const FieldList<Asset::Layer>& Asset::Layer::Fields() {
    static const FieldList<Layer> fields = FieldList<Layer>("AnimatorLayer")
        .Field("name", &Layer::name)
        .Field("defaultWeight", &Layer::defaultWeight)
        .Field("defaultState", &Layer::defaultState)
        .Field("states", &Layer::states)
        .Field("anyStateTransitions", &Layer::anyStateTransitions);
    return fields;
}

const FieldList<Asset::Parameter>& Asset::Parameter::Fields() {
    static const FieldList<Parameter> fields = FieldList<Parameter>("AnimatorParameter")
        .Field("name", &Parameter::name)
        .Field("type", &Parameter::type)
        .Field("defaultFloat", &Parameter::defaultFloat)
        .Field("defaultInt", &Parameter::defaultInt)
        .Field("defaultBool", &Parameter::defaultBool);
    return fields;
}

const FieldList<Asset>& Asset::AuthoredFields() {
    static const FieldList<Asset> fields = FieldList<Asset>("AnimatorController")
        .Field("_parameters", &Asset::_parameters)
        .Field("_layers", &Asset::_layers);
    return fields;
}

// Hands out the Reader rather than the plain table of AuthoredFields, so that reading an asset
// through Fields also builds its controller.
const Asset::Reader& Asset::Fields() {
    static const Reader reader;
    return reader;
}

void Asset::Reader::Read(Asset& asset, const nlohmann::ordered_json& j, ReadContext& ctx,
                         std::initializer_list<std::string_view> ignoredKeys) const {
    // Names refer across keys (conditions to parameters), so they are checked once all is read.
    AuthoredFields().Read(asset, j, ctx, ignoredKeys);
    asset.Build(ctx);
}

namespace {

// Tells whether a condition can test a parameter of this type. A float compared with Equals is
// refused, as is a trigger tested with IfNot.
bool ModeSuits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
    case AnimatorConditionMode::If:
        return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::IfNot:
        return type == AnimatorParameterType::Bool;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
        return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
        return type == AnimatorParameterType::Int;
    }
    return false;
}

// Takes the first exact match, or gives -1. The index also holds in the controller, because Build
// adds the states in authored order.
int StateIndex(const Asset::Layer& layer, const std::string& name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Adds the authored transitions of one list; `where` is the list's key ("transitions" or
// "anyStateTransitions"), for messages.
void AddTransitions(AnimatorController& controller, int layerIndex, const Asset::Layer& layer, int fromState,
                    const std::vector<Asset::Transition>& transitions, ReadContext& ctx) {
    for (size_t t = 0; t < transitions.size(); ++t) {
        ReadScope item(ctx, t);
        const Asset::Transition& authored = transitions[t];
        const int to = StateIndex(layer, authored.to);
        if (to < 0) {
            ReadScope key(ctx, "to");
            ctx.Fail(authored.to.empty() ? "expected the name of the destination state"
                                         : "no state '" + authored.to + "' in layer '" + layer.name + "'");
        }
        // A negative fromState stands for the any-state list. The layer's states must all be in
        // the controller already, or these calls throw on the index.
        AnimatorTransition& transition = fromState < 0 ? controller.AddAnyStateTransition(layerIndex, to)
                                                       : controller.AddTransition(layerIndex, fromState, to);
        // Without the flag an authored exitTime is ignored, since calling ExitTime would itself
        // switch the exit time on.
        if (authored.hasExitTime)
            transition.ExitTime(authored.exitTime);
        transition.Duration(authored.duration);
        ReadScope conditionsKey(ctx, "conditions");
        for (size_t c = 0; c < authored.conditions.size(); ++c) {
            ReadScope conditionItem(ctx, c);
            const Asset::Condition& condition = authored.conditions[c];
            const AnimatorParameter* parameter = controller.FindParameter(Animator::StringToHash(condition.parameter));
            // Opened before both checks, so an unsuitable mode is reported at the parameter key as
            // well. The second check dereferences the pointer, so it relies on Fail not returning.
            ReadScope key(ctx, "parameter");
            if (!parameter)
                ctx.Fail("no parameter '" + condition.parameter + "'");
            if (!ModeSuits(condition.mode, parameter->type))
                ctx.Fail("the condition's mode does not suit the type of parameter '" + condition.parameter + "'");
            transition.When(condition.mode, condition.parameter, condition.threshold);
        }
    }
}

} // namespace

// Assembles a fresh controller from the authored lists. Parameters come first because conditions
// look them up; within a layer, the states come before the default state and the transitions that
// name them.
void Asset::Build(ReadContext& ctx) {
    auto controller = std::make_shared<AnimatorController>(Name());
    {
        ReadScope key(ctx, "_parameters");
        for (size_t i = 0; i < _parameters.size(); ++i) {
            ReadScope item(ctx, i);
            const Parameter& authored = _parameters[i];
            // AddParameter throws for a name already taken, which becomes a read failure at that
            // entry's name key. The defaults are set while the returned reference is still valid.
            try {
                AnimatorParameter& p = controller->AddParameter(authored.name, authored.type);
                p.defaultFloat = authored.defaultFloat;
                p.defaultInt = authored.defaultInt;
                p.defaultBool = authored.defaultBool;
            } catch (const ArgumentException& e) {
                ReadScope name(ctx, "name");
                ctx.Fail(e.what());
            }
        }
    }
    ReadScope layersKey(ctx, "_layers");
    for (size_t l = 0; l < _layers.size(); ++l) {
        ReadScope layerItem(ctx, l);
        const Layer& layer = _layers[l];
        const int index = controller->AddLayer(layer.name, layer.defaultWeight);
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const State& state = layer.states[s];
            // Each state gets a clip object of its own, even where two states author the same
            // values. An unnamed clip takes the state's name, so an override controller, which
            // matches by clip name, can still replace it: state Run without a clip name plays a
            // clip named Run.
            auto clip = std::make_shared<AnimationClip>(state.clip.name.empty() ? state.name : state.clip.name,
                                                        state.clip.length, state.clip.loop);
            clip->SetLength(state.clip.length);
            // Events go in before the clip is handed over, since the state holds it as const.
            for (const AnimationEvent& event : state.clip.events)
                clip->AddEvent(event);
            const int stateIndex = controller->AddState(index, state.name, std::move(clip), state.speed);
            for (size_t b = 0; b < state.behaviours.size(); ++b) {
                StateMachineBehaviourFactory factory = StateMachineBehaviourRegistry::Find(state.behaviours[b]);
                // These scopes are opened only on failure. The third behaviour of the second state
                // in the first layer is reported under _layers, 0, states, 1, behaviours, 2.
                if (!factory) {
                    ReadScope statesKey(ctx, "states");
                    ReadScope stateItem(ctx, s);
                    ReadScope behavioursKey(ctx, "behaviours");
                    ReadScope behaviourItem(ctx, b);
                    ctx.Fail("no state behaviour registered as '" + state.behaviours[b] + "'");
                }
                controller->AddBehaviour(index, stateIndex, std::move(factory));
            }
        }
        // With no name given, the default stays at index 0, the first state.
        if (!layer.defaultState.empty()) {
            const int state = StateIndex(layer, layer.defaultState);
            if (state < 0) {
                ReadScope key(ctx, "defaultState");
                ctx.Fail("no state '" + layer.defaultState + "' in layer '" + layer.name + "'");
            }
            controller->SetDefaultState(index, state);
        }
        {
            // A second pass over the states, because a transition may lead to a later one. With
            // Idle at 0 and Run at 1, adding Idle's transition to Run during the first pass would
            // throw, as the layer would hold only Idle by then.
            ReadScope statesKey(ctx, "states");
            for (size_t s = 0; s < layer.states.size(); ++s) {
                ReadScope stateItem(ctx, s);
                ReadScope transitionsKey(ctx, "transitions");
                AddTransitions(*controller, index, layer, static_cast<int>(s), layer.states[s].transitions, ctx);
            }
        }
        // The states scope has closed by now, so this key is reported directly under the layer.
        ReadScope anyKey(ctx, "anyStateTransitions");
        AddTransitions(*controller, index, layer, -1, layer.anyStateTransitions, ctx);
    }
    // Assigned only at the end, so a failure that leaves by exception keeps the controller the
    // asset had before.
    _controller = std::move(controller);
}

} // namespace Engine
