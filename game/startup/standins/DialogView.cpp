/*
 * Binds an NPC dialog's saved record and finishes the dialog as soon as it is run.
 */
#include "game/startup/standins/DialogView.h"

#include "engine/reflect/FieldList.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Standins {

const Engine::FieldList<DialogView>& DialogView::Fields() {
    static const Engine::FieldList<DialogView> fields = Engine::FieldList<DialogView>("DialogView");
    return fields;
}

void DialogView::Init(World::WorldObjectFlow& flow) {
    // Cleared first so that a second Init with a flow without an id does not keep the earlier
    // record; DialogPersistence then returns null.
    _record = nullptr;
    if (const World::WorldObjectId* id = flow.TryGetId())
        _record = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DialogPersistentComponent>(
            *flow.Resolve<Persistence::LevelPersistenceService>(), *id);
}

// The callback runs inside this call, before it returns. An empty one is skipped, as calling it
// would throw.
void DialogView::RunDialog(std::function<void()> onComplete) {
    if (onComplete)
        onComplete();
}

} // namespace Tarnvale::Standins
