/*
 * Shows and hides the loading screen by switching its game object on and off, with the label and
 * the spinner kept in step. Show and Hide record their state in _shown, and Start reads it to
 * decide whether the first frame may hide the screen.
 */
#include "game/startup/project/LoadingScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/presentation/widgets/LoadingSpinnerView.h"

namespace Tarnvale::Startup {

const Engine::FieldList<LoadingScreen>& LoadingScreen::Fields() {
    static const Engine::FieldList<LoadingScreen> fields =
        Engine::FieldList<LoadingScreen>("LoadingScreen")
            .Field("_spinner", &LoadingScreen::_spinner)
            .Field("_loadingText", &LoadingScreen::_loadingText);
    return fields;
}

void LoadingScreen::Start() {
    GetGameObject()->Manager().DontDestroyOnLoad(GetGameObject());
    // A Show that came before the first frame wins.
    if (!_shown)
        Hide();
}

void LoadingScreen::Show() {
    // Set before SetActive, so a Start that runs once the object is active finds true and leaves
    // the screen up.
    _shown = true;
    // The language may have changed since the last load.
    _loadingText.SetLocalizedText();
    if (_spinner)
        _spinner->SetTweening(true);
    GetGameObject()->SetActive(true);
}

void LoadingScreen::Hide() {
    _shown = false;
    GetGameObject()->SetActive(false);
    if (_spinner)
        _spinner->SetTweening(false);
}

} // namespace Tarnvale::Startup
