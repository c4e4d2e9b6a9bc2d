#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "game/interaction/visuals/IResourcePopups.h"

namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}

namespace Tarnvale::Startup {

/// The resource popups of the level's world objects: each runs a ResourcePopupScreen over its
/// point through the HUD's world popups. Level object scope.
class HudResourcePopups final : public Gameplay::Interaction::IResourcePopups {
public:
    using Inject = Engine::Inject<Gameplay::Hud::GameplayScreenPresenter>;
    explicit HudResourcePopups(std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> hud);

    std::shared_ptr<Gameplay::Interaction::IResourcePopupScreenPresenter> ShowResourcePopup(
        Engine::Transform& popupPoint, Gameplay::Ui::ScreenOpenType openType, float heightMultiplier) override;

private:
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> _hud;
};

} // namespace Tarnvale::Startup
