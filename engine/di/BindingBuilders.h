#pragma once

// Included by DiContainer.h after the container's class: the fluent steps of a binding and the
// dependency kinds of Inject<...>. Included first, it brings the container itself.

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"

namespace Engine {

namespace DiDetail {

template <typename D>
struct Dependency {
    static std::shared_ptr<D> Get(DiContainer& container) { return container.template Resolve<D>(); }
};
template <typename I>
struct Dependency<All<I>> {
    static std::vector<std::shared_ptr<I>> Get(DiContainer& container) { return container.template ResolveAll<I>(); }
};
template <typename D>
struct Dependency<Optional<D>> {
    static std::shared_ptr<D> Get(DiContainer& container) { return container.template TryResolve<D>(); }
};

/// True when `T` can be built from its Inject list alone (no extra arguments).
template <typename T, typename List>
struct BuildableFrom : std::false_type {};
template <typename T, typename... Deps>
struct BuildableFrom<T, Inject<Deps...>>
    : std::bool_constant<std::is_constructible_v<T, decltype(Dependency<Deps>::Get(std::declval<DiContainer&>()))...>> {};
template <typename T>
struct BuildableFrom<T, void> {
    static constexpr bool value = [] {
        if constexpr (HasInject<T>)
            return BuildableFrom<T, typename T::Inject>::value;
        else
            return std::is_default_constructible_v<T>;
    }();
};

template <typename F>
using FactoryResult = typename std::invoke_result_t<F&, DiContainer&>::element_type;

} // namespace DiDetail

/// The target of a binding, once chosen: extra constructor arguments and eager creation.
template <typename Impl>
class ConcreteBuilder {
public:
    ConcreteBuilder(DiContainer& container, std::size_t provider, std::vector<DiContainer::SlotRef> slots)
        : _container(container), _provider(provider), _slots(std::move(slots)) {}

    /// Builds `Impl` with its injected dependencies followed by copies of `args`.
    template <typename... Args>
    ConcreteBuilder& WithArguments(Args... args) {
        DiContainer::Maker make = [args...](DiContainer& c) {
            return std::static_pointer_cast<void>(c.template Build<Impl>(args...));
        };
        auto& provider = _container._providers[_provider];
        if (provider.shared) {
            // A binding with its own arguments gets its own instance, not the shared one.
            const bool nonLazy = provider.nonLazy;
            _provider = _container.AddProvider(typeid(Impl), std::move(make), false);
            _container._providers[_provider].nonLazy = nonLazy;
            _container.Retarget(_slots, _provider);
        } else {
            provider.make = std::move(make);
        }
        return *this;
    }

    /// Makes the instance in Initialize rather than on first resolve.
    ConcreteBuilder& NonLazy() {
        _container._providers[_provider].nonLazy = true;
        return *this;
    }

private:
    friend class DiContainer;

    DiContainer& _container;
    std::size_t _provider;
    std::vector<DiContainer::SlotRef> _slots;
};

/// The first step of `Bind<Contracts...>()`: choose the target. With no target chosen, a single
/// concrete contract binds to itself when the builder goes away.
template <typename... Contracts>
class ContractBuilder {
public:
    explicit ContractBuilder(DiContainer& container) : _container(container) {}
    ContractBuilder(const ContractBuilder&) = delete;
    ContractBuilder& operator=(const ContractBuilder&) = delete;

    ~ContractBuilder() {
        if (_targeted)
            return;
        using First = std::tuple_element_t<0, std::tuple<Contracts...>>;
        if constexpr (sizeof...(Contracts) == 1 && std::is_class_v<First> && !std::is_abstract_v<First>) {
            (void)To<First>();
        } else {
            auto name = (TypeName<Contracts>() + ...);
            auto provider = _container.AddProvider(typeid(void), [name](DiContainer&) -> std::shared_ptr<void> {
                throw ResolveException("'" + name + "' is bound without a target.");
            }, false);
            (_container.AddSlotUntyped(typeid(Contracts), DiContainer::Slot{provider, nullptr}), ...);
        }
    }

    /// Binds to `Impl`, built by constructor injection; one `Impl` per container for all plain
    /// `To<Impl>()` bindings.
    template <typename Impl>
    ConcreteBuilder<Impl> To() {
        static_assert(!std::is_abstract_v<Impl>, "To<Impl>() needs a concrete class");
        return Target<Impl>(_container.template SharedProvider<Impl>());
    }

    /// Binds to an existing instance (the container disposes it if it is bound to IDisposable).
    template <typename Impl>
    ConcreteBuilder<Impl> FromInstance(std::shared_ptr<Impl> instance) {
        if (!instance)
            throw ArgumentNullException("FromInstance got a null instance for '" + (TypeName<Contracts>() + ...) + "'.");
        auto provider = _container.AddInstanceProvider(typeid(Impl), std::static_pointer_cast<void>(std::move(instance)));
        return Target<Impl>(provider);
    }

