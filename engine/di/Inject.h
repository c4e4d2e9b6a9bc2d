#pragma once

#include <memory>
#include <vector>

namespace Engine {

/// Constructor injection. A class states what its constructor takes, once, next to it:
///
///     class ShopService : public IShopService {
///     public:
///         using Inject = Engine::Inject<ConsumablesService, Engine::All<IShopTracker>>;
///         ShopService(std::shared_ptr<ConsumablesService> consumables,
///                     std::vector<std::shared_ptr<IShopTracker>> trackers, int capacity);
///     };
///
/// Each listed type `D` is passed as `std::shared_ptr<D>`, resolved in list order; `All<I>` passes
/// every `I` bound (std::vector, binding order); `Optional<D>` passes null when `D` is not bound.
/// Extra arguments given by the binding (WithArguments) or by Instantiate follow, in their order.
/// A class without an `Inject` alias is built from the extra arguments alone.
template <typename... Dependencies>
struct Inject {};

/// Every binding of `I`, as `std::vector<std::shared_ptr<I>>`.
template <typename I>
struct All {};

/// `std::shared_ptr<D>`, null when nothing binds `D`.
template <typename D>
struct Optional {};

/// The game interfaces a class implements, for BindInterfacesTo: `using Interfaces =
/// Engine::Interfaces<IShopService, IShopEvents>;`. IInitializable and IDisposable need not be
/// listed; the container sees them from the class itself.
template <typename... Contracts>
struct Interfaces {};

} // namespace Engine
