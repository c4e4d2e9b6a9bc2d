/*
 * Checks how component changes become save requests on the owning object, and how components are
 * found, removed and registered by class. A request goes from SetValue or ForceSave on a component
 * to the object observing it, and from there to the callback given to SetOnBindingChanged, whose
 * bool is true for a forced save. ObservedObject records those bools in order, so a test can
 * compare both their number and their kind. The last test needs no object and looks at registry
 * names and lookups alone.
 */
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/persistence/TestComponents.h"
#include "game/persistence/PersistentComponentRegistry.inl"
#include "game/persistence/PersistentObject.h"

namespace Tarnvale::Persistence {
namespace {

// An object whose save requests are recorded instead of reaching a storage.
struct ObservedObject {
    std::shared_ptr<PersistentObject> object = std::make_shared<PersistentObject>(
        PersistenceId::CreateWithGuidString(Testing::GuidText(1), PersistenceType::WorldObject));
    std::vector<bool> requests;
    // The callback captures this, so an ObservedObject has to stay where it was built; a copy
    // would share the object while its requests still went to the first one's vector.
    ObservedObject() {
        object->SetOnBindingChanged([this](bool force) { requests.push_back(force); });
    }
};

TEST(ReactiveValueComponent, OnlyARealChangeRaisesARequestAndMovesTheProperty) {
    ObservedObject o;
    auto counter = o.object->Add<CounterPersistentComponent>();
    // A counter starts at 0, so 3 is a real change and raises the first request; the second
    // SetValue(3) below must add none.
    counter->SetValue(3);
    const auto& property = counter->ValueProperty();
    std::vector<int> seen;
    // Subscribing delivers the current value at once, which is why seen begins with 3 before the
    // change to 4.
    auto subscription = property.Subscribe([&](const int& v) { seen.push_back(v); });
    counter->SetValue(3);
    EXPECT_EQ(o.requests, (std::vector<bool>{false}));
    counter->SetValue(4);
    EXPECT_EQ(o.requests, (std::vector<bool>{false, false}));
    EXPECT_EQ(property.Value(), 4);
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
    counter->ForceSave();
    EXPECT_EQ(o.requests.back(), true);
    subscription->Dispose();
}

TEST(ReactiveValueComponent, NanEqualsNanForFloats) {
    ObservedObject o;
    auto ratio = o.object->Add<RatioValuePersistentComponent>();
    ratio->SetValue(std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal to itself in a plain comparison, which would take this repeat for a change
    // and request another save.
    ratio->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(o.requests.size(), 1u);
}

TEST(ReactiveValueComponent, ShouldSerializeFollowsNullness) {
    LevelNamePersistentComponent name;
    EXPECT_FALSE(name.ShouldSerialize());
    name.SetValue(std::string());
    EXPECT_TRUE(name.ShouldSerialize()) << "an empty text is not null";
    CounterPersistentComponent counter;
    EXPECT_TRUE(counter.ShouldSerialize()) << "0 is saved";
}

TEST(ReactiveValueComponent, ChangesWithoutAnObjectStayInMemory) {
    CounterPersistentComponent counter;
    counter.SetValue(2);
    counter.ForceSave();
    EXPECT_EQ(counter.Value(), 2);
}

TEST(PersistentObjectComponents, LookUpsTakeTheFirstMatchIncludingSubclasses) {
    ObservedObject o;
    // The order of the two Add calls matters: the subclass comes first, so lookups for the base
    // class meet it before the plain counter.
    auto special = o.object->Add<SpecialCounterPersistentComponent>();
    auto plain = o.object->Add<CounterPersistentComponent>();
    EXPECT_EQ(o.object->GetOrAdd<CounterPersistentComponent>(), special);
    EXPECT_EQ(o.object->First<CounterPersistentComponent>(), special);
    EXPECT_TRUE(o.object->Has<SpecialCounterPersistentComponent>());
    EXPECT_FALSE(o.object->Has<TutorialPersistentComponent>());
    EXPECT_THROW(o.object->First<TutorialPersistentComponent>(), Engine::InvalidOperationException);
    EXPECT_TRUE(o.object->Any<CounterPersistentComponent>([](const auto& c) { return c.Value() == 0; }));
    EXPECT_FALSE(o.object->Any<TutorialPersistentComponent>([](const auto&) { return true; }));
    EXPECT_TRUE(o.requests.empty()) << "adding components raises no request";

    o.object->RemoveAllOf<CounterPersistentComponent>();
    EXPECT_TRUE(o.object->Bindings().empty()) << "the subclass went too";
    special->SetValue(1); // still bound to the object that observed it first
    EXPECT_EQ(o.requests.size(), 1u);
    (void)plain;
}

TEST(PersistentObjectComponents, AComponentStaysWithTheFirstObjectThatObservedIt) {
    ObservedObject first;
    ObservedObject second;
    auto counter = first.object->Add<CounterPersistentComponent>();
    // The shared component is put into the list by hand, since Add would create a new one. The
    // claim by the second object must then have no effect.
    second.object->Bindings().push_back({std::string(), counter});
    second.object->SetBindingObserver(*counter);
    counter->SetValue(5);
    EXPECT_EQ(first.requests.size(), 1u);
    EXPECT_TRUE(second.requests.empty());
}

TEST(PersistentObjectComponents, AGoneObjectSwallowsItsComponentsRequests) {
    std::shared_ptr<CounterPersistentComponent> counter;
    int requests = 0;
    {
        auto object = std::make_shared<PersistentObject>();
        object->SetOnBindingChanged([&](bool) { ++requests; });
        // Only the component outlives this block. If it kept its object alive, the callback would
        // still run and requests would become 1.
        counter = object->Add<CounterPersistentComponent>();
    }
    counter->SetValue(9);
    EXPECT_EQ(requests, 0);
}

TEST(ComponentRegistry, RejectsBadAndDuplicateNames) {
    PersistentComponentRegistry registry;
    EXPECT_THROW(registry.Register<TutorialPersistentComponent>("Tutorial"), Engine::ArgumentException);
    registry.Register<TutorialPersistentComponent>("TutorialPersistentComponent");
    EXPECT_THROW(registry.Register<TutorialPersistentComponent>("TutorialPersistentComponent"), Engine::ArgumentException);
    // One class takes one name: once registered, it is refused under the same name and under a
    // different one.
    EXPECT_THROW(registry.Register<TutorialPersistentComponent>("OtherTutorialPersistentComponent"),
                 Engine::ArgumentException);
    EXPECT_EQ(Testing::TestRegistry()->FindByFullName("Tarnvale.Persistence.TutorialPersistentComponent")->className,
              "TutorialPersistentComponent");
    EXPECT_EQ(Testing::TestRegistry()->FindByFullName("Tarnvale.Persistence.Stray"), nullptr);
    // StrayPersistentComponent is not in the test registry, and both kinds of lookup answer that
    // with a null pointer instead of an exception.
    EXPECT_EQ(Testing::TestRegistry()->FindByType(typeid(StrayPersistentComponent)), nullptr);
}

} // namespace
} // namespace Tarnvale::Persistence
