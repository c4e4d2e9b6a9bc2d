#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Resolver.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/di/ResolveException.h"
#include "engine/di/TypeName.h"
#include "engine/rx/IDisposable.h"

namespace Engine {

class DiContainer;
class GameObject;
class Transform;
template <typename Impl>
class ConcreteBuilder;
template <typename... Contracts>
class ContractBuilder;
template <typename Contract>
class ReplaceBuilder;

namespace DiDetail {
template <typename T>
concept HasInject = requires { typename T::Inject; };
template <typename T>
concept HasInterfaces = requires { typename T::Interfaces; };
template <typename D>
struct Dependency;
template <typename T, typename List>
struct BuildableFrom;
} // namespace DiDetail

/// The dependency container of one scope: run-wide, a scene, or an object tree.
///
/// Installers bind contracts (the types asked for) to a target; every binding is a single
/// instance per container, made on first resolve (or by Initialize for NonLazy bindings) and then
/// kept. Bindings of one concrete type made with `To<Impl>()` share one instance. Resolving looks in
/// this container first, then in its parent, so a scope sees everything above it and nothing below.
///
/// Life: after its installers ran, the scope calls `Initialize` (NonLazy singles are made, then
/// every binding to IInitializable is initialised in binding order). At the end of the scope it
/// calls `Dispose`: every instance bound to IDisposable is disposed, in reverse order of creation.
/// The container owns what it made (shared pointers); callers keep shared pointers and must not
/// use a service after its scope was disposed. The parent must outlive the container; disposing a
/// container disposes the containers below it first, so an inner scope never outlives its parent's
/// services.
/// Main thread only.
class DiContainer : public IResolver, public IDisposable {
public:
    /// A container whose look-ups fall back to `parent` (null for the run-wide root).
    explicit DiContainer(IResolver* parent = nullptr);
    ~DiContainer() override;
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    IResolver* Parent() const { return _parent; }

    /// Binds the listed contracts; finish with To<Impl>(), FromInstance or FromMethod. A single
    /// concrete contract with no target is bound to itself: `Bind<LevelData>()`.
    template <typename... Contracts>
    ContractBuilder<Contracts...> Bind() {
        static_assert(sizeof...(Contracts) > 0, "Bind needs at least one contract");
        return ContractBuilder<Contracts...>(*this);
    }
    /// Binds `Impl` to its Interfaces list and to IInitializable / IDisposable when it derives them.
    template <typename Impl>
    ConcreteBuilder<Impl> BindInterfacesTo();
    /// As BindInterfacesTo, plus `Impl` itself.
    template <typename Impl>
    ConcreteBuilder<Impl> BindInterfacesAndSelfTo();
    /// Test seam: every binding of `Contract` made in this container, before or after this call,
    /// resolves to the replacement instead (a fake twin of an installer's service).
    template <typename Contract>
    ReplaceBuilder<Contract> Replace() {
        return ReplaceBuilder<Contract>(*this);
    }

    using IResolver::Resolve;
    using IResolver::TryResolve;
    /// Every instance bound to `I`: this container's bindings in binding order, then the parent's.
    template <typename I>
    std::vector<std::shared_ptr<I>> ResolveAll() {
        std::vector<std::shared_ptr<I>> result;
        for (auto& item : ResolveAllUntyped(typeid(I)))
            result.push_back(std::static_pointer_cast<I>(item));
        return result;
    }
    /// Builds a new `T` (not bound, not kept) with constructor injection and `extra` arguments.
    template <typename T, typename... Extra>
    std::shared_ptr<T> Instantiate(Extra&&... extra) {
        ResolveFrame frame(typeid(T));
        return Build<T>(std::forward<Extra>(extra)...);
    }
    /// Copies a template with its contexts installed under this container and its components injected.
    GameObject* InstantiateGameObject(const GameObject& original, Transform* parent = nullptr);

    std::shared_ptr<void> ResolveUntyped(std::type_index type) override;
    std::shared_ptr<void> TryResolveUntyped(std::type_index type) override;
    std::vector<std::shared_ptr<void>> ResolveAllUntyped(std::type_index type);
    /// True when this container (or, with `includeParents`, one above it) binds `type`.
    bool HasBinding(std::type_index type, bool includeParents = true) const;

    /// Makes the NonLazy singles, then initialises the IInitializable bindings; once.
    void Initialize();
    /// Disposes the containers made on top of this one (newest first), then this container's
    /// IDisposable bindings that were made, newest first; once. A failing Dispose is logged and
    /// the others still run.
    void Dispose() override;
    bool IsDisposed() const { return _disposed; }

