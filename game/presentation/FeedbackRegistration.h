#pragma once

namespace Engine {
class AssetTypeRegistry;
class ComponentTypeRegistry;
} // namespace Engine

namespace Tarnvale::Gameplay {

/// Registers the feedback folders for content: audio/ ("SoundInstaller", "PlaySound",
/// "SoundOnEnable", "PlaySoundComponent"; assets "SoundId", "SoundsData"), vfx/ ("Vfx",
/// "VfxInstaller", "PostProcessingEffectsInstaller", "DamagePostProcessingEffect"; asset "VfxId")
/// and areas/ ("RadialAreaView", "LineAreaView", "CircleStrokeAreaView"), and names the effect
/// id as the key of the level's effect pools. A second call registers nothing again.
void RegisterFeedbackTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets);

} // namespace Tarnvale::Gameplay
