/*
 * Ties type-name strings to the render classes in two registries: components that sit on objects,
 * and data assets that content shares between them. Each Register call is instantiated with its
 * concrete class, which is why the headers of all those classes are included here.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraStage.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VideoPlayer.h"
#include "engine/render/VirtualCamera.h"

namespace Engine {

// Adds to registries the caller owns and keeps no state itself. A type left out here has no name
// in the registry.
void RegisterRenderTypes(ComponentTypeRegistry& components, AssetTypeRegistry& assets) {
    components.Register<Camera>("Camera");
    components.Register<CameraBrain>("CameraBrain");
    components.Register<VirtualCamera>("VirtualCamera");
    components.Register<FollowOffsetBody>("FollowOffsetBody");
    components.Register<FramingBody>("FramingBody");
    components.Register<LookAtAim>("LookAtAim");
    components.Register<MeshRenderer>("MeshRenderer");
    components.Register<Light>("Light");
    components.Register<ParticleSystem>("ParticleSystem");
    components.Register<LineRenderer>("LineRenderer");
    components.Register<TrailRenderer>("TrailRenderer");
    components.Register<PostProcessVolume>("PostProcessVolume");
    components.Register<VideoPlayer>("VideoPlayer");
    // The component is registered rather than RenderSettings, which has only static functions and
    // cannot sit on an object.
    components.Register<SceneRenderSettings>("SceneRenderSettings");
    assets.Register<Material>("Material");
    // SpriteLibrary and SpriteAddresses ask the content for "Texture" and "SpriteAtlas" by these
    // exact strings, so a rename must change them too.
    assets.Register<Texture>("Texture");
    assets.Register<SpriteAtlas>("SpriteAtlas");
    assets.Register<VideoClip>("VideoClip");
}

} // namespace Engine
