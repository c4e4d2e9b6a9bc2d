/*
 * Binds the type names used by content to their audio classes; the clip asset takes its name from
 * the class's own constant, so the two cannot drift apart.
 */
#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"

namespace Engine {

void RegisterAudioTypes(ComponentTypeRegistry& components, AssetTypeRegistry& assets) {
    components.Register<AudioSource>("AudioSource");
    components.Register<AudioListener>("AudioListener");
    assets.Register<AudioClipData>(AudioClipData::kAssetTypeName);
}

} // namespace Engine
