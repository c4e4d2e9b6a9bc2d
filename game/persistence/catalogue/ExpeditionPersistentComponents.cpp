/*
 * Describes the saved fields of the expedition components and of the step record nested in one of
 * them. Each Fields() builds its list on the first call and returns the same object afterwards, so
 * a caller may keep the reference. Two lists have no field, because their components carry their
 * meaning by being present. The step record's list describes the values inside the map that
 * ExpeditionsTutorialStepPersistentComponent holds.
 */
#include "game/persistence/catalogue/ExpeditionPersistentComponents.h"

#include "engine/reflect/FieldList.h"
#include "game/persistence/OptionalFieldCodec.h"

namespace Tarnvale::Persistence {

using Engine::FieldFlag;
using Engine::FieldList;
using Engine::SaveAs;

const FieldList<ExpeditionPlayedCountPersistentComponent>& ExpeditionPlayedCountPersistentComponent::Fields() {
    using C = ExpeditionPlayedCountPersistentComponent;
    static const FieldList<C> fields =
        FieldList<C>("ExpeditionPlayedCountPersistentComponent")
            .Field("PlayedCountByKeyIndex", &C::PlayedCountByKeyIndex, FieldFlag::Public);
    return fields;
}

const FieldList<ExpeditionPlayerDiedPersistentComponent>& ExpeditionPlayerDiedPersistentComponent::Fields() {
    using C = ExpeditionPlayerDiedPersistentComponent;
    // No Field call: the component has no members, so being there or not is its whole state.
    static const FieldList<C> fields = FieldList<C>("ExpeditionPlayerDiedPersistentComponent");
    return fields;
}

const FieldList<ExpeditionNewRunPersistentComponent>& ExpeditionNewRunPersistentComponent::Fields() {
    using C = ExpeditionNewRunPersistentComponent;
    static const FieldList<C> fields = FieldList<C>("ExpeditionNewRunPersistentComponent");
    return fields;
}

const FieldList<ExpeditionTutorialStepPersistentComponent>& ExpeditionTutorialStepPersistentComponent::Fields() {
    using C = ExpeditionTutorialStepPersistentComponent;
    // Three independent flags, not a counter, so CollectCompleted can be true while the other two
    // are still false.
    static const FieldList<C> fields = FieldList<C>("ExpeditionTutorialStepPersistentComponent")
                                           .Field("PickupsCompleted", &C::PickupsCompleted, FieldFlag::Public)
                                           .Field("SurvivalsCompleted", &C::SurvivalsCompleted, FieldFlag::Public)
                                           .Field("CollectCompleted", &C::CollectCompleted, FieldFlag::Public);
    return fields;
}

const FieldList<ExpeditionsTutorialStepPersistentComponent>& ExpeditionsTutorialStepPersistentComponent::Fields() {
    using C = ExpeditionsTutorialStepPersistentComponent;
    // The optional keeps a map that was never set apart from one that was set but is empty.
    static const FieldList<C> fields = FieldList<C>("ExpeditionsTutorialStepPersistentComponent")
                                           .Field("Expeditions", &C::Expeditions, FieldFlag::Public);
    return fields;
}

const FieldList<ExpeditionAnalyticsPersistentComponent>& ExpeditionAnalyticsPersistentComponent::Fields() {
    using C = ExpeditionAnalyticsPersistentComponent;
    static const FieldList<C> fields = FieldList<C>("ExpeditionAnalyticsPersistentComponent")
                                           .Field("PlayedAmount", &C::PlayedAmount, FieldFlag::Public)
                                           .Field("CompletedAmount", &C::CompletedAmount, FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Persistence
