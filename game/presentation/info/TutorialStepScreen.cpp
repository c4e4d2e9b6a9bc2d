/*
 * Shows one tutorial step as localized text with an optional picture, and blocks player input from
 * OnRun to OnStop. The presenter keeps its own description and sprite name, takes the input block
 * first and then passes both to the screen's Run. OnStop releases the block by disposing the bag
 * that holds it. The screen adds no run state of its own, only its parts and labels.
 */
#include "game/presentation/info/TutorialStepScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Info {

const Engine::FieldList<TutorialStepScreen>& TutorialStepScreen::Fields() {
    using S = TutorialStepScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("TutorialStepScreen")
                                                   .Base(Ui::ScreenBase::Fields())
                                                   .Field("_root", &S::_root)
                                                   .Field("_description", &S::_description)
                                                   .Field("_image", &S::_image)
                                                   .Field("_secondCloseButton", &S::_secondCloseButton)
                                                   .Field("_titleField", &S::_titleField)
                                                   .Field("_gotItField", &S::_gotItField);
    return fields;
}

void TutorialStepScreen::SetParts(const Parts& parts) {
    _root = parts.Root;
    _description = parts.Description;
    _image = parts.Image;
    _secondCloseButton = parts.SecondClose;
}

// Either button closes the screen: the merged stream emits for a click on the base close button or
// on the second one.
Engine::Observable<Engine::Unit> TutorialStepScreen::OnCloseButtonClickAsObservable() {
    return Ui::ScreenBase::OnCloseButtonClickAsObservable().Merge(Ui::ClickStreams::Of(_secondCloseButton));
}

void TutorialStepScreen::Run(TutorialStepDescription& description, const std::optional<std::string>& sprite) {
    _titleField.SetLocalizedText();
    _gotItField.SetLocalizedText();
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(description.Binding, _description,
                                                                        description.Fallback);
    if (_image) {
        // Without a sprite the picture's object is switched off and its sprite name is emptied, so
        // no earlier picture stays behind.
        _image->GetGameObject()->SetActive(sprite.has_value());
        _image->SetSpriteName(sprite.value_or(std::string()));
    }
    // Comes last because the new text and the picture's visibility can both change the size of the
    // layout.
    if (_root)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_root);
}

TutorialStepScreenPresenter::TutorialStepScreenPresenter(Ui::ScreenFactory& factory, Ui::IPlayerInputBlocker* input,
                                                         TutorialStepDescription descriptionData,
                                                         std::optional<std::string> sprite)
    : Ui::ScreenPresenterBase<TutorialStepScreen>(factory), _input(input), _descriptionData(std::move(descriptionData)),
      _sprite(std::move(sprite)) {}

void TutorialStepScreenPresenter::OnRun(Engine::CancellationToken) {
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // A null blocker is allowed: the step then runs without blocking input.
    if (_input)
        _disposable->Add(_input->BlockInput());
    Screen()->Run(_descriptionData, _sprite);
}

void TutorialStepScreenPresenter::OnStop() {
    // The move empties the member first, so a second stop finds no bag and does nothing.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

} // namespace Tarnvale::Gameplay::Info
