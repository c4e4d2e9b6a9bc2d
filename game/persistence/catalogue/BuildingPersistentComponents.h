#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/persistence/PersistentComponent.h"
#include "game/persistence/catalogue/BuildingStates.h"

// The buildings' saved components with members of their own, on each building's own id.
namespace Tarnvale::Persistence {

/// The start time of a work or trade that has not started; the flows create their records with
/// it, so a saved record without the member does not count from 1970 and end at once.
inline constexpr double kNotStartedTime = -1.0;

/// A collector building's state and work time, held in reactive properties the views watch (the
/// properties are not saved; their values are, as "State" and "CurrentWorkTime").
class CollectorBuildingPersistentComponent : public PersistentComponent {
public:
    double StartTime = kNotStartedTime;

    CollectorBuildingState State() const { return _state.Value(); }
    void SetState(CollectorBuildingState value) { _state.SetValue(value); }
    float CurrentWorkTime() const { return _currentWorkTime.Value(); }
    void SetCurrentWorkTime(float value) { _currentWorkTime.SetValue(value); }
    const Engine::IReadOnlyReactiveProperty<CollectorBuildingState>& StateProperty() const { return _state; }
    const Engine::IReadOnlyReactiveProperty<float>& CurrentWorkTimeProperty() const { return _currentWorkTime; }

    static const Engine::FieldList<CollectorBuildingPersistentComponent>& Fields();

private:
    Engine::ReactiveProperty<CollectorBuildingState> _state{CollectorBuildingState::Work};
    Engine::ReactiveProperty<float> _currentWorkTime{0.0f};
};

/// One trade of a trade building. Its state lives in a reactive property for the views;
/// `TimeLeft` is run-time only (-1 until a timer sets it) and never saved.
struct TradePersistent {
    std::string Name;
    double StartTime = kNotStartedTime;
    bool OneTimeComplete = false;
    bool TutorialUnlocked = false;
    Engine::ReactiveProperty<double> TimeLeft{-1.0};

    TradeBuildingState State() const { return _state.Value(); }
    void SetState(TradeBuildingState value) { _state.SetValue(value); }
    const Engine::IReadOnlyReactiveProperty<TradeBuildingState>& StateProperty() const { return _state; }

    static const Engine::FieldList<TradePersistent>& Fields();

private:
    Engine::ReactiveProperty<TradeBuildingState> _state{TradeBuildingState::Idle};
};

/// A trade building's trades; null until set.
class TradePersistentComponent : public PersistentComponent {
public:
    std::optional<std::vector<TradePersistent>> TradePersistentList;

    static const Engine::FieldList<TradePersistentComponent>& Fields();
};

/// What was already brought to an unlockable building, one amount per price row.
class UnlockBuildingConsumablesPersistentComponent : public PersistentComponent {
public:
    std::vector<int> Amounts;

    static const Engine::FieldList<UnlockBuildingConsumablesPersistentComponent>& Fields();
};

} // namespace Tarnvale::Persistence
