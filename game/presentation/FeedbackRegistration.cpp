/*
 * Makes the sound, effect and area types known to the engine, so that content can refer to them by
 * string name. Components and assets go to separate registries, both passed in by the caller, and
 * the effect pools get their key type in the same run. Each entry uses the once-only form, so the
 * function can be called again with the same registries.
 */
#include "game/presentation/FeedbackRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/core/pools/KeyedTemplatePoolsFields.h"
#include "game/presentation/areas/CircleStrokeAreaView.h"
#include "game/presentation/areas/LineAreaView.h"
#include "game/presentation/areas/RadialAreaView.h"
#include "game/presentation/audio/PlaySound.h"
#include "game/presentation/audio/PlaySoundComponent.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/audio/SoundInstaller.h"
#include "game/presentation/audio/SoundOnEnable.h"
#include "game/presentation/audio/SoundsData.h"
#include "game/presentation/vfx/DamagePostProcessingEffect.h"
#include "game/presentation/vfx/PostProcessingEffectsInstaller.h"
#include "game/presentation/vfx/Vfx.h"
#include "game/presentation/vfx/VfxId.h"
#include "game/presentation/vfx/VfxInstaller.h"
#include "game/presentation/vfx/VfxPool.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay {

void RegisterFeedbackTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    components.RegisterOnce<Audio::SoundInstaller>("SoundInstaller");
    components.RegisterOnce<Audio::PlaySound>("PlaySound");
    components.RegisterOnce<Audio::SoundOnEnable>("SoundOnEnable");
    components.RegisterOnce<Audio::PlaySoundComponent>("PlaySoundComponent");
    assets.RegisterOnce<Audio::SoundIdAsset>("SoundId");
    // The name comes from the type's own constant, so other users of kAssetTypeName stay in step
    // with the registry.
    assets.RegisterOnce<Audio::SoundsData>(Audio::SoundsData::kAssetTypeName);

    components.RegisterOnce<Vfx::Vfx>("Vfx");
    components.RegisterOnce<Vfx::VfxInstaller>("VfxInstaller");
    components.RegisterOnce<Vfx::VfxPool>("VfxPool");
    components.RegisterOnce<Vfx::PostProcessingEffectsInstaller>("PostProcessingEffectsInstaller");
    components.RegisterOnce<Vfx::DamagePostProcessingEffect>("DamagePostProcessingEffect");
    assets.RegisterOnce<Vfx::VfxIdAsset>("VfxId");
    // This goes to the pools service as a whole and not to the registries passed in. It ties the
    // Vfx slot to VfxId, the same id type PlayerView uses for its step effect.
    World::GameplayPoolsService::SetKeyType<Vfx::VfxId>(World::KeyedPoolSlot::Vfx);

    components.RegisterOnce<Areas::RadialAreaView>("RadialAreaView");
    components.RegisterOnce<Areas::LineAreaView>("LineAreaView");
    components.RegisterOnce<Areas::CircleStrokeAreaView>("CircleStrokeAreaView");
}

} // namespace Tarnvale::Gameplay
