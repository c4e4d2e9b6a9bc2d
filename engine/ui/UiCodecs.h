/*
 * Turns UI values into JSON and back by specialising Codec for the types that UI field lists hold.
 * Read fills a value and reports bad input through the ReadContext; Write builds the JSON. A
 * property field delegates to the codec of the value behind it, so a colour or an enum behind a
 * setter is authored just like a plain one. Camera pointers are not settled at once but through a
 * deferred object reference. The enums share one implementation, driven by a name table that the
 * macro near the end specialises for each of them.
 */
#pragma once

// Field codecs of the UI types: colours, property fields and the UI's named enums. Include only
// in .cpp files that define field lists (it brings nlohmann); a field list holding one of these
// enums must include it, or the enum reads as a plain integer there.

#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Color.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/PropertyField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace Engine {

/// Colours are authored as "#RRGGBB", "#RRGGBBAA", a colour name, or {"r", "g", "b", "a"} (0..1).
template <>
struct Codec<Color> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(Color& out, const Json& j, ReadContext& ctx) {
        if (j.is_string()) {
            if (!RichText::TryParseColor(j.get<std::string>(), out))
                ctx.Fail("expected a colour such as \"#RRGGBB\", got \"" + j.get<std::string>() + "\"");
            return;
        }
        if (!j.is_object())
            ctx.Fail("expected a colour: \"#RRGGBB[AA]\" or an object with r, g, b, a");
        float* parts[4] = {&out.r, &out.g, &out.b, &out.a};
        const char* names[4] = {"r", "g", "b", "a"};
        // Channels are optional, and a missing one keeps what `out` already holds: {"a": 0.5} read
        // over opaque white changes only the alpha. Other keys are not looked at.
        for (int i = 0; i < 4; ++i)
            if (auto it = j.find(names[i]); it != j.end()) {
                ReadScope scope(ctx, std::string(names[i]));
                Codec<float>::Read(*parts[i], *it, ctx);
            }
    }
    static void Write(const Color& v, Json& j) {
        // The object form is written whatever form was read, so a colour authored as "#FF0000"
        // comes back as r 1, g 0, b 0 and its alpha.
        j = Json::object();
        Codec<float>::Write(v.r, j["r"]);
        Codec<float>::Write(v.g, j["g"]);
        Codec<float>::Write(v.b, j["b"]);
        Codec<float>::Write(v.a, j["a"]);
    }
};

/// Reads the value like the getter's type, then hands it to the setter; what the setter rejects
/// (ArgumentException) fails the read at the field's path.
template <typename Owner, auto Getter, auto Setter>
struct Codec<PropertyField<Owner, Getter, Setter>> {
    using Field = PropertyField<Owner, Getter, Setter>;
    using V = std::decay_t<decltype(std::declval<const Field&>().Get())>;
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(Field& out, const Json& j, ReadContext& ctx) {
        // Reading starts from a copy of the current value, so a partial input, such as a colour
        // object with only "a", keeps the other parts. The setter then gets the complete value in
        // one call. V has const and reference stripped: for Text::GetText, which returns const
        // std::string&, it is std::string.
        V value = out.Get();
        Codec<V>::Read(value, j, ctx);
        // Only the setter call is inside the try, so failures from reading the value itself pass
        // through unchanged, as do setter exceptions of other types.
        try {
            out.Set(value);
        } catch (const ArgumentException& e) {
            ctx.Fail(e.what());
        }
    }
    static void Write(const Field& v, Json& j) { Codec<V>::Write(v.Get(), j); }
};

/// A canvas camera is authored as the path of an object with a component that implements
/// ICanvasCamera (the renderer's camera), or null.
template <>
struct Codec<ICanvasCamera*> {
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(ICanvasCamera*& out, const Json& j, ReadContext& ctx) {
        // Cleared first, so the pointer is null for an authored null and also stays null until the
        // deferred reference is resolved.
        out = nullptr;
        if (j.is_null())
            return;
        if (!j.is_string())
            ctx.Fail("expected an object path or null");
        // The location is put together now, while the context still stands at this field; the
        // callback needs it for its own error message.
        const std::string where = ctx.FileName() + ": " + ctx.Path();
        const std::string path = j.get<std::string>();
        // The callback may run after this function has returned. It holds `where` and `path` by
        // value but `out` by reference, so the owner of the field must neither move nor be
        // destroyed before the reference is resolved.
        ctx.DeferObjectReference(path, [&out, where, path](GameObject* object) {
            out = object->GetComponent<ICanvasCamera>();
            if (!out)
                throw FormatException(where + ": object '" + path + "' has no camera");
        });
    }
    static void Write(ICanvasCamera* const& v, Json& j) {
        // ICanvasCamera is cast across to Component to reach the game object. The cast yields null
        // for a null pointer and for a camera that is not a component, and both are written as
        // null, as is a component without a game object.
        const auto* component = dynamic_cast<const Component*>(v);
        if (component && component->GetGameObject())
            j = component->GetGameObject()->Path();
        else
            j = nullptr;
    }
    // The copy map is asked by Component, so the pointer is cast across and back again. A null
    // camera, or one that is not a component, is left as it is.
    static void Remap(ICanvasCamera*& v, const CopyMap& map) {
        if (auto* component = dynamic_cast<Component*>(v))
            v = dynamic_cast<ICanvasCamera*>(map.Map(component));
    }
};

