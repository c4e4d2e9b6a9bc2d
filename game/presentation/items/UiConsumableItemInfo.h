#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {

/// One consumable in a screen's list: icon, amount and button. The amount can be highlighted in
/// a colour; the first highlight remembers the label's own colour, which every reset restores.
class UiConsumableItemInfo : public Engine::Component {
public:
    UiConsumableItemInfo() = default;
    UiConsumableItemInfo(const UiConsumableItemInfo& other);

    /// The button's clicks (never emits without a button).
    Engine::Observable<Engine::Unit> OnClick() const;
    Engine::Button* Button() const { return _button; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    void SetIcon(const std::string& sprite);
    /// The amount as plain decimal text.
    void SetAmount(int amount);
    void SetAmount(const std::string& text);
    /// Shows or hides the object that holds the amount.
    void AmountActive(bool active);
    void SetColorText(const Engine::Color& color);
    /// Restores the remembered colour; nothing when no highlight was ever set.
    void ResetColorText();

    void SetParts(Engine::Image* icon, Engine::Button* button, Engine::Text* amountText, Engine::GameObject* amountStorage);
    static const Engine::FieldList<UiConsumableItemInfo>& Fields();

private:
    Engine::Image* _icon = nullptr;
    Engine::Button* _button = nullptr;
    Engine::Text* _amountText = nullptr;
    Engine::GameObject* _amountStorage = nullptr;
    std::string _name;
    Engine::Color _defaultColor = Engine::Color::Clear();
};

/// An item view with a check mark that stands in for the button once done.
class UIItemInfoWithCheckMark : public UiConsumableItemInfo {
public:
    UIItemInfoWithCheckMark() = default;
    UIItemInfoWithCheckMark(const UIItemInfoWithCheckMark& other) = default;

    /// True: shows the check mark and hides the button's object; false: the reverse.
    void CheckMarkEnabled(bool active);

    void SetCheckMark(Engine::GameObject* checkMark) { _checkMark = checkMark; }
    static const Engine::FieldList<UIItemInfoWithCheckMark>& Fields();

private:
    Engine::GameObject* _checkMark = nullptr;
};

} // namespace Tarnvale::Gameplay::Ui
