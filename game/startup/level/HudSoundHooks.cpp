/*
 * Walks the HUD's object tree once and hands the level's sound service to the two kinds of sound
 * hook found there.
 */
#include "game/startup/level/HudSoundHooks.h"

#include "engine/scene/GameObject.h"
#include "game/presentation/audio/PlaySound.h"
#include "game/presentation/audio/SoundOnEnable.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/hud/GameplayScreen.h"

namespace Tarnvale::Startup {

void HudSoundHooks::Initialize() {
    // A missing service is an accepted case, and the hooks are then left untouched.
    if (!_screen || !_soundService)
        return;
    Engine::GameObject* hud = _screen->GetGameObject();
    // Hooks added to the tree after this pass are not reached.
    for (auto* hook : hud->GetComponentsInChildren<Gameplay::Audio::PlaySound>(true))
        hook->Construct(_soundService);
    for (auto* hook : hud->GetComponentsInChildren<Gameplay::Audio::SoundOnEnable>(true))
        hook->Construct(_soundService);
}

} // namespace Tarnvale::Startup
