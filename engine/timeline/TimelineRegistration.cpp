#include "engine/timeline/TimelineRegistration.h"

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "engine/timeline/PlayableDirector.h"

namespace Engine {

void RegisterTimelineTypes(ComponentTypeRegistry& components) { components.Register<PlayableDirector>("PlayableDirector"); }

} // namespace Engine
