/*
 * Ties the animation classes to their authored form. Each Fields() function builds a static list
 * that maps JSON keys to members, and RegisterAnimTypes then enters the component and asset
 * classes under the type names that content uses. The lists are built on first call and shared
 * afterwards, so they don't depend on the initialisation order of other globals. The key strings
 * are the data format: a C++ member can be renamed freely, but a changed key no longer matches
 * existing content.
 */
#include "engine/anim/AnimRegistration.h"

// The component field lists of engine/anim live here, together, so that the headers stay free
// of JSON; the controller asset's lists are beside it in AnimatorControllerAsset.cpp.

#include "engine/anim/AnimCodecs.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/Rig.h"
#include "engine/anim/SplineAnimate.h"
#include "engine/anim/SplineContainer.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"

namespace Engine {

// Stands ahead of Animator::Fields, because the specialisations must be declared before the
// _updateMode field makes use of the codec.
template <>
struct AnimEnumNames<AnimatorUpdateMode> {
    static constexpr std::pair<AnimatorUpdateMode, const char*> Names[] = {
        {AnimatorUpdateMode::Normal, "Normal"},
        {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"},
    };
};
template <>
struct Codec<AnimatorUpdateMode> : AnimEnumCodec<AnimatorUpdateMode> {};

// These keys carry no underscore, unlike those of the components, and match the knot objects that
// the Spline codec reads.
const FieldList<BezierKnot>& BezierKnot::Fields() {
    static const FieldList<BezierKnot> fields = FieldList<BezierKnot>("BezierKnot")
        .Field("position", &BezierKnot::position)
        .Field("tangentIn", &BezierKnot::tangentIn)
        .Field("tangentOut", &BezierKnot::tangentOut);
    return fields;
}

// The key "_controller" fills _controllerAsset, not the member called _controller. Animator::Awake
// later takes the runtime controller from that asset. Parameters, layer states and overrides are
// not listed, so they are not authored here.
const FieldList<Animator>& Animator::Fields() {
    static const FieldList<Animator> fields = FieldList<Animator>("Animator")
        .Field("_controller", &Animator::_controllerAsset)
        .Field("_speed", &Animator::_speed)
        .Field("_updateMode", &Animator::_updateMode);
    return fields;
}

// The single field goes through Codec<Spline>, so the knots and the closed flag nest under
// "_spline".
const FieldList<SplineContainer>& SplineContainer::Fields() {
    static const FieldList<SplineContainer> fields =
        FieldList<SplineContainer>("SplineContainer").Field("_spline", &SplineContainer::_spline);
    return fields;
}

// _loopMode is authored by name, for example "PingPong", through its enum codec.
const FieldList<SplineAnimate>& SplineAnimate::Fields() {
    static const FieldList<SplineAnimate> fields = FieldList<SplineAnimate>("SplineAnimate")
        .Field("_container", &SplineAnimate::_container)
        .Field("_duration", &SplineAnimate::_duration)
        .Field("_loopMode", &SplineAnimate::_loopMode)
        .Field("_alignToTangent", &SplineAnimate::_alignToTangent)
        .Field("_playing", &SplineAnimate::_playing);
    return fields;
}

const FieldList<WeightedTransform>& WeightedTransform::Fields() {
    static const FieldList<WeightedTransform> fields = FieldList<WeightedTransform>("WeightedTransform")
        .Field("transform", &WeightedTransform::transform)
        .Field("weight", &WeightedTransform::weight);
    return fields;
}

// Used as the base list of the two concrete constraints below; RigConstraint itself is not
// registered as a component.
const FieldList<RigConstraint>& RigConstraint::Fields() {
    static const FieldList<RigConstraint> fields = FieldList<RigConstraint>("RigConstraint")
        .Field("_weight", &RigConstraint::_weight)
        .Field("_constrainedObject", &RigConstraint::_constrainedObject)
        .Field("_sources", &RigConstraint::_sources);
    return fields;
}

// Adds no keys of its own: an authored constraint of this type has just _weight,
// _constrainedObject and _sources.
const FieldList<MultiPositionConstraint>& MultiPositionConstraint::Fields() {
    static const FieldList<MultiPositionConstraint> fields =
        FieldList<MultiPositionConstraint>("MultiPositionConstraint").Base(RigConstraint::Fields());
    return fields;
}

// Takes the three shared keys from the base list, then adds the axis.
const FieldList<MultiAimConstraint>& MultiAimConstraint::Fields() {
    static const FieldList<MultiAimConstraint> fields = FieldList<MultiAimConstraint>("MultiAimConstraint")
        .Base(RigConstraint::Fields())
        .Field("_aimAxis", &MultiAimConstraint::_aimAxis);
    return fields;
}

const FieldList<Rig>& Rig::Fields() {
    static const FieldList<Rig> fields = FieldList<Rig>("Rig")
        .Field("_weight", &Rig::_weight)
        .Field("_constraints", &Rig::_constraints);
    return fields;
}

// BezierKnot and WeightedTransform have field lists but no entry here, since they are values
// nested inside components.
void RegisterAnimTypes(ComponentTypeRegistry& components, AssetTypeRegistry& assets) {
    components.Register<Animator>("Animator");
    components.Register<SplineContainer>("SplineContainer");
    components.Register<SplineAnimate>("SplineAnimate");
    components.Register<Rig>("Rig");
    components.Register<MultiPositionConstraint>("MultiPositionConstraint");
    components.Register<MultiAimConstraint>("MultiAimConstraint");
    // The content name drops the "Asset" suffix of the class, so authored data has to say
    // "AnimatorController".
    assets.Register<AnimatorControllerAsset>("AnimatorController");
}

} // namespace Engine
