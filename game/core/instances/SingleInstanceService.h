#pragma once

#include <algorithm>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tarnvale::Utils {

/// Keeps one instance of a component type active across scenes loaded on top of each other: the
/// most recently added one. When it is removed, the one added before it takes over. Bind one per
/// component type in a scope its behaviours can see; it lives as long as that scope, and disposing
/// it ends the active-instance stream. Instances are kept as raw pointers: each is removed before
/// it is destroyed (SingleInstanceBehaviour does so). Main thread only.
template <typename T>
class SingleInstanceService final : public Engine::IDisposable {
public:
    SingleInstanceService() {
        _disposable.Add(Engine::Disposable::Create([prop = &_activeInstanceProp] { prop->Dispose(); }));
    }

    /// Appends `instance`; it becomes the active one.
    void AddInstance(T* instance) {
        _instances.push_back(instance);
        _activeInstanceProp.SetValue(_instances.back());
    }
    /// Removes the first occurrence of `instance`; the last remaining one becomes active, or null.
    void RemoveInstance(T* instance) {
        if (auto it = std::find(_instances.begin(), _instances.end(), instance); it != _instances.end())
            _instances.erase(it);
        _activeInstanceProp.SetValue(_instances.empty() ? nullptr : _instances.back());
    }

    /// The active instance at once on subscription (null when there is none), then each change.
    /// Subscribers dispose their own subscriptions.
    Engine::Observable<T*> ActiveInstanceAsObservable() const { return _activeInstanceProp.AsObservable(); }
    T* ActiveInstance() const { return _activeInstanceProp.Value(); }

    void Dispose() override { _disposable.Dispose(); }

private:
    std::vector<T*> _instances;
    Engine::ReactiveProperty<T*> _activeInstanceProp{nullptr};
    Engine::CompositeDisposable _disposable;
};

} // namespace Tarnvale::Utils
