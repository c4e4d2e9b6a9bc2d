/*
 * Shows a speech bubble for a set time, with text that is either localized through a binding or
 * given ready to display. A localized Show keeps the object inactive until its text is assigned,
 * then activates it, starts the animation and rebuilds the layout. A plain-text Show does all of
 * this in one call. Both hand the caller's callback to the animation, which runs it at the end of
 * the bubble.
 */
#include "game/presentation/popups/SpeechScreen.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/popups/SpeechScreenAnimation.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<SpeechScreen>& SpeechScreen::Fields() {
    static const Engine::FieldList<SpeechScreen> fields = Engine::FieldList<SpeechScreen>("SpeechScreen")
                                                              .Base(ScreenBase::Fields())
                                                              .Field("_root", &SpeechScreen::_root)
                                                              .Field("_label", &SpeechScreen::_label)
                                                              .Field("_toastAnimation", &SpeechScreen::_toastAnimation);
    return fields;
}

void SpeechScreen::Show(float time, Localization::DynamicLocalizationBinding& binding, const std::string& fallback,
                        std::function<void()> callback) {
    // Checked before the object is touched, so a throw leaves the bubble as it was.
    if (!callback)
        throw Engine::ArgumentNullException("callback");
    GetGameObject()->SetActive(false);
    // The text may be assigned after this screen is gone, so the lambda holds a handle and looks
    // the screen up again. If the lookup gives null, nothing is shown and the caller's callback is
    // dropped.
    auto self = GetHandleAs<SpeechScreen>();
    SetText(binding, fallback, [self, time, callback = std::move(callback)]() mutable {
        SpeechScreen* screen = self.Get();
        if (!screen)
            return;
        screen->GetGameObject()->SetActive(true);
        screen->Play(time, std::move(callback));
        screen->LayoutRebuild();
    });
}

void SpeechScreen::Show(float time, const std::string& text, std::function<void()> callback) {
    if (!callback)
        throw Engine::ArgumentNullException("callback");
    GetGameObject()->SetActive(true);
    // Play switches the animation's show root on before SetText rebuilds the layout, the same
    // order as in the localized form.
    Play(time, std::move(callback));
    SetText(text);
}

void SpeechScreen::Play(float time, std::function<void()> callback) {
    if (_toastAnimation)
        _toastAnimation->Show(time, std::move(callback));
}

void SpeechScreen::SetText(Localization::DynamicLocalizationBinding& binding, const std::string& fallback,
                           std::function<void()> callback) {
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(binding, _label, fallback, {},
                                                                         std::move(callback));
}

void SpeechScreen::SetText(const std::string& text) {
    if (_label) {
        _label->SetText(text);
        // Plain text has no binding to bring the locale's font, so the font is set here.
        Localization::DynamicLocalizationBinding::ManualSetLocalizedFont(_label);
    }
    LayoutRebuild();
}

void SpeechScreen::LayoutRebuild() {
    // The label goes first because the panel takes its size from it; the other order would size
    // the panel to the previous text.
    if (_label)
        if (auto* labelRect = dynamic_cast<Engine::RectTransform*>(_label->GetTransform()))
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(labelRect);
    if (_root)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_root);
}

} // namespace Tarnvale::Gameplay::Ui
