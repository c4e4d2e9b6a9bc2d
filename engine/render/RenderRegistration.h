#pragma once

namespace Engine {

class ComponentTypeRegistry;
class AssetTypeRegistry;

/// Registers the render components ("Camera", "CameraBrain", "VirtualCamera", "FollowOffsetBody",
/// "FramingBody", "LookAtAim", "MeshRenderer", "Light", "ParticleSystem", "LineRenderer",
/// "TrailRenderer", "PostProcessVolume", "SceneRenderSettings") and the "Material" asset type.
void RegisterRenderTypes(ComponentTypeRegistry& components, AssetTypeRegistry& assets);

} // namespace Engine
