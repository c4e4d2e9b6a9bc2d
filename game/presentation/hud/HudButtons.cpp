/*
 * Implements the HUD's buttons, each a thin layer over the shared base button that adds its own
 * icons, dots, texts or effects. Each class lists its fields on top of the base button's list, and
 * the setters then work on the parts held in those fields. Parts are optional: a setter whose part
 * is missing leaves it out instead of failing. Two buttons keep state between calls: the ad offer
 * remembers its label's format, and the shop remembers whether its effect is allowed.
 */
#include "game/presentation/hud/HudButtons.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/utils/numbers/AcronymedPrint.h"
#include "game/presentation/ui/PlayerInputBlock.h"
#include "game/presentation/widgets/TimeProgressPanel.h"

namespace Tarnvale::Gameplay::Hud {

// The list is built on the first call and then shared. The base button's fields are chained in, so
// a class lists only the fields it adds.
const Engine::FieldList<ExpeditionsButton>& ExpeditionsButton::Fields() {
    static const Engine::FieldList<ExpeditionsButton> fields = Engine::FieldList<ExpeditionsButton>("ExpeditionsButton")
                                                                   .Base(Ui::BaseButton::Fields())
                                                                   .Field("_icon", &ExpeditionsButton::_icon)
                                                                   .Field("_notificationIcon", &ExpeditionsButton::_notificationIcon);
    return fields;
}

// Sets the same two parts that the field list names, for a button put together in code. Either may
// be null, since the setters check before use.
void ExpeditionsButton::SetParts(Engine::Image* icon, Engine::GameObject* notificationIcon) {
    _icon = icon;
    _notificationIcon = notificationIcon;
}

void ExpeditionsButton::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

// Switches only the dot's object and leaves the button's own visibility alone, so the dot can be
// set while the button is hidden.
void ExpeditionsButton::NotificationActive(bool active) {
    if (_notificationIcon)
        _notificationIcon->SetActive(active);
}

const Engine::FieldList<InAppButton>& InAppButton::Fields() {
    static const Engine::FieldList<InAppButton> fields =
        Engine::FieldList<InAppButton>("InAppButton").Base(Ui::BaseButton::Fields()).Field("_image", &InAppButton::_image);
    return fields;
}

const Engine::FieldList<AdOfferButton>& AdOfferButton::Fields() {
    static const Engine::FieldList<AdOfferButton> fields = Engine::FieldList<AdOfferButton>("AdOfferButton")
                                                               .Base(Ui::BaseButton::Fields())
                                                               .Field("_timeProgressPanel", &AdOfferButton::_timeProgressPanel)
                                                               .Field("_icon", &AdOfferButton::_icon)
                                                               .Field("_amountText", &AdOfferButton::_amountText)
                                                               .Field("_vfxObject", &AdOfferButton::_vfxObject);
    return fields;
}

// The input block on the same object follows the button's visibility, so a hidden offer doesn't
// leave its block enabled. A button without that component just shows or hides.
void AdOfferButton::SetActive(bool active) {
    Ui::BaseButton::SetActive(active);
    if (auto* block = GetGameObject()->GetComponent<Ui::ButtonsPlayerInputBlock>())
        block->SetEnabled(active);
}

void AdOfferButton::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

// The label's authored text serves as the format and must be kept, because SetText overwrites it.
// After an amount of 5, a call with 7 formats the kept text again and not the text already showing
// 5.
void AdOfferButton::SetAmount(int amount) {
    if (!_amountText)
        return;
    // An empty string marks the format as not read yet, so the label is read on the first call
    // that finds text in it.
    if (_amountTextLabelFormat.empty())
        _amountTextLabelFormat = _amountText->GetText();
    _amountText->SetText(Engine::TextFormat::Format(_amountTextLabelFormat, Utils::AcronymedPrint::ToString(amount)));
}

void AdOfferButton::VfxEnabled(bool active) {
    if (_vfxObject)
        _vfxObject->SetActive(active);
}

// This button adds no fields of its own, but it still needs a list so that the base button's
// fields are listed under its name.
const Engine::FieldList<PauseButton>& PauseButton::Fields() {
    static const Engine::FieldList<PauseButton> fields = Engine::FieldList<PauseButton>("PauseButton").Base(Ui::BaseButton::Fields());
    return fields;
}

const Engine::FieldList<MinimapButton>& MinimapButton::Fields() {
    static const Engine::FieldList<MinimapButton> fields =
        Engine::FieldList<MinimapButton>("MinimapButton").Base(Ui::BaseButton::Fields());
    return fields;
}

const Engine::FieldList<CraftStatusButton>& CraftStatusButton::Fields() {
    static const Engine::FieldList<CraftStatusButton> fields =
        Engine::FieldList<CraftStatusButton>("CraftStatusButton").Base(Ui::BaseButton::Fields());
    return fields;
}

// The button hides itself on waking, so it stays out of sight until other code activates it.
void CraftStatusButton::Awake() { SetActive(false); }

const Engine::FieldList<QuestsButton>& QuestsButton::Fields() {
    static const Engine::FieldList<QuestsButton> fields = Engine::FieldList<QuestsButton>("QuestsButton")
                                                              .Base(Ui::BaseButton::Fields())
                                                              .Field("_notificationIcon", &QuestsButton::_notificationIcon);
    return fields;
}

void QuestsButton::NotificationActive(bool active) {
    if (_notificationIcon)
        _notificationIcon->SetActive(active);
}

const Engine::FieldList<ShopButton>& ShopButton::Fields() {
    static const Engine::FieldList<ShopButton> fields = Engine::FieldList<ShopButton>("ShopButton")
                                                            .Base(Ui::BaseButton::Fields())
                                                            .Field("_vfxObject", &ShopButton::_vfxObject)
                                                            .Field("_notificationIcon", &ShopButton::_notificationIcon);
    return fields;
}

// The dot follows the argument in any case, while the effect follows it only after VfxEnabled has
// allowed it.
void ShopButton::NotificationActive(bool active) {
    if (_notificationIcon)
        _notificationIcon->SetActive(active);
    // With the effect allowed, false turns off both the dot and the effect. With it not allowed,
    // true lights the dot alone.
    if (_vfxIsActive && _vfxObject)
        _vfxObject->SetActive(active);
}

// The choice is stored for later NotificationActive calls and also applied at once, whatever the
// dot shows. After VfxEnabled(true) the effect runs even with the dot off, until the next
// NotificationActive(false) stops it.
void ShopButton::VfxEnabled(bool active) {
    _vfxIsActive = active;
    if (_vfxObject)
        _vfxObject->SetActive(active);
}

const Engine::FieldList<NoAdsButton>& NoAdsButton::Fields() {
    static const Engine::FieldList<NoAdsButton> fields =
        Engine::FieldList<NoAdsButton>("NoAdsButton").Base(Ui::BaseButton::Fields());
    return fields;
}

} // namespace Tarnvale::Gameplay::Hud
