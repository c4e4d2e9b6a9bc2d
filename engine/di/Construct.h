#pragma once

#include <memory>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/di/DiContainer.h"

namespace Engine {

namespace DiDetail {

template <typename P>
struct ConstructArg {
    static_assert(sizeof(P) == 0, "Construct parameters are std::shared_ptr<T> or std::vector<std::shared_ptr<T>>");
};
template <typename D>
struct ConstructArg<std::shared_ptr<D>> {
    static std::shared_ptr<D> Get(IResolver& resolver) { return resolver.Resolve<D>(); }
};
template <typename I>
struct ConstructArg<std::vector<std::shared_ptr<I>>> {
    static std::vector<std::shared_ptr<I>> Get(IResolver& resolver) {
        auto* container = dynamic_cast<DiContainer*>(&resolver);
        if (!container)
            throw ResolveException("Resolving every '" + TypeName<I>() + "' needs a DiContainer resolver.");
        return container->ResolveAll<I>();
    }
};

/// Resolves the parameters of `method` left to right and calls it on `self`.
template <typename Self, typename Owner, typename... Params>
void CallConstruct(Self& self, void (Owner::*method)(Params...), IResolver& resolver) {
    DiContainer::ResolveFrame frame(typeid(Self));
    std::tuple<std::decay_t<Params>...> args{ConstructArg<std::decay_t<Params>>::Get(resolver)...};
    std::apply([&](auto&... resolved) { (self.*method)(std::move(resolved)...); }, args);
}

} // namespace DiDetail

} // namespace Engine

/// Method injection for a component, in one line inside the class: the component's
/// `void Construct(std::shared_ptr<A>, std::vector<std::shared_ptr<B>>, ...)` is called with
/// resolved services before its Awake (Component::Inject). Parameters are resolved in order;
/// a missing service fails the scene load or the Instantiate with the component's type named.
#define TARN_INJECT_CONSTRUCT()                                                                      \
    void Inject(::Engine::IResolver& resolver) override {                                            \
        ::Engine::DiDetail::CallConstruct(*this, &std::remove_reference_t<decltype(*this)>::Construct, \
                                          resolver);                                                 \
    }
