#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/IShouldSerialize.h"
#include "game/persistence/PersistentComponent.h"

// The expeditions' saved components with members of their own.
namespace Tarnvale::Persistence {

/// How often each expedition key was played, on the expedition's id; written only while it holds
/// an entry.
class ExpeditionPlayedCountPersistentComponent : public PersistentComponent, public IShouldSerialize {
public:
    std::map<int, int> PlayedCountByKeyIndex;

    bool ShouldSerialize() const override { return !PlayedCountByKeyIndex.empty(); }
    static const Engine::FieldList<ExpeditionPlayedCountPersistentComponent>& Fields();
};

/// Its presence is the saved fact: the player died in the current expedition.
class ExpeditionPlayerDiedPersistentComponent : public PersistentComponent {
public:
    static const Engine::FieldList<ExpeditionPlayerDiedPersistentComponent>& Fields();
};

/// Its presence marks an expedition entered but not yet begun: the expedition scene clears what
/// an earlier, interrupted run of it left before it chooses the new run's content.
class ExpeditionNewRunPersistentComponent : public PersistentComponent {
public:
    static const Engine::FieldList<ExpeditionNewRunPersistentComponent>& Fields();
};

/// The guided steps done in one expedition. A plain record despite its name (never registered).
struct ExpeditionTutorialStepPersistentComponent {
    bool PickupsCompleted = false;
    bool SurvivalsCompleted = false;
    bool CollectCompleted = false;

    static const Engine::FieldList<ExpeditionTutorialStepPersistentComponent>& Fields();
    friend bool operator==(const ExpeditionTutorialStepPersistentComponent&,
                           const ExpeditionTutorialStepPersistentComponent&) = default;
};

/// The guided steps by expedition index; null until set.
class ExpeditionsTutorialStepPersistentComponent : public PersistentComponent {
public:
    std::optional<std::map<int, ExpeditionTutorialStepPersistentComponent>> Expeditions;

    static const Engine::FieldList<ExpeditionsTutorialStepPersistentComponent>& Fields();
};

/// Kept so old files read; no feature uses it.
class ExpeditionAnalyticsPersistentComponent : public PersistentComponent {
public:
    std::optional<std::vector<int>> PlayedAmount;
    std::optional<std::vector<int>> CompletedAmount;

    static const Engine::FieldList<ExpeditionAnalyticsPersistentComponent>& Fields();
};

} // namespace Tarnvale::Persistence