/// The authored names of a UI enum: `static constexpr std::pair<E, const char*> Names[]`.
template <typename E>
struct UiEnumNames;

/// Reads and writes an enum by its authored name.
template <typename E>
struct UiEnumCodec {
    static constexpr FieldKind Kind = FieldKind::Other;
    // Names are compared exactly, including case: "Simple" is accepted for ImageType, while
    // "simple" fails. Numbers and other kinds of JSON skip the search and end in the same failure,
    // which lists the accepted names.
    static void Read(E& out, const Json& j, ReadContext& ctx) {
        if (j.is_string()) {
            const std::string text = j.get<std::string>();
            for (const auto& [value, name] : UiEnumNames<E>::Names)
                if (text == name) {
                    out = value;
                    return;
                }
        }
        ctx.Fail("expected one of " + Choices());
    }
    static void Write(const E& v, Json& j) {
        // Null stays in place when the value has no entry in Names, so an unlisted value is never
        // written as a bare number.
        j = nullptr;
        for (const auto& [value, name] : UiEnumNames<E>::Names)
            if (value == v)
                j = name;
    }
    // Joins the names in table order for the error message; for ImageType the result is "Simple,
    // Sliced, Tiled, Filled".
    static std::string Choices() {
        std::string all;
        for (const auto& [value, name] : UiEnumNames<E>::Names)
            all += (all.empty() ? "" : ", ") + std::string(name);
        return all;
    }
};

// Defines both the name table and the codec for one enum. The entries are variadic because the
// preprocessor splits arguments at the commas inside braces; __VA_ARGS__ puts them back together.
// The specialisation of Codec must be seen before anything instantiates Codec for that enum.
#define TARN_UI_ENUM(E, ...)                                                                       \
    template <>                                                                                    \
    struct UiEnumNames<E> {                                                                        \
        static constexpr std::pair<E, const char*> Names[] = {__VA_ARGS__};                       \
    };                                                                                             \
    template <>                                                                                    \
    struct Codec<E> : UiEnumCodec<E> {}

// The strings are the authored format, so changing one makes data written with the old name fail
// to read, whereas renaming an enumerator alone does not. A new enumerator needs an entry in its
// table before it can be read or written by name.
TARN_UI_ENUM(RenderMode, {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
             {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}, {RenderMode::WorldSpace, "WorldSpace"});
TARN_UI_ENUM(CanvasScaleMode, {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
             {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
TARN_UI_ENUM(ScreenMatchMode, {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
             {ScreenMatchMode::Expand, "Expand"}, {ScreenMatchMode::Shrink, "Shrink"});
TARN_UI_ENUM(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Tiled, "Tiled"},
             {ImageType::Filled, "Filled"});
TARN_UI_ENUM(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
             {FillMethod::Radial90, "Radial90"}, {FillMethod::Radial180, "Radial180"},
             {FillMethod::Radial360, "Radial360"});
// Text's `_alignment` field is read and written through this table.
TARN_UI_ENUM(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
             {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
             {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
             {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
             {TextAnchor::LowerRight, "LowerRight"});
TARN_UI_ENUM(SelectionTransition, {SelectionTransition::None, "None"}, {SelectionTransition::ColorTint, "ColorTint"});
TARN_UI_ENUM(SliderDirection, {SliderDirection::LeftToRight, "LeftToRight"},
             {SliderDirection::RightToLeft, "RightToLeft"}, {SliderDirection::BottomToTop, "BottomToTop"},
             {SliderDirection::TopToBottom, "TopToBottom"});
TARN_UI_ENUM(ScrollMovementType, {ScrollMovementType::Unrestricted, "Unrestricted"},
             {ScrollMovementType::Elastic, "Elastic"}, {ScrollMovementType::Clamped, "Clamped"});
TARN_UI_ENUM(GridCorner, {GridCorner::UpperLeft, "UpperLeft"}, {GridCorner::UpperRight, "UpperRight"},
             {GridCorner::LowerLeft, "LowerLeft"}, {GridCorner::LowerRight, "LowerRight"});
TARN_UI_ENUM(GridAxis, {GridAxis::Horizontal, "Horizontal"}, {GridAxis::Vertical, "Vertical"});
TARN_UI_ENUM(GridConstraint, {GridConstraint::Flexible, "Flexible"},
             {GridConstraint::FixedColumnCount, "FixedColumnCount"}, {GridConstraint::FixedRowCount, "FixedRowCount"});
TARN_UI_ENUM(FitMode, {FitMode::Unconstrained, "Unconstrained"}, {FitMode::MinSize, "MinSize"},
             {FitMode::PreferredSize, "PreferredSize"});

#undef TARN_UI_ENUM

} // namespace Engine
