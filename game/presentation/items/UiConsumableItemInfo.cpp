/*
 * Implements the view of one consumable and a variant that swaps its button for a check mark.
 * Setters pass values straight to the bound parts and skip those that are null. Highlighting
 * carries state: the first SetColorText saves the label's colour, and ResetColorText puts it back.
 * A nearly zero colour stands for "nothing saved yet", so no separate flag is needed.
 */
#include "game/presentation/items/UiConsumableItemInfo.h"

#include "engine/reflect/FieldList.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarnvale::Gameplay::Ui {

namespace {
// Limit for the squared length, which corresponds to a length of about 0.00001. It is compared
// with a tolerance instead of testing floats for exact equality.
constexpr float kNoColorSquaredLength = 1e-10f;
}

// The saved default colour is not copied, so a copy reads it from its label at its own first
// highlight.
UiConsumableItemInfo::UiConsumableItemInfo(const UiConsumableItemInfo& other)
    : Component(other),
      _icon(other._icon),
      _button(other._button),
      _amountText(other._amountText),
      _amountStorage(other._amountStorage),
      _name(other._name) {}

const Engine::FieldList<UiConsumableItemInfo>& UiConsumableItemInfo::Fields() {
    static const Engine::FieldList<UiConsumableItemInfo> fields =
        Engine::FieldList<UiConsumableItemInfo>("UiConsumableItemInfo")
            .Field("_icon", &UiConsumableItemInfo::_icon)
            .Field("_button", &UiConsumableItemInfo::_button)
            .Field("_amountText", &UiConsumableItemInfo::_amountText)
            .Field("_amountStorage", &UiConsumableItemInfo::_amountStorage)
            .Field("_name", &UiConsumableItemInfo::_name);
    return fields;
}

const Engine::FieldList<UIItemInfoWithCheckMark>& UIItemInfoWithCheckMark::Fields() {
    static const Engine::FieldList<UIItemInfoWithCheckMark> fields =
        Engine::FieldList<UIItemInfoWithCheckMark>("UIItemInfoWithCheckMark")
            .Base(UiConsumableItemInfo::Fields())
            .Field("_checkMark", &UIItemInfoWithCheckMark::_checkMark);
    return fields;
}

void UiConsumableItemInfo::SetParts(Engine::Image* icon, Engine::Button* button, Engine::Text* amountText,
                                    Engine::GameObject* amountStorage) {
    _icon = icon;
    _button = button;
    _amountText = amountText;
    _amountStorage = amountStorage;
}

Engine::Observable<Engine::Unit> UiConsumableItemInfo::OnClick() const {
    return ClickStreams::Of(_button);
}

void UiConsumableItemInfo::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

// Converts to text and uses the string overload, which holds the single null check.
void UiConsumableItemInfo::SetAmount(int amount) { SetAmount(std::to_string(amount)); }

void UiConsumableItemInfo::SetAmount(const std::string& text) {
    if (_amountText)
        _amountText->SetText(text);
}

void UiConsumableItemInfo::AmountActive(bool active) {
    if (_amountStorage)
        _amountStorage->SetActive(active);
}

// Alpha counts too, so opaque black (0, 0, 0, 1) has length 1 and is a real colour, while the
// initial clear colour gives 0.
static float SquaredLength(const Engine::Color& c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a; }

void UiConsumableItemInfo::SetColorText(const Engine::Color& color) {
    if (!_amountText)
        return;
    // Saves only while nothing is saved. If a white label is set to red and then to green, the
    // second call does not store red, and a reset returns to white.
    if (SquaredLength(_defaultColor) < kNoColorSquaredLength)
        _defaultColor = _amountText->GetColor();
    _amountText->SetColor(color);
}

void UiConsumableItemInfo::ResetColorText() {
    if (!_amountText || SquaredLength(_defaultColor) < kNoColorSquaredLength)
        return;
    _amountText->SetColor(_defaultColor);
}

void UIItemInfoWithCheckMark::CheckMarkEnabled(bool active) {
    if (_checkMark)
        _checkMark->SetActive(active);
    // Switches the button's whole object, not just its reaction to clicks, so the check mark can
    // take its place.
    if (Button())
        Button()->GetGameObject()->SetActive(!active);
}

} // namespace Tarnvale::Gameplay::Ui
