/*
 * Pins down how one DiContainer behaves and how containers chained by a parent pointer look things
 * up. The test services log their construction, Initialize and Dispose in a shared Journal, whose
 * lines prove laziness, sharing and order. Bindings are declared first; Resolve then builds a type
 * together with its Inject list, and Initialize and Dispose drive what is bound to IInitializable
 * and IDisposable. The last tests cover scope precedence and Replace, which swaps a binding for a
 * fake.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/di/DiContainer.h"
#include "tests/support/LogCapture.h"

namespace Engine {
namespace {

using testing::HasSubstr;

/// Shared log of what the test services did, in order.
struct Journal {
    std::vector<std::string> lines;
};

struct IClock {
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
struct ITracker {
    virtual ~ITracker() = default;
    virtual std::string Name() const = 0;
};

class FixedClock : public IClock {
public:
    int Now() const override { return 7; }
};

// Answers 99 where FixedClock answers 7, so one call to Now tells which of the two was bound.
class FakeClock : public IClock {
public:
    int Now() const override { return 99; }
};

/// A service with every contract the container drives, logging each call.
class Service : public IInitializable, public IDisposable, public ITracker {
public:
    using Inject = Engine::Inject<Journal>;
    using Interfaces = Engine::Interfaces<ITracker>;
    // Logs its creation so that tests can count instances. The default name applies when the
    // binding gives no extra argument, as WithArguments would.
    Service(std::shared_ptr<Journal> journal, std::string name = "service")
        : _journal(std::move(journal)), _name(std::move(name)) {
        _journal->lines.push_back("new " + _name);
    }
    void Initialize() override { _journal->lines.push_back("init " + _name); }
    void Dispose() override { _journal->lines.push_back("dispose " + _name); }
    std::string Name() const override { return _name; }

private:
    std::shared_ptr<Journal> _journal;
    std::string _name;
};

class Consumer : public IInitializable, public IDisposable {
public:
    using Inject = Engine::Inject<Journal, IClock, Service>;
    // Injected services come first, in the order of the Inject list, and extra arguments such as
    // the bonus follow them.
    Consumer(std::shared_ptr<Journal> journal, std::shared_ptr<IClock> clock, std::shared_ptr<Service> service,
             int bonus)
        : journal(std::move(journal)), clock(std::move(clock)), service(std::move(service)), bonus(bonus) {
        // The parameter of the same name has been moved from and is null by now, so the field must
        // be named through this.
        this->journal->lines.push_back("new consumer");
    }
    void Initialize() override { journal->lines.push_back("init consumer"); }
    void Dispose() override { journal->lines.push_back("dispose consumer"); }

    std::shared_ptr<Journal> journal;
    std::shared_ptr<IClock> clock;
    std::shared_ptr<Service> service;
    int bonus;
};

// Asks for a list and for an optional service, so several trackers are no error and a missing
// clock arrives as null instead of failing the resolve.
class Trackers {
public:
    using Inject = Engine::Inject<Engine::All<ITracker>, Engine::Optional<IClock>>;
    Trackers(std::vector<std::shared_ptr<ITracker>> all, std::shared_ptr<IClock> clock)
        : all(std::move(all)), clock(std::move(clock)) {}
    std::vector<std::shared_ptr<ITracker>> all;
    std::shared_ptr<IClock> clock;
};

struct ContainerFixture : testing::Test {
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    DiContainer container;
    // Service and Consumer both need a journal, and binding this instance lets the test read what
    // they write.
    ContainerFixture() { container.Bind<Journal>().FromInstance(journal); }
};

TEST_F(ContainerFixture, SinglesAreMadeOnFirstResolveAndOncePerContainer) {
    container.Bind<Service>();
    // Binding alone must not construct anything.
    EXPECT_TRUE(journal->lines.empty());
    auto a = container.Resolve<Service>();
    auto b = container.Resolve<Service>();
    EXPECT_EQ(a, b);
    // Two resolves, one construction.
    EXPECT_EQ(journal->lines, std::vector<std::string>{"new service"});
}

TEST_F(ContainerFixture, ContractsOfOneConcreteTypeShareItsInstance) {
    // Registers Service under its own type, under ITracker from its Interfaces list and under the
    // lifecycle contracts.
    container.BindInterfacesAndSelfTo<Service>();
    auto self = container.Resolve<Service>();
    auto asTracker = container.Resolve<ITracker>();
    auto asDisposable = container.Resolve<IDisposable>();
    // Each base class can have its own address inside the object, so the expected pointer is cast
    // to that base before comparing.
    EXPECT_EQ(asTracker.get(), static_cast<ITracker*>(self.get()));
    EXPECT_EQ(asDisposable.get(), static_cast<IDisposable*>(self.get()));
}

TEST_F(ContainerFixture, ConstructorInjectionWithExtraArguments) {
    container.Bind<IClock>().To<FixedClock>();
    container.Bind<Service>();
    container.Bind<Consumer>().WithArguments(5);
    auto consumer = container.Resolve<Consumer>();
    EXPECT_EQ(consumer->clock->Now(), 7);
    EXPECT_EQ(consumer->bonus, 5);
    // The service injected into the consumer is the container's single one, not a private copy.
    EXPECT_EQ(consumer->service, container.Resolve<Service>());
}

// A binding with arguments must not share the single of its concrete type; otherwise the tracker
// would answer "service" here, because that instance is made first.
TEST_F(ContainerFixture, WithArgumentsGivesTheBindingItsOwnInstance) {
    container.Bind<Service>();
    container.Bind<ITracker>().To<Service>().WithArguments(std::string("other"));
    EXPECT_EQ(container.Resolve<Service>()->Name(), "service");
    EXPECT_EQ(container.Resolve<ITracker>()->Name(), "other");
}

// The factory receives the container so that it can build through Instantiate. Its result is kept
// like any other single, so the second resolve leaves the count at 1.
TEST_F(ContainerFixture, FactoryBindingIsCalledOnceWithTheContainer) {
    int calls = 0;
    container.Bind<ITracker>().FromMethod([&](DiContainer& c) {
        ++calls;
        return c.Instantiate<Service>(std::string("made"));
    });
    EXPECT_EQ(container.Resolve<ITracker>()->Name(), "made");
    EXPECT_EQ(container.Resolve<ITracker>()->Name(), "made");
    EXPECT_EQ(calls, 1);
}

TEST_F(ContainerFixture, FactoryReturningNullFailsWithTheTypeNamed) {
    container.Bind<ITracker>().FromMethod([](DiContainer&) { return std::shared_ptr<Service>(); });
    try {
        container.Resolve<ITracker>();
        FAIL();
    } catch (const ResolveException& error) {
        // The error names the type the factory returns, Service, and not only the ITracker
        // contract it was bound to.
        EXPECT_THAT(error.what(), HasSubstr("Engine::(anonymous namespace)::Service"));
    }
}

// The names are bound as "b" then "a", so sorting by name would fail the test. The third binding
// is to Service alone and stays out of the list, although a Service is an ITracker.
TEST_F(ContainerFixture, ResolveAllKeepsBindingOrderAndSkipsOtherContracts) {
    container.Bind<ITracker>().FromMethod([](DiContainer& c) { return c.Instantiate<Service>(std::string("b")); });
    container.Bind<ITracker>().FromMethod([](DiContainer& c) { return c.Instantiate<Service>(std::string("a")); });
    container.Bind<Service>().WithArguments(std::string("self only"));
    std::vector<std::string> names;
    for (auto& tracker : container.ResolveAll<ITracker>())
        names.push_back(tracker->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a"}));
    // No binding at all gives an empty list, where Resolve would throw.
    EXPECT_TRUE(container.ResolveAll<IClock>().empty());
}

TEST_F(ContainerFixture, AllAndOptionalDependencies) {
    container.BindInterfacesTo<Service>();
    container.Bind<Trackers>();
    auto trackers = container.Resolve<Trackers>();
    ASSERT_EQ(trackers->all.size(), 1u);
    // No clock is bound, so both the optional dependency and TryResolve give null rather than an
    // exception.
    EXPECT_EQ(trackers->clock, nullptr);
    EXPECT_EQ(container.TryResolve<IClock>(), nullptr);
}

// With two clocks nothing says which one is meant, so Resolve throws instead of taking the first
// or the last; ResolveAll is the call for several bindings.
TEST_F(ContainerFixture, MoreThanOneBindingForASingleResolveIsAnError) {
    container.Bind<IClock>().To<FixedClock>();
    container.Bind<IClock>().To<FakeClock>();
    EXPECT_THROW(container.Resolve<IClock>(), ResolveException);
}

TEST_F(ContainerFixture, MissingBindingNamesTheTypeAndWhoNeededIt) {
    container.Bind<Service>();
    container.Bind<Consumer>().WithArguments(1);
    try {
        // Journal and Service can be resolved, so the clock is the one dependency that stops the
        // consumer.
        container.Resolve<Consumer>();
        FAIL() << "expected a ResolveException";
    } catch (const ResolveException& error) {
        EXPECT_THAT(error.what(), HasSubstr("No binding for 'Engine::(anonymous namespace)::IClock'"));
        EXPECT_THAT(error.what(), HasSubstr("needed by 'Engine::(anonymous namespace)::Consumer'"));
    }
    // Nothing half-made stays behind: binding the clock afterwards lets the same resolve succeed.
    container.Bind<IClock>().To<FixedClock>();
    // The bonus of 1 also shows that the failed attempt did not use up the binding's stored
    // argument.
    EXPECT_EQ(container.Resolve<Consumer>()->bonus, 1);
}

// Declared ahead because each struct names the other in its Inject list.
struct CycleA;
struct CycleB {
    using Inject = Engine::Inject<CycleA>;
    explicit CycleB(std::shared_ptr<CycleA>) {}
};
struct CycleA {
    using Inject = Engine::Inject<CycleB>;
    explicit CycleA(std::shared_ptr<CycleB>) {}
};

TEST_F(ContainerFixture, CyclesAreReportedWithTheirChain) {
    container.Bind<CycleA>();
    container.Bind<CycleB>();
    try {
        container.Resolve<CycleA>();
        FAIL();
    } catch (const ResolveException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Circular dependency"));
        // The chain starts at the type asked for and shows each step. The match stops after the
        // arrow that follows CycleB, where the chain returns to its start.
        EXPECT_THAT(error.what(), HasSubstr("CycleA -> Engine::(anonymous namespace)::CycleB -> "));
    }
}

// Initialize starts with Consumer, which is bound first, but building it needs Service, so "new
// service" precedes "new consumer". The init lines follow the binding order. Dispose runs against
// the order of creation: Consumer was made last and goes first, while the Service it uses is still
// alive.
TEST_F(ContainerFixture, InitializeInBindingOrderAndDisposeNewestFirst) {
    container.Bind<IClock>().To<FixedClock>();
    container.BindInterfacesTo<Consumer>().WithArguments(0);
    container.BindInterfacesAndSelfTo<Service>();
    container.Initialize();
    // A second Initialize, like the second Dispose below, must add no lines.
    container.Initialize();
    container.Dispose();
    container.Dispose();
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"new service", "new consumer", "init consumer",
                                                        "init service", "dispose consumer", "dispose service"}));
}

TEST_F(ContainerFixture, OnlyBindingsToTheContractsAreDriven) {
    // Bound to itself only: neither initialised nor disposed by the container.
    container.Bind<Service>();
    // Makes the instance exist, so the missing init and dispose lines cannot be put down to lazy
    // creation.
    container.Resolve<Service>();
    container.Initialize();
    container.Dispose();
    EXPECT_EQ(journal->lines, std::vector<std::string>{"new service"});
}

TEST_F(ContainerFixture, NonLazyIsMadeByInitialize) {
    container.Bind<Service>().NonLazy();
    // NonLazy and WithArguments can be chained in this order too. The argument gives this binding
    // its own Service, hence two "new" lines.
    container.Bind<ITracker>().To<Service>().NonLazy().WithArguments(std::string("eager"));
    container.Bind<IClock>().To<FixedClock>();
    EXPECT_TRUE(journal->lines.empty());
    container.Initialize();
    // There are no init lines, because neither binding is to IInitializable.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"new service", "new eager"}));
}

TEST_F(ContainerFixture, AFailingDisposeIsLoggedAndTheOthersStillRun) {
    struct Failing : IDisposable {
        void Dispose() override { throw InvalidOperationException("cannot stop"); }
    };
    container.BindInterfacesTo<Service>();
    // An instance made outside the container is disposed as well once it is bound to the contract.
    container.Bind<IDisposable>().FromInstance(std::make_shared<Failing>());
    // Makes the service, so that there is a second object to dispose beside the failing one.
    container.Resolve<ITracker>();
    Tarnvale::Testing::LogCapture log;
    container.Dispose();
    // The exception has to be caught for each object separately, or one failure could leave the
    // remaining services running.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot stop"));
    EXPECT_EQ(journal->lines.back(), "dispose service");
}

// Instantiate takes services from the container and the bonus from the call, gives a new object
// each time and leaves no binding behind.
TEST_F(ContainerFixture, InstantiateInjectsWithoutBinding) {
    container.Bind<IClock>().To<FixedClock>();
    container.Bind<Service>();
    auto a = container.Instantiate<Consumer>(3);
    auto b = container.Instantiate<Consumer>(4);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->bonus, 4);
    EXPECT_FALSE(container.HasBinding(typeid(Consumer)));
}

// Nothing was resolved before Dispose, so the exception comes from the container's state and not
// from a lost instance.
TEST_F(ContainerFixture, ResolvingFromADisposedContainerThrows) {
    container.Bind<Service>();
    container.Dispose();
    EXPECT_THROW(container.Resolve<Service>(), ObjectDisposedException);
}

// One row of the precedence table: the scopes that bind a Value, and the number the innermost
// container should find.
struct ScopeRow {
    std::string name;
    bool boundInProject, boundInScene, boundInObject;
    int expected; // 0: not found
};

class ScopeResolution : public testing::TestWithParam<ScopeRow> {};

struct Value {
    int v;
};

// Project binds 1, scene 2 and object 3, and the lookup starts at the object. In the row
// "then_scene" the object scope is empty, so the search moves up one step and finds 2 before it
// could reach 1.
TEST_P(ScopeResolution, TheNearestScopeWins) {
    const auto& row = GetParam();
    // Declared outermost first, so that each child is destroyed before the parent it points to.
    DiContainer project;
    DiContainer scene(&project);
    DiContainer object(&scene);
    if (row.boundInProject)
        project.Bind<Value>().FromInstance(std::make_shared<Value>(Value{1}));
    if (row.boundInScene)
        scene.Bind<Value>().FromInstance(std::make_shared<Value>(Value{2}));
    if (row.boundInObject)
        object.Bind<Value>().FromInstance(std::make_shared<Value>(Value{3}));
    auto found = object.TryResolve<Value>();
    EXPECT_EQ(found ? found->v : 0, row.expected);
}

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ScopeResolution,
                         testing::Values(ScopeRow{"object_first", true, true, true, 3},
                                         ScopeRow{"then_scene", true, true, false, 2},
                                         ScopeRow{"then_project", true, false, false, 1},
                                         ScopeRow{"nowhere", false, false, false, 0}),
                         [](const auto& info) { return info.param.name; });

// The consumer is bound in the project and is therefore built there, where the scene's clock
// cannot be seen. If it could, a run-wide single would hold on to a service from a shorter-lived
// scope.
TEST(ScopeResolution, ParentSinglesDoNotSeeChildBindings) {
    DiContainer project;
    DiContainer scene(&project);
    project.Bind<Journal>();
    project.Bind<Service>();
    scene.Bind<IClock>().To<FixedClock>();
    project.Bind<Consumer>().WithArguments(0);
    EXPECT_THROW(scene.Resolve<Consumer>(), ResolveException);
}

TEST(ScopeResolution, ResolveAllWalksUpAfterTheLocalBindings) {
    DiContainer project;
    DiContainer scene(&project);
    auto journal = std::make_shared<Journal>();
    project.Bind<ITracker>().FromInstance(std::make_shared<Service>(journal, "run-wide"));
    scene.Bind<ITracker>().FromInstance(std::make_shared<Service>(journal, "level"));
    std::vector<std::string> names;
    for (auto& t : scene.ResolveAll<ITracker>())
        names.push_back(t->Name());
    // The scene's own binding comes first although the project's was made earlier: nearness counts
    // before time.
    EXPECT_EQ(names, (std::vector<std::string>{"level", "run-wide"}));
}

/// An installer as a game scope has one, and a test that swaps one of its bindings for a fake.
struct ClockInstaller {
    void InstallBindings(DiContainer& container) {
        container.Bind<IClock>().To<FixedClock>();
        container.Bind<Journal>();
    }
};

TEST(Replace, AFakeTwinReplacesTheInstallersBinding) {
    DiContainer container;
    // Called before the installer has bound a clock, so the replacement must be remembered and
    // applied to the binding that follows; without it Now would give 7.
    container.Replace<IClock>().With<FakeClock>();
    ClockInstaller{}.InstallBindings(container);
    EXPECT_EQ(container.Resolve<IClock>()->Now(), 99);
}

TEST(Replace, AnInstanceCanReplaceAnExistingBinding) {
    DiContainer container;
    ClockInstaller{}.InstallBindings(container);
    auto fake = std::make_shared<FakeClock>();
    // The opposite order: the binding exists already and is replaced in place, so the resolve
    // finds one clock and not two.
    container.Replace<IClock>().WithInstance(fake);
    EXPECT_EQ(container.Resolve<IClock>(), fake);
}

} // namespace
} // namespace Engine
