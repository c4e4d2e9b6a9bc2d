/*
 * Declares the installer component that carries a scene reference to the damage effect into the
 * container's bindings.
 */
#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Gameplay::Vfx {

class DamagePostProcessingEffect;

/// The scene's PostProcessingEffectsService with its damage flash (`_damageEffect`, may be unset).
class PostProcessingEffectsInstaller : public Engine::ComponentInstaller {
public:
    PostProcessingEffectsInstaller() = default;
    PostProcessingEffectsInstaller(const PostProcessingEffectsInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    static const Engine::FieldList<PostProcessingEffectsInstaller>& Fields();

private:
    // Not owned. The defaulted copy constructor copies the pointer, so a copied installer starts
    // with the same effect.
    DamagePostProcessingEffect* _damageEffect = nullptr;
};

} // namespace Tarnvale::Gameplay::Vfx
