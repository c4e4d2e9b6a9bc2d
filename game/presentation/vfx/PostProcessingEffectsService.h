#pragma once

#include "engine/rx/IDisposable.h"

namespace Tarnvale::Gameplay::Vfx {

class DamagePostProcessingEffect;

/// What the post-processing service plays.
struct PostProcessingEffectsServiceArgs {
    /// The scene's damage flash, or null for none.
    DamagePostProcessingEffect* DamageEffect = nullptr;
};

/// Full-screen effects of the level. The player's view calls PlayDamage on every loss of health.
class PostProcessingEffectsService final : public Engine::IDisposable {
public:
    explicit PostProcessingEffectsService(PostProcessingEffectsServiceArgs args) : _args(args) {}

    /// Plays the damage flash; nothing when none is set.
    void PlayDamage();
    void Dispose() override {}

private:
    PostProcessingEffectsServiceArgs _args;
};

} // namespace Tarnvale::Gameplay::Vfx
