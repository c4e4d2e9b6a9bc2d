#pragma once

namespace Engine {

class AssetTypeRegistry;
class ComponentTypeRegistry;

/// Registers "PlayableDirector" and the "TimelineAsset" data asset for content.
void RegisterTimelineTypes(ComponentTypeRegistry& components, AssetTypeRegistry& assets);

} // namespace Engine
