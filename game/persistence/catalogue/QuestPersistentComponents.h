#pragma once

#include <cstdint>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistentComponent.h"

// The quests' saved components.
namespace Tarnvale::Persistence {

/// One quest's progress, on the quest's id.
class QuestProgressPersistentComponent : public PersistentComponent {
public:
    bool IsComplete = false;
    int Progress = 0;

    static const Engine::FieldList<QuestProgressPersistentComponent>& Fields();
};

/// The daily and weekly progress and the quests already looted.
class QuestsAllProgressPersistentComponent : public PersistentComponent {
public:
    int DailyProgress = 0;
    int WeeklyProgress = 0;
    std::vector<int> DailyQuestsLooted;
    std::vector<int> WeeklyQuestsLooted;

    static const Engine::FieldList<QuestsAllProgressPersistentComponent>& Fields();
};

/// When the current daily and weekly quest periods started, in UTC seconds: 64-bit, so they pass
/// 2038; files written with 32-bit values read as they are.
class QuestsTimePersistentComponent : public PersistentComponent {
public:
    std::int64_t DailyStartTime = 0;
    std::int64_t WeeklyStartTime = 0;

    static const Engine::FieldList<QuestsTimePersistentComponent>& Fields();
};

/// Kept so old files read; no feature uses it.
class QuestAnalyticsPersistentComponent : public PersistentComponent {
public:
    std::int64_t DailyStartTime = 0;
    std::int64_t WeeklyStartTime = 0;
    int DailyCompletedAmount = 0;
    int WeeklyCompletedAmount = 0;
    int CurrentDay = 0;
    int CurrentWeek = 0;

    static const Engine::FieldList<QuestAnalyticsPersistentComponent>& Fields();
};

} // namespace Tarnvale::Persistence
