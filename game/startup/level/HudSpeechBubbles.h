#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "game/player/gates/ISpeechGateScreens.h"

namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}

namespace Tarnvale::Startup {

/// The speech bubbles of the speech gates: a SpeechScreen over the point through the HUD's world
/// popups, stopped when its animation ends. Level object scope.
class HudSpeechBubbles final : public Gameplay::Player::ISpeechBubbles {
public:
    static constexpr float kPopupMultiplier = 1.0f;

    using Inject = Engine::Inject<Gameplay::Hud::GameplayScreenPresenter>;
    explicit HudSpeechBubbles(std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> hud) : _hud(std::move(hud)) {}

    void ShowSpeech(Engine::Transform& anchor, Localization::DynamicLocalizationBinding& localizedText, const std::string& text,
                    float time) override;

private:
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> _hud;
};

} // namespace Tarnvale::Startup
