/*
 * Describes the fields of the test components and supplies the registry, storage layout and ids
 * that the persistence tests share. Each Fields() function ties names to member pointers in a list
 * that is built on the first call and returned by reference from then on. TestRegistry() gathers
 * the component classes under their names, and a converter given this registry can look up the
 * classes named in a save. A new test component needs both its field list and a line in the
 * registry.
 */
#include "tests/game/persistence/TestComponents.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/persistence/ObservableValuePersistentComponent.h"
#include "game/persistence/PersistentComponentRegistry.inl"
#include "game/persistence/ReactiveValuePersistentComponentFields.h"

namespace Tarnvale::Persistence {

using Engine::FieldFlag;
using Engine::FieldList;
using Engine::SaveAs;

const FieldList<TutorialPersistentComponent>& Doubles::TutorialPersistentComponent::Fields() {
    // A function-local static is initialised once, even with several threads calling, so the
    // returned reference stays valid and refers to the same list on each call.
    static const FieldList<TutorialPersistentComponent> fields =
        FieldList<TutorialPersistentComponent>("TutorialPersistentComponent")
            .Field("Step", &TutorialPersistentComponent::Step, FieldFlag::Public)
            .Field("Progress", &TutorialPersistentComponent::Progress, FieldFlag::Public);
    return fields;
}

const FieldList<UnlockBuildingStatePersistentComponent>& Doubles::UnlockBuildingStatePersistentComponent::Fields() {
    static const FieldList<UnlockBuildingStatePersistentComponent> fields =
        FieldList<UnlockBuildingStatePersistentComponent>("UnlockBuildingStatePersistentComponent")
            .Field("State", &UnlockBuildingStatePersistentComponent::State, FieldFlag::Public);
    return fields;
}

// _health is listed with the key "V" instead of its member name. Renaming the member leaves saves
// alone, while changing the key would no longer match text written with "V".
const FieldList<HealthPersistentComponent>& Doubles::HealthPersistentComponent::Fields() {
    static const FieldList<HealthPersistentComponent> fields =
        FieldList<HealthPersistentComponent>("HealthPersistentComponent")
            .Field("_health", &HealthPersistentComponent::_health, SaveAs{"V"})
            .Field("ShieldPoints", &HealthPersistentComponent::ShieldPoints, FieldFlag::Public)
            .Field("MaxShield", &HealthPersistentComponent::MaxShield, FieldFlag::Public);
    return fields;
}

// Uses the same two shield names as the health component but has its own list, so a change to one
// class does not reach the other.
const FieldList<ArmourPersistentComponent>& Doubles::ArmourPersistentComponent::Fields() {
    static const FieldList<ArmourPersistentComponent> fields =
        FieldList<ArmourPersistentComponent>("ArmourPersistentComponent")
            .Field("ShieldPoints", &ArmourPersistentComponent::ShieldPoints, FieldFlag::Public)
            .Field("MaxShield", &ArmourPersistentComponent::MaxShield, FieldFlag::Public);
    return fields;
}

// A record with a field list but no entry in TestRegistry(), so it is meant as a value inside a
// component and not as a component in a save.
const FieldList<TestRecord>& TestRecord::Fields() {
    static const FieldList<TestRecord> fields = FieldList<TestRecord>("TestRecord")
                                                    .Field("Count", &TestRecord::Count, FieldFlag::Public)
                                                    .Field("Label", &TestRecord::Label, FieldFlag::Public);
    return fields;
}

const FieldList<AllFormsPersistentComponent>& AllFormsPersistentComponent::Fields() {
    using C = AllFormsPersistentComponent;
    // The last three entries differ on purpose in their flags: Cache is public but marked
    // NotSaved, _hidden has neither a flag nor a key, and _secret is not public but has the key
    // "S".
    static const FieldList<C> fields = FieldList<C>("AllFormsPersistentComponent")
                                           .Field("Flag", &C::Flag, FieldFlag::Public)
                                           .Field("Number", &C::Number, FieldFlag::Public)
                                           .Field("Big", &C::Big, FieldFlag::Public)
                                           .Field("Ratio", &C::Ratio, FieldFlag::Public)
                                           .Field("Precise", &C::Precise, FieldFlag::Public)
                                           .Field("Text", &C::Text, FieldFlag::Public)
                                           .Field("State", &C::State, FieldFlag::Public)
                                           .Field("Levels", &C::Levels, FieldFlag::Public)
                                           .Field("Weights", &C::Weights, FieldFlag::Public)
                                           .Field("Names", &C::Names, FieldFlag::Public)
                                           .Field("Timers", &C::Timers, FieldFlag::Public)
                                           .Field("Maybe", &C::Maybe, FieldFlag::Public)
                                           .Field("Records", &C::Records, FieldFlag::Public)
                                           .Field("Cache", &C::Cache, FieldFlag::Public | FieldFlag::NotSaved)
                                           .Field("_hidden", &C::_hidden)
                                           .Field("_secret", &C::_secret, SaveAs{"S"});
    return fields;
}

namespace Testing {

std::shared_ptr<const PersistentComponentRegistry> TestRegistry() {
    // The lambda runs once, on the first call, and later callers share the same registry.
    static const auto registry = [] {
        auto r = std::make_shared<PersistentComponentRegistry>();
        // The names are plain text that the compiler cannot check against the class, so a typing
        // error shows up only when a save is read or written.
        r->Register<ObservableValuePersistentComponent>("ObservableValuePersistentComponent");
        r->Register<TutorialPersistentComponent>("TutorialPersistentComponent");
        r->Register<UnlockBuildingStatePersistentComponent>("UnlockBuildingStatePersistentComponent");
        r->Register<HealthPersistentComponent>("HealthPersistentComponent");
        r->Register<ArmourPersistentComponent>("ArmourPersistentComponent");
        r->Register<AllFormsPersistentComponent>("AllFormsPersistentComponent");
        r->Register<CounterPersistentComponent>("CounterPersistentComponent");
        r->Register<SpecialCounterPersistentComponent>("SpecialCounterPersistentComponent");
        r->Register<RatioValuePersistentComponent>("RatioValuePersistentComponent");
        r->Register<LevelNamePersistentComponent>("LevelNamePersistentComponent");
        r->Register<ListValuePersistentComponent>("ListValuePersistentComponent");
        // Converting to a pointer to const ends the registration phase: callers share ownership
        // but cannot register further classes through it.
        return std::shared_ptr<const PersistentComponentRegistry>(r);
    }();
    return registry;
}

std::shared_ptr<PersistenceData> TestData(std::vector<PersistenceType> manual) {
    std::vector<PersistenceDataInfo> infos;
    for (PersistenceType type : kAllPersistenceTypes)
        infos.push_back({type, std::find(manual.begin(), manual.end(), type) == manual.end()});
    return std::make_shared<PersistenceData>("save", "json", PersistentComponentRegistry::kGameNamespace, infos);
}

std::string GuidText(int n) {
    // Pads n to 12 lower-case hex digits, so 8 ends in 000000000008 and 100 in 000000000064.
    // Different numbers give different ids. n must not be negative, since a minus sign would end
    // up inside the id.
    return fmt::format("0e4c7a52-19b3-4f6d-8a21-{:012x}", n);
}

} // namespace Testing
} // namespace Tarnvale::Persistence
