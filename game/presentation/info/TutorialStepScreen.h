#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Tarnvale::Gameplay::Info {

/// A translatable text and the fallback shown while it has no value.
struct TutorialStepDescription {
    Localization::DynamicLocalizationBinding Binding;
    std::string Fallback;
};

/// A guided-progression hint: a text and, when the step has one, a picture.
class TutorialStepScreen : public Ui::ScreenBase {
public:
    TutorialStepScreen() = default;
    TutorialStepScreen(const TutorialStepScreen& other) = default;

    std::string_view Name() const override { return Ui::ScreenName::TutorialStep; }
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;
    /// Fills the labels and the description, shows the picture only with a sprite, rebuilds the layout.
    void Run(TutorialStepDescription& description, const std::optional<std::string>& sprite);

    Engine::Text* Description() const { return _description; }
    Engine::Image* Picture() const { return _image; }
    struct Parts {
        Engine::RectTransform* Root = nullptr;
        Engine::Text* Description = nullptr;
        Engine::Image* Image = nullptr;
        Engine::Button* SecondClose = nullptr;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<TutorialStepScreen>& Fields();

private:
    Engine::RectTransform* _root = nullptr;
    Engine::Text* _description = nullptr;
    Engine::Image* _image = nullptr;
    Engine::Button* _secondCloseButton = nullptr;
    Localization::DynamicLocalizedField _titleField;
    Localization::DynamicLocalizedField _gotItField;
};

/// Runs the tutorial step screen with one step's text and picture, holding an input block.
class TutorialStepScreenPresenter final : public Ui::ScreenPresenterBase<TutorialStepScreen> {
public:
    TutorialStepScreenPresenter(Ui::ScreenFactory& factory, Ui::IPlayerInputBlocker* input,
                                TutorialStepDescription descriptionData, std::optional<std::string> sprite);

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    Ui::IPlayerInputBlocker* _input;
    TutorialStepDescription _descriptionData;
    std::optional<std::string> _sprite;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Info
