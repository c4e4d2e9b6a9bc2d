#pragma once

namespace Engine {

class AssetTypeRegistry;
class ComponentTypeRegistry;

/// Registers the animation types for content: the components "Animator", "SplineContainer",
/// "SplineAnimate" and the data asset "AnimatorController" (AnimatorControllerAsset.h). Call once
/// per pair of registries at start-up; a second call throws ArgumentException.
void RegisterAnimTypes(ComponentTypeRegistry& components, AssetTypeRegistry& assets);

} // namespace Engine
