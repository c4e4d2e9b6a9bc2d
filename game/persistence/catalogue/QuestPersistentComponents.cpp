/*
 * Describes the saved fields of the quest components: progress of a single quest, daily and weekly
 * totals, period start times, and analytics values. The code holds no quest rules; it only pairs a
 * saved name with a member. Each list is a function-local static, so it is built on the first call
 * and lives on for later callers.
 */
#include "game/persistence/catalogue/QuestPersistentComponents.h"

#include "engine/reflect/FieldList.h"
#include "game/persistence/OptionalFieldCodec.h"

namespace Tarnvale::Persistence {

using Engine::FieldFlag;
using Engine::FieldList;
using Engine::SaveAs;

const FieldList<QuestProgressPersistentComponent>& QuestProgressPersistentComponent::Fields() {
    using C = QuestProgressPersistentComponent;
    // Completion is a flag of its own and is not worked out from Progress, so code that changes
    // one has to decide about the other.
    static const FieldList<C> fields = FieldList<C>("QuestProgressPersistentComponent")
                                           .Field("IsComplete", &C::IsComplete, FieldFlag::Public)
                                           .Field("Progress", &C::Progress, FieldFlag::Public);
    return fields;
}

const FieldList<QuestsAllProgressPersistentComponent>& QuestsAllProgressPersistentComponent::Fields() {
    using C = QuestsAllProgressPersistentComponent;
    // Daily and weekly state share one component but no values. Starting the daily side afresh
    // means handling DailyProgress and DailyQuestsLooted together and leaving the two weekly
    // members alone.
    static const FieldList<C> fields = FieldList<C>("QuestsAllProgressPersistentComponent")
                                           .Field("DailyProgress", &C::DailyProgress, FieldFlag::Public)
                                           .Field("WeeklyProgress", &C::WeeklyProgress, FieldFlag::Public)
                                           .Field("DailyQuestsLooted", &C::DailyQuestsLooted, FieldFlag::Public)
                                           .Field("WeeklyQuestsLooted", &C::WeeklyQuestsLooted, FieldFlag::Public);
    return fields;
}

const FieldList<QuestsTimePersistentComponent>& QuestsTimePersistentComponent::Fields() {
    using C = QuestsTimePersistentComponent;
    // Narrowing either member to a 32-bit int would lose times above 2147483647 seconds.
    static const FieldList<C> fields = FieldList<C>("QuestsTimePersistentComponent")
                                           .Field("DailyStartTime", &C::DailyStartTime, FieldFlag::Public)
                                           .Field("WeeklyStartTime", &C::WeeklyStartTime, FieldFlag::Public);
    return fields;
}

const FieldList<QuestAnalyticsPersistentComponent>& QuestAnalyticsPersistentComponent::Fields() {
    using C = QuestAnalyticsPersistentComponent;
    // DailyStartTime and WeeklyStartTime have the same names as the members of
    // QuestsTimePersistentComponent but are separate values; changing one pair does not change the
    // other.
    static const FieldList<C> fields = FieldList<C>("QuestAnalyticsPersistentComponent")
                                           .Field("DailyStartTime", &C::DailyStartTime, FieldFlag::Public)
                                           .Field("WeeklyStartTime", &C::WeeklyStartTime, FieldFlag::Public)
                                           .Field("DailyCompletedAmount", &C::DailyCompletedAmount, FieldFlag::Public)
                                           .Field("WeeklyCompletedAmount", &C::WeeklyCompletedAmount, FieldFlag::Public)
                                           .Field("CurrentDay", &C::CurrentDay, FieldFlag::Public)
                                           .Field("CurrentWeek", &C::CurrentWeek, FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Persistence
