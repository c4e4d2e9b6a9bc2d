/*
 * Ties the UI types to the data they are authored in: a field list per type pairs keys with member
 * pointers, and RegisterUiTypes enters the component types into a registry by name. Each Fields()
 * builds its list in a function-local static on the first call and then returns the same object. A
 * list with Base(...) calls the base type's Fields() while it is being built, so the base list is
 * ready first, whatever the order of the definitions. The member's type selects its codec, which
 * is why UiCodecs.h has to be included here.
 */
#include "engine/ui/UiRegistration.h"

// The UI's field lists live here, together, so that the widget sources stay free of JSON. Keys are
// the member names; values kept behind setters (PropertyField) go through those setters.

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OutlineImage.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCodecs.h"

namespace Engine {

const FieldList<RectOffset>& RectOffset::Fields() {
    // A local static is initialised on first use, so one list can ask for another without
    // depending on the order in which globals are set up. The chain of Field calls is complete
    // before the static exists, so no caller sees a half-built list.
    static const FieldList<RectOffset> fields = FieldList<RectOffset>("RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
    return fields;
}

// The keys have no leading underscore here, as in RectOffset, because they follow the names of the
// plain members they are bound to.
const FieldList<ColorBlock>& ColorBlock::Fields() {
    static const FieldList<ColorBlock> fields = FieldList<ColorBlock>("ColorBlock")
        .Field("normal", &ColorBlock::normal)
        .Field("highlighted", &ColorBlock::highlighted)
        .Field("pressed", &ColorBlock::pressed)
        .Field("disabled", &ColorBlock::disabled)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
    return fields;
}

// All five keys are bound to the `...Field` members, so a read goes through them instead of
// assigning the layout values directly. The key keeps the plain name: "_pivot" is bound to
// `_pivotField`. Binding the plain member instead would leave the key the same but bypass the
// setter.
const FieldList<RectTransform>& RectTransform::Fields() {
    static const FieldList<RectTransform> fields = FieldList<RectTransform>("RectTransform")
        .Field("_anchorMin", &RectTransform::_anchorMinField)
        .Field("_anchorMax", &RectTransform::_anchorMaxField)
        .Field("_pivot", &RectTransform::_pivotField)
        .Field("_sizeDelta", &RectTransform::_sizeDeltaField)
        .Field("_anchoredPosition", &RectTransform::_anchoredPositionField);
    return fields;
}

// These fields are all bound under the members' own names, with no `...Field` member between.
const FieldList<Canvas>& Canvas::Fields() {
    static const FieldList<Canvas> fields = FieldList<Canvas>("Canvas")
        .Field("_renderMode", &Canvas::_renderMode)
        .Field("_worldCamera", &Canvas::_worldCamera)
        .Field("_planeDistance", &Canvas::_planeDistance)
        .Field("_sortingOrder", &Canvas::_sortingOrder)
        .Field("_overrideSorting", &Canvas::_overrideSorting)
        .Field("_shaderChannels", &Canvas::_shaderChannels);
    return fields;
}

// The two mode fields are bound directly, while the scale factor, reference resolution and match
// value go through their `...Field` members, so input that a setter rejects with an
// ArgumentException fails at that field.
const FieldList<CanvasScaler>& CanvasScaler::Fields() {
    static const FieldList<CanvasScaler> fields = FieldList<CanvasScaler>("CanvasScaler")
        .Field("_scaleMode", &CanvasScaler::_scaleMode)
        .Field("_scaleFactor", &CanvasScaler::_scaleFactorField)
        .Field("_referenceResolution", &CanvasScaler::_referenceResolutionField)
        .Field("_matchMode", &CanvasScaler::_matchMode)
        .Field("_match", &CanvasScaler::_matchField);
    return fields;
}

// Only the alpha goes through a `...Field` member; the three flags are bound directly.
const FieldList<CanvasGroup>& CanvasGroup::Fields() {
    static const FieldList<CanvasGroup> fields = FieldList<CanvasGroup>("CanvasGroup")
        .Field("_alpha", &CanvasGroup::_alphaField)
        .Field("_interactable", &CanvasGroup::_interactable)
        .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
    return fields;
}

// Image, RawImage and Text build on this list, so a field added here becomes a field of all three,
// and of OutlineImage through Image.
const FieldList<Graphic>& Graphic::Fields() {
    static const FieldList<Graphic> fields = FieldList<Graphic>("Graphic")
        .Field("_color", &Graphic::_colorField)
        .Field("_raycastTarget", &Graphic::_raycastTarget);
    return fields;
}

// Takes Graphic's two fields and adds seven. Only the fill amount goes through a `...Field`
// member.
const FieldList<Image>& Image::Fields() {
    static const FieldList<Image> fields = FieldList<Image>("Image")
        .Base(Graphic::Fields())
        .Field("_spriteName", &Image::_spriteName)
        .Field("_type", &Image::_type)
        .Field("_fillMethod", &Image::_fillMethod)
        .Field("_fillAmount", &Image::_fillAmountField)
        .Field("_fillOrigin", &Image::_fillOrigin)
        .Field("_fillClockwise", &Image::_fillClockwise)
        .Field("_preserveAspect", &Image::_preserveAspect);
    return fields;
}

const FieldList<OutlineImage>& OutlineImage::Fields() {
    // Base lists add up along the chain: 2 fields from Graphic, 7 from Image and 1 of its own make
    // 10. Naming Graphic as the base here would lose the seven in between.
    static const FieldList<OutlineImage> fields = FieldList<OutlineImage>("OutlineImage")
        .Base(Image::Fields())
        .Field("_outlineWidth", &OutlineImage::_outlineWidth);
    return fields;
}

// Builds on Graphic and not on Image, so the sprite and fill keys do not belong to a RawImage.
const FieldList<RawImage>& RawImage::Fields() {
    static const FieldList<RawImage> fields = FieldList<RawImage>("RawImage")
        .Base(Graphic::Fields())
        .Field("_texture", &RawImage::_texture)
        .Field("_uvRect", &RawImage::_uvRect);
    return fields;
}

// Text and the rich-text flag must go through their property fields, because their setters rebuild
// the runs; assigning the members would leave the old runs in place. The two may arrive in either
// order, since each setter parses again from the current state: if "_richText": false comes after
// the text, the tagged runs are replaced by one run of raw text. Font name, size and alignment are
// plain members, as the runs do not depend on them.
const FieldList<Text>& Text::Fields() {
    static const FieldList<Text> fields = FieldList<Text>("Text")
        .Base(Graphic::Fields())
        .Field("_text", &Text::_textField)
        .Field("_fontName", &Text::_fontName)
        .Field("_fontSize", &Text::_fontSize)
        .Field("_alignment", &Text::_alignment)
        .Field("_richText", &Text::_richTextField);
    return fields;
}

// Shared by Button, Toggle, InputField, Slider and Dropdown through Base, so a key added here must
// not clash with one of theirs.
const FieldList<Selectable>& Selectable::Fields() {
    static const FieldList<Selectable> fields = FieldList<Selectable>("Selectable")
        .Field("_interactable", &Selectable::_interactable)
        .Field("_targetGraphic", &Selectable::_targetGraphic)
        .Field("_transition", &Selectable::_transition)
        .Field("_colors", &Selectable::_colors);
    return fields;
}

// Adds no fields, but still needs a list of its own: FieldList<Button> and FieldList<Selectable>
// are different types, so the base list cannot be returned in its place.
const FieldList<Button>& Button::Fields() {
    static const FieldList<Button> fields = FieldList<Button>("Button").Base(Selectable::Fields());
    return fields;
}

// The list of toggles is not authored. Toggles add themselves when they are enabled, so membership
// is authored on the toggle, as its "_group".
const FieldList<ToggleGroup>& ToggleGroup::Fields() {
    static const FieldList<ToggleGroup> fields =
        FieldList<ToggleGroup>("ToggleGroup").Field("_allowSwitchOff", &ToggleGroup::_allowSwitchOff);
    return fields;
}

// `_isOn` is bound to the plain member, so reading it skips Set: no event fires, no other toggle
// is switched off and the mark does not change. Toggle::OnEnable makes up for this by registering
// with the group, switching the others off without notice and showing the mark.
const FieldList<Toggle>& Toggle::Fields() {
    static const FieldList<Toggle> fields = FieldList<Toggle>("Toggle")
        .Base(Selectable::Fields())
        .Field("_graphic", &Toggle::_graphic)
        .Field("_group", &Toggle::_group)
        .Field("_isOn", &Toggle::_isOn);
    return fields;
}

// The "_text" key is also used by Text, but here it names InputField's own member, bound directly
// and not through a property field.
const FieldList<InputField>& InputField::Fields() {
    static const FieldList<InputField> fields = FieldList<InputField>("InputField")
        .Base(Selectable::Fields())
        .Field("_textComponent", &InputField::_textComponent)
        .Field("_placeholder", &InputField::_placeholder)
        .Field("_text", &InputField::_text)
        .Field("_characterLimit", &InputField::_characterLimit);
    return fields;
}

// The range, the whole-number flag and the value are separate fields bound under the members' own
// names, so nothing in this list relates the value to the range.
const FieldList<Slider>& Slider::Fields() {
    static const FieldList<Slider> fields = FieldList<Slider>("Slider")
        .Base(Selectable::Fields())
        .Field("_fillRect", &Slider::_fillRect)
        .Field("_handleRect", &Slider::_handleRect)
        .Field("_direction", &Slider::_direction)
        .Field("_minValue", &Slider::_minValue)
        .Field("_maxValue", &Slider::_maxValue)
        .Field("_wholeNumbers", &Slider::_wholeNumbers)
        .Field("_value", &Slider::_value);
    return fields;
}

const FieldList<Dropdown>& Dropdown::Fields() {
    static const FieldList<Dropdown> fields = FieldList<Dropdown>("Dropdown")
        .Base(Selectable::Fields())
        .Field("_options", &Dropdown::_options)
        .Field("_caption", &Dropdown::_caption)
        .Field("_template", &Dropdown::_template)
        .Field("_value", &Dropdown::_value);
    return fields;
}

// Names no base list, so the five fields here are all that is authored for a ScrollRect.
const FieldList<ScrollRect>& ScrollRect::Fields() {
    static const FieldList<ScrollRect> fields = FieldList<ScrollRect>("ScrollRect")
        .Field("_content", &ScrollRect::_content)
        .Field("_viewport", &ScrollRect::_viewport)
        .Field("_movementType", &ScrollRect::_movementType)
        .Field("_horizontal", &ScrollRect::_horizontal)
        .Field("_vertical", &ScrollRect::_vertical);
    return fields;
}

// A list for building on: the horizontal, vertical and grid groups reach it through Base, and the
// type itself is not registered below.
const FieldList<LayoutGroup>& LayoutGroup::Fields() {
    static const FieldList<LayoutGroup> fields = FieldList<LayoutGroup>("LayoutGroup")
        .Field("_padding", &LayoutGroup::_padding)
        .Field("_childAlignment", &LayoutGroup::_childAlignment);
    return fields;
}

// Four of these keys cannot be derived from the bound member by dropping "Field":
// "_childControlWidth" is bound to `_controlWidthField`, and "_childForceExpandWidth" to
// `_expandWidthField`. The keys are the authored format, so they must stay even if the members are
// renamed.
const FieldList<HorizontalOrVerticalLayoutGroup>& HorizontalOrVerticalLayoutGroup::Fields() {
    using Self = HorizontalOrVerticalLayoutGroup;
    static const FieldList<Self> fields = FieldList<Self>("HorizontalOrVerticalLayoutGroup")
        .Base(LayoutGroup::Fields())
        .Field("_spacing", &Self::_spacing)
        .Field("_childControlWidth", &Self::_controlWidthField)
        .Field("_childControlHeight", &Self::_controlHeightField)
        .Field("_childForceExpandWidth", &Self::_expandWidthField)
        .Field("_childForceExpandHeight", &Self::_expandHeightField);
    return fields;
}

const FieldList<HorizontalLayoutGroup>& HorizontalLayoutGroup::Fields() {
    // All the fields come from the bases, 2 from LayoutGroup and 5 from
    // HorizontalOrVerticalLayoutGroup, so both directions are authored with the same 7 keys. A
    // field added to the shared list appears in both.
    static const FieldList<HorizontalLayoutGroup> fields =
        FieldList<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base(HorizontalOrVerticalLayoutGroup::Fields());
    return fields;
}

const FieldList<VerticalLayoutGroup>& VerticalLayoutGroup::Fields() {
    static const FieldList<VerticalLayoutGroup> fields =
        FieldList<VerticalLayoutGroup>("VerticalLayoutGroup").Base(HorizontalOrVerticalLayoutGroup::Fields());
    return fields;
}

// Builds on LayoutGroup directly, so "_spacing" is the grid's own field and is not shared with the
// horizontal and vertical groups. The constraint count goes through its `...Field` member.
const FieldList<GridLayoutGroup>& GridLayoutGroup::Fields() {
    static const FieldList<GridLayoutGroup> fields = FieldList<GridLayoutGroup>("GridLayoutGroup")
        .Base(LayoutGroup::Fields())
        .Field("_cellSize", &GridLayoutGroup::_cellSize)
        .Field("_spacing", &GridLayoutGroup::_spacing)
        .Field("_startCorner", &GridLayoutGroup::_startCorner)
        .Field("_startAxis", &GridLayoutGroup::_startAxis)
        .Field("_constraint", &GridLayoutGroup::_constraint)
        .Field("_constraintCount", &GridLayoutGroup::_constraintCountField);
    return fields;
}

// All seven fields are bound under the members' own names.
const FieldList<LayoutElement>& LayoutElement::Fields() {
    static const FieldList<LayoutElement> fields = FieldList<LayoutElement>("LayoutElement")
        .Field("_ignoreLayout", &LayoutElement::_ignoreLayout)
        .Field("_minWidth", &LayoutElement::_minWidth)
        .Field("_preferredWidth", &LayoutElement::_preferredWidth)
        .Field("_flexibleWidth", &LayoutElement::_flexibleWidth)
        .Field("_minHeight", &LayoutElement::_minHeight)
        .Field("_preferredHeight", &LayoutElement::_preferredHeight)
        .Field("_flexibleHeight", &LayoutElement::_flexibleHeight);
    return fields;
}

// Both fits go through `...Field` members. The PropertyField codec passes the value on to the
// codec of the getter's type, so an enum behind a setter is still authored by name.
const FieldList<ContentSizeFitter>& ContentSizeFitter::Fields() {
    static const FieldList<ContentSizeFitter> fields = FieldList<ContentSizeFitter>("ContentSizeFitter")
        .Field("_horizontalFit", &ContentSizeFitter::_horizontalFitField)
        .Field("_verticalFit", &ContentSizeFitter::_verticalFitField);
    return fields;
}

// A new component type needs a line here as well as its field list; the list alone does not enter
// it in the registry. Graphic, Selectable, LayoutGroup and HorizontalOrVerticalLayoutGroup have
// lists but are not registered, since they serve here only as bases. RectOffset and ColorBlock are
// left out too. Each name matches the one given to the type's field list above, where it has one,
// so the two should be changed together.
void RegisterUiTypes(ComponentTypeRegistry& components) {
    components.Register<RectTransform>("RectTransform");
    components.Register<Canvas>("Canvas");
    components.Register<CanvasScaler>("CanvasScaler");
    components.Register<CanvasGroup>("CanvasGroup");
    components.Register<GraphicRaycaster>("GraphicRaycaster");
    components.Register<Image>("Image");
    components.Register<OutlineImage>("OutlineImage");
    components.Register<RawImage>("RawImage");
    components.Register<Text>("Text");
    components.Register<Button>("Button");
    components.Register<Toggle>("Toggle");
    components.Register<ToggleGroup>("ToggleGroup");
    components.Register<Slider>("Slider");
    components.Register<InputField>("InputField");
    components.Register<Dropdown>("Dropdown");
    components.Register<ScrollRect>("ScrollRect");
    components.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    components.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    components.Register<GridLayoutGroup>("GridLayoutGroup");
    components.Register<LayoutElement>("LayoutElement");
    components.Register<ContentSizeFitter>("ContentSizeFitter");
    components.Register<PointerEventTrigger>("PointerEventTrigger");
}

} // namespace Engine
