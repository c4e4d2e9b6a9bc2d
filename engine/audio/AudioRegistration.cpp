#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"

namespace Engine {

void RegisterAudioTypes(ComponentTypeRegistry& components) { components.Register<AudioSource>("AudioSource"); }

} // namespace Engine
