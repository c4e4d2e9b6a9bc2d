#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/presentation/toasts/ToastAnimation.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
}

namespace Tarnvale::Gameplay::Toasts {

/// A consumable icon with "+amount" that rises and fades over a world point.
class ConsumableToast : public Engine::Component {
public:
    ConsumableToast() = default;
    ConsumableToast(const ConsumableToast& other) = default;

    void SetIconSprite(const std::string& sprite);
    /// Writes the label format ("+{0:ACR}" by default) with `amount`.
    void SetAmount(int amount);
    /// Plays the rise and fade.
    void Show();

    void SetParts(Engine::Image* icon, Engine::Text* label, ToastAnimation* animation);
    static const Engine::FieldList<ConsumableToast>& Fields();

private:
    Engine::Image* _iconImage = nullptr;
    Engine::Text* _label = nullptr;
    std::string _labelFormat = "+{0:ACR}";
    ToastAnimation* _animation = nullptr;
};

/// A text that rises and fades over a world point (also the damage toasts).
class TextToast : public Engine::Component {
public:
    TextToast() = default;
    TextToast(const TextToast& other) = default;

    Engine::Text* Label() const { return _label; }
    void SetText(const std::string& text);
    /// Localizes `binding` into the label (formatted with `additionalText` as {0} when that is not
    /// empty), showing `defaultText` meanwhile, or for good when the value is empty.
    void SetText(Localization::DynamicLocalizationBinding& binding, const std::string& defaultText,
                 const std::string& additionalText = {});
    /// Plays the rise and fade.
    void Show();
    /// Sets up what the first show would make (the label's text runs, the rise's handles), keeping
    /// the label's text; the pool prewarm calls it so that showing allocates nothing.
    void Prewarm();

    void SetParts(Engine::Text* label, ToastAnimation* animation);
    static const Engine::FieldList<TextToast>& Fields();

private:
    Engine::Text* _label = nullptr;
    ToastAnimation* _animation = nullptr;
};

} // namespace Tarnvale::Gameplay::Toasts
