#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class RectTransform;
class Text;
} // namespace Engine

namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
}

namespace Tarnvale::Gameplay::Ui {

class SpeechScreenAnimation;

/// The speech bubble over a talking world object: a label on a panel sized to it, shown for a
/// time with a fade in and out. Dialogs, interactables and speech steps fill it after ShowScreen
/// and, in the callback, stop its presenter.
class SpeechScreen : public ScreenBase {
public:
    SpeechScreen() = default;
    SpeechScreen(const SpeechScreen& other) = default;

    std::string_view Name() const override { return ScreenName::Speech; }
    using ScreenBase::Show;

    /// Hides the bubble until the localized text of (binding, fallback) is in the label, then
    /// shows it for `time` seconds; `callback` (required) runs when it has faded out.
    void Show(float time, Localization::DynamicLocalizationBinding& binding, const std::string& fallback,
              std::function<void()> callback);
    /// Shows `text` at once for `time` seconds; `callback` (required) runs when it has faded out.
    void Show(float time, const std::string& text, std::function<void()> callback);
    /// Localizes (binding, fallback) into the label (the locale's font included); `callback` runs
    /// once the text is assigned.
    void SetText(Localization::DynamicLocalizationBinding& binding, const std::string& fallback,
                 std::function<void()> callback);
    /// Writes the label, gives it the selected locale's font and rebuilds the layout.
    void SetText(const std::string& text);
    /// Lays out the label's rectangle, then the bubble's, at once.
    void LayoutRebuild();

    Engine::Text* Label() const { return _label; }
    SpeechScreenAnimation* Animation() const { return _toastAnimation; }
    /// Authoring, for bubbles built by code.
    void SetParts(Engine::RectTransform* root, Engine::Text* label, SpeechScreenAnimation* animation) {
        _root = root;
        _label = label;
        _toastAnimation = animation;
    }

    static const Engine::FieldList<SpeechScreen>& Fields();

private:
    void Play(float time, std::function<void()> callback);

    Engine::RectTransform* _root = nullptr;
    Engine::Text* _label = nullptr;
    SpeechScreenAnimation* _toastAnimation = nullptr;
};

/// Runs a SpeechScreen; the world object fills it through Screen().
class SpeechScreenPresenter : public ScreenPresenterBase<SpeechScreen> {
public:
    explicit SpeechScreenPresenter(ScreenFactory& factory) : ScreenPresenterBase(factory) {}
};

} // namespace Tarnvale::Gameplay::Ui
