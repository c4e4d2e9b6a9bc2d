/*
 * Ties saved names to the members of the dialog and guided-progression components. Each list is
 * made on the first Fields() call, and later calls return the same one.
 */
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"

#include "engine/reflect/FieldList.h"
#include "game/persistence/OptionalFieldCodec.h"

namespace Tarnvale::Persistence {

using Engine::FieldFlag;
using Engine::FieldList;
using Engine::SaveAs;

const FieldList<DialogPersistentComponent>& DialogPersistentComponent::Fields() {
    using C = DialogPersistentComponent;
    static const FieldList<C> fields = FieldList<C>("DialogPersistentComponent")
                                           .Field("FirstInteraction", &C::FirstInteraction, FieldFlag::Public)
                                           .Field("IsCompleted", &C::IsCompleted, FieldFlag::Public)
                                           .Field("IsDeactive", &C::IsDeactive, FieldFlag::Public);
    return fields;
}

const FieldList<TutorialPersistentComponent>& TutorialPersistentComponent::Fields() {
    using C = TutorialPersistentComponent;
    // The two members are private, so their pointers can be named here because Fields() belongs to
    // the class. SaveAs keeps the leading underscore out of the saved name. A member pointer
    // reaches the value directly, without the setters and the save request they raise.
    static const FieldList<C> fields = FieldList<C>("TutorialPersistentComponent")
                                           .Field("_step", &C::_step, SaveAs{"Step"})
                                           .Field("_progress", &C::_progress, SaveAs{"Progress"});
    return fields;
}

const FieldList<TutorialAnalyticsPersistentComponent>& TutorialAnalyticsPersistentComponent::Fields() {
    using C = TutorialAnalyticsPersistentComponent;
    static const FieldList<C> fields =
        FieldList<C>("TutorialAnalyticsPersistentComponent").Field("MissionId", &C::MissionId, FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Persistence