    /// While it lives, `type` is the one that needs what is resolved on this thread: resolution
    /// errors name it ("needed by ..."). The container sets it around every construction.
    struct ResolveFrame {
        explicit ResolveFrame(std::type_index type);
        ~ResolveFrame();
        ResolveFrame(const ResolveFrame&) = delete;
        ResolveFrame& operator=(const ResolveFrame&) = delete;
    };

private:
    template <typename...>
    friend class ContractBuilder;
    template <typename>
    friend class ConcreteBuilder;
    template <typename>
    friend class ReplaceBuilder;
    template <typename>
    friend struct DiDetail::Dependency;

    using Caster = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);
    using Maker = std::function<std::shared_ptr<void>(DiContainer&)>;

    struct Provider {
        std::type_index concrete;
        Maker make;
        std::shared_ptr<void> instance;
        bool shared = false; // the one plain To<Impl>() provider of its concrete type
        bool nonLazy = false;
        bool creating = false;
    };
    struct Slot {
        std::size_t provider;
        Caster cast;
        bool replaced = false;
    };
    struct SlotRef {
        std::type_index contract;
        std::size_t index;
    };

    template <typename From, typename To>
    static std::shared_ptr<void> UpCast(const std::shared_ptr<void>& instance) {
        std::shared_ptr<To> typed = std::static_pointer_cast<From>(instance);
        return std::static_pointer_cast<void>(typed);
    }

    template <typename T, typename... Extra>
    std::shared_ptr<T> Build(Extra&&... extra) {
        if constexpr (DiDetail::HasInject<T>)
            return BuildWith<T>(static_cast<typename T::Inject*>(nullptr), std::forward<Extra>(extra)...);
        else
            return std::make_shared<T>(std::forward<Extra>(extra)...);
    }
    template <typename T, typename... Deps, typename... Extra>
    std::shared_ptr<T> BuildWith(Inject<Deps...>*, Extra&&... extra) {
        // Braced init resolves the dependencies left to right, so creation order is the list order.
        std::tuple<decltype(DiDetail::Dependency<Deps>::Get(*this))...> deps{DiDetail::Dependency<Deps>::Get(*this)...};
        return std::apply(
            [&](auto&... resolved) { return std::make_shared<T>(std::move(resolved)..., std::forward<Extra>(extra)...); },
            deps);
    }

    template <typename Impl>
    std::size_t SharedProvider() {
        for (std::size_t i = 0; i < _providers.size(); ++i)
            if (_providers[i].shared && _providers[i].concrete == std::type_index(typeid(Impl)))
                return i;
        Maker make;
        if constexpr (DiDetail::BuildableFrom<Impl, void>::value)
            make = [](DiContainer& c) { return std::static_pointer_cast<void>(c.Build<Impl>()); };
        else
            make = [](DiContainer&) -> std::shared_ptr<void> {
                throw ResolveException("'" + TypeName<Impl>() + "' needs constructor arguments (WithArguments).");
            };
        return AddProvider(typeid(Impl), std::move(make), true);
    }
    std::size_t AddProvider(std::type_index concrete, Maker make, bool shared);
    /// An instance given from outside counts as made when bound (for the dispose order).
    std::size_t AddInstanceProvider(std::type_index concrete, std::shared_ptr<void> instance);

    template <typename Contract, typename Impl>
    SlotRef AddSlot(std::size_t provider) {
        static_assert(std::is_base_of_v<Contract, Impl> || std::is_same_v<Contract, Impl>,
                      "the target must derive from every contract it is bound to");
        return AddSlotUntyped(typeid(Contract), Slot{provider, &UpCast<Impl, Contract>});
    }
    SlotRef AddSlotUntyped(std::type_index contract, Slot slot);
    void Retarget(const std::vector<SlotRef>& slots, std::size_t provider);
    void SetOverride(std::type_index contract, Slot slot);

    template <typename Impl, typename... Listed>
    void AddInterfaceSlots(std::size_t provider, std::vector<SlotRef>& slots, Interfaces<Listed...>*) {
        (slots.push_back(AddSlot<Listed, Impl>(provider)), ...);
        if constexpr (std::is_base_of_v<IInitializable, Impl> && !(std::is_same_v<Listed, IInitializable> || ...))
            slots.push_back(AddSlot<IInitializable, Impl>(provider));
        if constexpr (std::is_base_of_v<IDisposable, Impl> && !(std::is_same_v<Listed, IDisposable> || ...))
            slots.push_back(AddSlot<IDisposable, Impl>(provider));
    }

    template <typename Impl>
    ConcreteBuilder<Impl> InterfaceBuilder();
    std::shared_ptr<void> Get(const Slot& slot);
    std::shared_ptr<void> Create(std::size_t providerIndex);

    IResolver* _parent;
    DiContainer* _parentContainer = nullptr;
    std::vector<DiContainer*> _children;
    std::vector<Provider> _providers;
    std::unordered_map<std::type_index, std::vector<Slot>> _slots;
    std::unordered_map<std::type_index, Slot> _overrides;
    std::vector<std::size_t> _created;
    bool _initialized = false;
    bool _disposed = false;
};

} // namespace Engine

#include "engine/di/BindingBuilders.h"
