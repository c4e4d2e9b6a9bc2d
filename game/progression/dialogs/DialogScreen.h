#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Tarnvale::DialogRequests {

/// One speaker's place on the dialog screen: its root, its picture and its name.
struct DialogAvatar {
    Engine::GameObject* Container = nullptr;
    Engine::Image* Icon = nullptr;
    Engine::Text* Text = nullptr;
    static const Engine::FieldList<DialogAvatar>& Fields();
};

/// The full-screen "dialog": one avatar per speaker, the line's text, the hints shown while a
/// line is put on screen and once it is there, the next button of the last line and a tap area
/// over the whole screen. `DialogSystem` plays the lines on it.
class DialogScreen : public Gameplay::Ui::ScreenBase {
public:
    DialogScreen() = default;
    DialogScreen(const DialogScreen& other) = default;

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::Dialog; }

    /// Gives the line's text the locale's font (not awaited) and localizes the done label.
    void Init();

    const std::vector<DialogAvatar>& DialogAvatars() const { return _dialogAvatars; }
    Engine::GameObject* SkipObject() const { return _skipObject; }
    Engine::GameObject* NextObject() const { return _nextObject; }
    Engine::Text* Text() const { return _text; }
    Engine::Button* NextButton() const { return _nextButton; }
    Engine::Button* SkipAreaButton() const { return _skipAreaButton; }
    /// Authoring, for screens built by code.
    void SetParts(std::vector<DialogAvatar> avatars, Engine::GameObject* skipObject, Engine::GameObject* nextObject,
                  Engine::Text* text, Engine::Button* nextButton, Engine::Button* skipAreaButton) {
        _dialogAvatars = std::move(avatars);
        _skipObject = skipObject;
        _nextObject = nextObject;
        _text = text;
        _nextButton = nextButton;
        _skipAreaButton = skipAreaButton;
    }

    static const Engine::FieldList<DialogScreen>& Fields();

private:
    std::vector<DialogAvatar> _dialogAvatars;
    Engine::GameObject* _skipObject = nullptr;
    Engine::GameObject* _nextObject = nullptr;
    Engine::Text* _text = nullptr;
    Engine::Button* _nextButton = nullptr;
    Engine::Button* _skipAreaButton = nullptr;
    Localization::DynamicLocalizedField _doneText;
};

} // namespace Tarnvale::DialogRequests
