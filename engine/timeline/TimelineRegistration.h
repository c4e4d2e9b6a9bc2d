#pragma once

namespace Engine {

class ComponentTypeRegistry;

/// Registers "PlayableDirector" for content.
void RegisterTimelineTypes(ComponentTypeRegistry& components);

} // namespace Engine
