/*
 * Makes the director component and the timeline asset known to the content registries under fixed
 * type names, which must match the names used in content.
 */
#include "engine/timeline/TimelineRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"

namespace Engine {

void RegisterTimelineTypes(ComponentTypeRegistry& components, AssetTypeRegistry& assets) {
    components.Register<PlayableDirector>("PlayableDirector");
    assets.Register<TimelineAsset>("TimelineAsset");
}

} // namespace Engine
