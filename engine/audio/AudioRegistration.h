#pragma once

namespace Engine {

class ComponentTypeRegistry;

/// Registers "AudioSource" for content.
void RegisterAudioTypes(ComponentTypeRegistry& components);

} // namespace Engine
