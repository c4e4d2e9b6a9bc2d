#pragma once

namespace Engine {

class AssetTypeRegistry;
class ComponentTypeRegistry;

/// Registers the "AudioSource" component and the "AudioClipData" asset type for content.
void RegisterAudioTypes(ComponentTypeRegistry& components, AssetTypeRegistry& assets);

} // namespace Engine
