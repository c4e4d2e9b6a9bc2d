/*
 * Binds the post-processing service for the container and hands it the authored damage effect. The
 * service is reachable under its own type and as IDisposable.
 */
#include "game/presentation/vfx/PostProcessingEffectsInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/presentation/vfx/DamagePostProcessingEffect.h"
#include "game/presentation/vfx/PostProcessingEffectsService.h"

namespace Tarnvale::Gameplay::Vfx {

const Engine::FieldList<PostProcessingEffectsInstaller>& PostProcessingEffectsInstaller::Fields() {
    static const Engine::FieldList<PostProcessingEffectsInstaller> fields =
        Engine::FieldList<PostProcessingEffectsInstaller>("PostProcessingEffectsInstaller")
            .Field("_damageEffect", &PostProcessingEffectsInstaller::_damageEffect);
    return fields;
}

void PostProcessingEffectsInstaller::InstallBindings(Engine::DiContainer& container) {
    PostProcessingEffectsServiceArgs args;
    // Passed on even when null; PlayDamage checks for that, so a scene without a flash still gets
    // a working service.
    args.DamageEffect = _damageEffect;
    // The arguments are given explicitly because the effect comes from this component's field.
    container.Bind<PostProcessingEffectsService, Engine::IDisposable>().To<PostProcessingEffectsService>().WithArguments(args);
}

} // namespace Tarnvale::Gameplay::Vfx
