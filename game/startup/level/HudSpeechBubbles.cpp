/*
 * Shows a speech bubble over a point and has the screen's own callback stop the presenter that
 * runs it.
 */
#include "game/startup/level/HudSpeechBubbles.h"

#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/popups/SpeechScreen.h"

namespace Tarnvale::Startup {

void HudSpeechBubbles::ShowSpeech(Engine::Transform& anchor, Localization::DynamicLocalizationBinding& localizedText,
                                  const std::string& text, float time) {
    using Gameplay::Ui::SpeechScreen;
    using Gameplay::Ui::SpeechScreenPresenter;
    std::shared_ptr<SpeechScreenPresenter> presenter = _hud->ScreenPopups().ShowScreen<SpeechScreenPresenter, SpeechScreen>(
        &anchor, Gameplay::Ui::ScreenOpenType::Interactable, kPopupMultiplier);
    // Either the presenter or its screen may be missing; the speech is then skipped.
    SpeechScreen* screen = presenter ? presenter->Screen() : nullptr;
    if (!screen)
        return;
    // A weak reference, so the callback stored with the screen does not keep the presenter alive.
    std::weak_ptr<SpeechScreenPresenter> weak = presenter;
    screen->Show(time, localizedText, text, [weak] {
        if (auto shown = weak.lock())
            shown->Stop();
    });
}

} // namespace Tarnvale::Startup
