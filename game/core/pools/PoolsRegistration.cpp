/*
 * Enters the pool components in a component type registry, each under a string equal to its class
 * name. The three general behaviours come first, then the concrete pools from level/. Every type
 * goes through RegisterOnce, and no pool is created here.
 */
#include "game/core/pools/PoolsRegistration.h"

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/core/pools/InjectingSceneObjectPoolBehaviour.h"
#include "game/core/pools/InjectingTypedTemplatePoolsStorageBehaviour.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/core/pools/level/ArrowsPool.h"
#include "game/core/pools/level/ConsumableFlyToastsPool.h"
#include "game/core/pools/level/ConsumableToastsPool.h"
#include "game/core/pools/level/DamageToastsPool.h"
#include "game/core/pools/level/ItemFlyersPool.h"
#include "game/core/pools/level/OneTimeResourcePickupPool.h"
#include "game/core/pools/level/PickupPopupsPool.h"
#include "game/core/pools/level/PointingArrowsPool.h"
#include "game/core/pools/level/ScreensPool.h"
#include "game/core/pools/level/SpeechToastsPool.h"
#include "game/core/pools/level/TextToastsPool.h"
#include "game/core/pools/level/UiArrowsPool.h"

namespace Tarnvale::Pools {

void RegisterPoolTypes(Engine::ComponentTypeRegistry& components) {
    // For this type and the next two, the string is also the name their Fields() gives the field
    // list.
    components.RegisterOnce<SceneObjectPoolBehaviour>("SceneObjectPoolBehaviour");
    components.RegisterOnce<InjectingSceneObjectPoolBehaviour>("InjectingSceneObjectPoolBehaviour");
    // Unlike the two above, which pool one template each, this one holds a pool for each of
    // several templates and finds it by component type.
    components.RegisterOnce<InjectingTypedTemplatePoolsStorageBehaviour>("InjectingTypedTemplatePoolsStorageBehaviour");
    // From here on the types are concrete level pools. A class template such as
    // KeyedTemplatePoolsStorageBehaviour cannot be registered as it stands, since the template
    // argument must be a complete type; a new pool therefore needs its own include and its own
    // line here.
    components.RegisterOnce<ArrowsPool>("ArrowsPool");
    components.RegisterOnce<UiArrowsPool>("UiArrowsPool");
    components.RegisterOnce<PointingArrowsPool>("PointingArrowsPool");
    components.RegisterOnce<ConsumableToastsPool>("ConsumableToastsPool");
    components.RegisterOnce<ConsumableFlyToastsPool>("ConsumableFlyToastsPool");
    components.RegisterOnce<TextToastsPool>("TextToastsPool");
    components.RegisterOnce<DamageToastsPool>("DamageToastsPool");
    components.RegisterOnce<SpeechToastsPool>("SpeechToastsPool");
    components.RegisterOnce<ItemFlyersPool>("ItemFlyersPool");
    components.RegisterOnce<PickupPopupsPool>("PickupPopupsPool");
    components.RegisterOnce<OneTimeResourcePickupPool>("OneTimeResourcePickupPool");
    components.RegisterOnce<ScreensPool>("ScreensPool");
}

} // namespace Tarnvale::Pools
