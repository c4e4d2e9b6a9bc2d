#pragma once

#include <memory>

#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"

namespace Tarnvale::Gameplay::Audio {
class SoundService;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreen;
}

namespace Tarnvale::Startup {

/// Gives the level's SoundService to the sound hooks of the HUD (PlaySound, SoundOnEnable): the HUD
/// view is made in the scene scope, above the level's, so its tree is built without the service.
/// Runs once when the level object scope is initialised; a level without sounds leaves them silent.
class HudSoundHooks final : public Engine::IInitializable {
public:
    using Inject = Engine::Inject<Gameplay::Hud::GameplayScreen, Engine::Optional<Gameplay::Audio::SoundService>>;
    HudSoundHooks(std::shared_ptr<Gameplay::Hud::GameplayScreen> screen,
                  std::shared_ptr<Gameplay::Audio::SoundService> soundService)
        : _screen(std::move(screen)), _soundService(std::move(soundService)) {}

    void Initialize() override;

private:
    std::shared_ptr<Gameplay::Hud::GameplayScreen> _screen;
    std::shared_ptr<Gameplay::Audio::SoundService> _soundService;
};

} // namespace Tarnvale::Startup
