/*
 * Translates animation enums and splines to and from JSON for the field lists. An enum takes part
 * through two specialisations: AnimEnumNames supplies a table of value and name pairs, and Codec
 * inherits the shared Read and Write of AnimEnumCodec, which search that table. Splines have a
 * codec of their own that hands the knots and the closed flag to the codecs of those types. Both
 * specialisations of an enum must be visible before a field list uses it.
 */
#pragma once

// Field codecs of the animation types: the named enums and splines. Include only in .cpp files
// that define field lists (it brings nlohmann).

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Spline.h"
#include "engine/anim/SplineAnimate.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldList.h"

namespace Engine {

/// The authored names of an animation enum: `static constexpr std::pair<E, const char*> Names[]`.
template <typename E>
struct AnimEnumNames;

/// Reads and writes an enum by its authored name.
template <typename E>
struct AnimEnumCodec {
    static constexpr FieldKind Kind = FieldKind::Other;
    // Matches the whole name, case included. A value that is not a string, or an unknown name,
    // leaves out unassigned here and fails with the full choice, such as "expected one of Once,
    // Loop, PingPong".
    static void Read(E& out, const Json& j, ReadContext& ctx) {
        if (j.is_string())
            for (const auto& [value, name] : AnimEnumNames<E>::Names)
                if (j.get<std::string>() == name) {
                    out = value;
                    return;
                }
        std::string all;
        for (const auto& [value, name] : AnimEnumNames<E>::Names)
            all += (all.empty() ? "" : ", ") + std::string(name);
        ctx.Fail("expected one of " + all);
    }
    // A value missing from the table is written as null, which Read then rejects, so a new
    // enumerator needs a row in Names to survive a round trip.
    static void Write(const E& v, Json& j) {
        j = nullptr;
        for (const auto& [value, name] : AnimEnumNames<E>::Names)
            if (value == v)
                j = name;
    }
};

template <>
struct AnimEnumNames<AnimatorParameterType> {
    static constexpr std::pair<AnimatorParameterType, const char*> Names[] = {
        {AnimatorParameterType::Float, "Float"},
        {AnimatorParameterType::Int, "Int"},
        {AnimatorParameterType::Bool, "Bool"},
        {AnimatorParameterType::Trigger, "Trigger"},
    };
};
template <>
struct Codec<AnimatorParameterType> : AnimEnumCodec<AnimatorParameterType> {};

// If and IfNot test a parameter's flag; the other four compare its number with the threshold
// (Animator::ConditionsHold).
template <>
struct AnimEnumNames<AnimatorConditionMode> {
    static constexpr std::pair<AnimatorConditionMode, const char*> Names[] = {
        {AnimatorConditionMode::If, "If"},
        {AnimatorConditionMode::IfNot, "IfNot"},
        {AnimatorConditionMode::Greater, "Greater"},
        {AnimatorConditionMode::Less, "Less"},
        {AnimatorConditionMode::Equals, "Equals"},
        {AnimatorConditionMode::NotEqual, "NotEqual"},
    };
};
template <>
struct Codec<AnimatorConditionMode> : AnimEnumCodec<AnimatorConditionMode> {};

template <>
struct AnimEnumNames<SplineLoopMode> {
    static constexpr std::pair<SplineLoopMode, const char*> Names[] = {
        {SplineLoopMode::Once, "Once"},
        {SplineLoopMode::Loop, "Loop"},
        {SplineLoopMode::PingPong, "PingPong"},
    };
};
template <>
struct Codec<SplineLoopMode> : AnimEnumCodec<SplineLoopMode> {};

/// A spline is authored as {"knots": [{"position", "tangentIn", "tangentOut"}], "closed": bool}.
template <>
struct Codec<Spline> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(Spline& out, const Json& j, ReadContext& ctx) {
        if (!j.is_object())
            ctx.Fail("expected an object with knots and closed");
        // Begins with the current values, so an omitted key keeps what the spline had: {"closed":
        // true} closes it and leaves the knots alone.
        std::vector<BezierKnot> knots = out.Knots();
        bool closed = out.Closed();
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Opened before the key is examined, so the unknown-field failure is raised inside the
            // scope too.
            ReadScope scope(ctx, it.key());
            if (it.key() == "knots")
                Codec<std::vector<BezierKnot>>::Read(knots, it.value(), ctx);
            else if (it.key() == "closed")
                Codec<bool>::Read(closed, it.value(), ctx);
            else
                ctx.Fail("Spline has no field '" + it.key() + "'");
        }
        // Assigned once, after the loop, so the order of the two keys in the JSON makes no
        // difference.
        out = Spline(std::move(knots), closed);
    }
    static void Write(const Spline& v, Json& j) {
        // Replaces whatever j held; both keys are then written, even for an empty, open spline.
        j = Json::object();
        Codec<std::vector<BezierKnot>>::Write(v.Knots(), j["knots"]);
        Codec<bool>::Write(v.Closed(), j["closed"]);
    }
};

} // namespace Engine
