#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistentComponent.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/ReactiveValuePersistentComponent.h"

// Saved components for the tests, in the game's component namespace like the real catalogue.
namespace Tarnvale::Persistence {

// Stand-ins named like catalogue classes, with the members these tests need (a plain Step that
// raises no request). They live in their own namespace so they never meet the real catalogue;
// the test registry maps the catalogue's names to them.
namespace Doubles {

class TutorialPersistentComponent : public PersistentComponent {
public:
    int Step = 0;
    int Progress = 0;
    static const Engine::FieldList<TutorialPersistentComponent>& Fields();
};

class UnlockBuildingStatePersistentComponent : public PersistentComponent {
public:
    int State = 0;
    static const Engine::FieldList<UnlockBuildingStatePersistentComponent>& Fields();
};

/// The one class the shield rule applies to.
class HealthPersistentComponent : public PersistentComponent {
public:
    float ShieldPoints = 0;
    float MaxShield = 0;
    float Health() const { return _health; }
    void SetHealth(float value) { SetField(_health, value); }
    static const Engine::FieldList<HealthPersistentComponent>& Fields();

private:
    float _health = 100;
};

/// Shield members under the same names, in a class the shield rule must leave alone.
class ArmourPersistentComponent : public PersistentComponent {
public:
    float ShieldPoints = 0;
    float MaxShield = 0;
    static const Engine::FieldList<ArmourPersistentComponent>& Fields();
};

} // namespace Doubles

using Doubles::ArmourPersistentComponent;
using Doubles::HealthPersistentComponent;
using Doubles::TutorialPersistentComponent;
using Doubles::UnlockBuildingStatePersistentComponent;

enum class TestState : std::int32_t { Locked = 0, Progress = 1, Unlocked = 2 };

struct TestRecord {
    int Count = 0;
    std::string Label;
    static const Engine::FieldList<TestRecord>& Fields();
    friend bool operator==(const TestRecord&, const TestRecord&) = default;
};

/// Every member form the save files know.
class AllFormsPersistentComponent : public PersistentComponent {
public:
    bool Flag = false;
    int Number = 0;
    std::int64_t Big = 0;
    float Ratio = 0;
    double Precise = 0;
    std::string Text;
    TestState State = TestState::Locked;
    std::vector<int> Levels;
    std::vector<float> Weights;
    std::map<int, std::string> Names;
    std::map<std::string, double> Timers;
    std::optional<std::string> Maybe;
    std::vector<TestRecord> Records;
    int Cache = 7;      // public, but marked not saved
    int Hidden() const { return _hidden; }
    void SetHidden(int value) { _hidden = value; }
    int Secret() const { return _secret; }
    void SetSecret(int value) { _secret = value; }
    static const Engine::FieldList<AllFormsPersistentComponent>& Fields();

private:
    int _hidden = 0;  // not public, no save name: never saved
    int _secret = 0;  // saved as "S"
};

class CounterPersistentComponent : public ReactiveValuePersistentComponent<int> {};
class SpecialCounterPersistentComponent : public CounterPersistentComponent {};
class RatioValuePersistentComponent : public ReactiveValuePersistentComponent<float> {};
class LevelNamePersistentComponent : public ReactiveValuePersistentComponent<std::optional<std::string>> {};
class ListValuePersistentComponent : public ReactiveValuePersistentComponent<std::optional<std::vector<int>>> {};

/// Not registered anywhere: writing it is an error, reading its name finds nothing.
class StrayPersistentComponent : public PersistentComponent {};

namespace Testing {

/// Every test component above (but the stray one) and ObservableValuePersistentComponent; not
/// the catalogue, whose names the doubles take.
std::shared_ptr<const PersistentComponentRegistry> TestRegistry();

/// The storage layout of the tests: base name "save", extension "json", the game's namespace;
/// every type auto-save except those in `manual`.
std::shared_ptr<PersistenceData> TestData(std::vector<PersistenceType> manual = {PersistenceType::Test,
                                                                                 PersistenceType::SharedTest});

/// A GUID text for test objects: the n-th of a fixed series.
std::string GuidText(int n);

} // namespace Testing
} // namespace Tarnvale::Persistence
