/*
 * Forwards a damage event to the configured flash, which itself decides whether to restart or
 * ignore it.
 */
#include "game/presentation/vfx/PostProcessingEffectsService.h"

#include "game/presentation/vfx/DamagePostProcessingEffect.h"

namespace Tarnvale::Gameplay::Vfx {

void PostProcessingEffectsService::PlayDamage() {
    if (_args.DamageEffect)
        _args.DamageEffect->Play();
}

} // namespace Tarnvale::Gameplay::Vfx