    /// Binds to a scene component (or another object owned elsewhere) without owning it: its
    /// object must outlive this container's use of it.
    template <typename Impl>
    ConcreteBuilder<Impl> FromComponent(Impl* component) {
        if (!component)
            throw ArgumentNullException("FromComponent got a null component for '" + (TypeName<Contracts>() + ...) + "'.");
        return FromInstance(std::shared_ptr<Impl>(std::shared_ptr<Impl>(), component));
    }

    /// Binds to what `factory(container)` returns (a std::shared_ptr), called on first resolve.
    template <typename Factory, typename Impl = DiDetail::FactoryResult<Factory>>
    ConcreteBuilder<Impl> FromMethod(Factory factory) {
        auto provider = _container.AddProvider(typeid(Impl), [factory](DiContainer& c) mutable {
            auto made = factory(c);
            if (!made)
                throw ResolveException("The factory of '" + TypeName<Impl>() + "' returned null.");
            return std::static_pointer_cast<void>(std::move(made));
        }, false);
        return Target<Impl>(provider);
    }

    /// `Bind<Self>().WithArguments(...)`: the contract is its own target.
    template <typename... Args>
    ConcreteBuilder<std::tuple_element_t<0, std::tuple<Contracts...>>> WithArguments(Args... args) {
        static_assert(sizeof...(Contracts) == 1, "WithArguments without To<Impl>() needs one contract");
        auto builder = To<std::tuple_element_t<0, std::tuple<Contracts...>>>();
        builder.WithArguments(std::move(args)...);
        return builder;
    }
    ConcreteBuilder<std::tuple_element_t<0, std::tuple<Contracts...>>> NonLazy() {
        static_assert(sizeof...(Contracts) == 1, "NonLazy without To<Impl>() needs one contract");
        auto builder = To<std::tuple_element_t<0, std::tuple<Contracts...>>>();
        builder.NonLazy();
        return builder;
    }

private:
    template <typename Impl>
    ConcreteBuilder<Impl> Target(std::size_t provider) {
        _targeted = true;
        std::vector<DiContainer::SlotRef> slots;
        (slots.push_back(_container.template AddSlot<Contracts, Impl>(provider)), ...);
        return ConcreteBuilder<Impl>(_container, provider, std::move(slots));
    }

    DiContainer& _container;
    bool _targeted = false;
};

/// `Replace<Contract>()`: what the contract resolves to instead of its installer's binding.
template <typename Contract>
class ReplaceBuilder {
public:
    explicit ReplaceBuilder(DiContainer& container) : _container(container) {}

    /// The replacement is a `Fake` built by injection in this container.
    template <typename Fake>
    void With() {
        auto provider = _container.AddProvider(typeid(Fake), [](DiContainer& c) {
            return std::static_pointer_cast<void>(c.template Build<Fake>());
        }, false);
        Apply<Fake>(provider);
    }
    /// The replacement is `instance`.
    template <typename Fake>
    void WithInstance(std::shared_ptr<Fake> instance) {
        if (!instance)
            throw ArgumentNullException("Replace got a null instance for '" + TypeName<Contract>() + "'.");
        auto provider = _container.AddInstanceProvider(typeid(Fake), std::static_pointer_cast<void>(std::move(instance)));
        Apply<Fake>(provider);
    }

private:
    template <typename Fake>
    void Apply(std::size_t provider) {
        static_assert(std::is_base_of_v<Contract, Fake> || std::is_same_v<Contract, Fake>,
                      "the replacement must derive from the contract");
        _container.SetOverride(typeid(Contract),
                               DiContainer::Slot{provider, &DiContainer::template UpCast<Fake, Contract>, true});
    }

    DiContainer& _container;
};

template <typename Impl>
ConcreteBuilder<Impl> DiContainer::InterfaceBuilder() {
    auto provider = SharedProvider<Impl>();
    std::vector<SlotRef> slots;
    if constexpr (DiDetail::HasInterfaces<Impl>)
        AddInterfaceSlots<Impl>(provider, slots, static_cast<typename Impl::Interfaces*>(nullptr));
    else
        AddInterfaceSlots<Impl>(provider, slots, static_cast<Interfaces<>*>(nullptr));
    return ConcreteBuilder<Impl>(*this, provider, std::move(slots));
}

template <typename Impl>
ConcreteBuilder<Impl> DiContainer::BindInterfacesTo() {
    static_assert(DiDetail::HasInterfaces<Impl> || std::is_base_of_v<IInitializable, Impl> ||
                      std::is_base_of_v<IDisposable, Impl>,
                  "BindInterfacesTo<Impl>: Impl states no Interfaces and implements neither IInitializable nor IDisposable");
    return InterfaceBuilder<Impl>();
}

template <typename Impl>
ConcreteBuilder<Impl> DiContainer::BindInterfacesAndSelfTo() {
    auto builder = InterfaceBuilder<Impl>();
    builder._slots.push_back(AddSlot<Impl, Impl>(builder._provider));
    return builder;
}

} // namespace Engine
