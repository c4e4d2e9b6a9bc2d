#pragma once

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/di/Construct.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/core/instances/SingleInstanceService.h"

namespace Tarnvale::Utils {

/// Registers one instance of T (`_component`, usually a sibling) with its SingleInstanceService at
/// its first frame and keeps the instance enabled exactly while it is the active one. Destroying
/// the object unregisters the instance, so the one started before it takes over.
template <typename T>
class SingleInstanceBehaviour : public Engine::Component {
public:
    SingleInstanceBehaviour() = default;
    /// The authored instance only; the copy registers itself when it starts.
    SingleInstanceBehaviour(const SingleInstanceBehaviour& other) : Component(other), _component(other._component) {}

    /// Called by the container when the object is injected.
    void Construct(std::shared_ptr<SingleInstanceService<T>> singleInstanceService) {
        _singleInstanceService = std::move(singleInstanceService);
    }
    TARN_INJECT_CONSTRUCT()

    T* ManagedComponent() const { return _component; }
    void SetComponent(T* component) { _component = component; }

    void OnCopied(const Engine::CopyMap& map) override { _component = map.MapAs(_component); }

protected:
    void Start() override {
        if (!_singleInstanceService || !_component) {
            Engine::Log::Error("Single instance on '{}' is not set up: {}.", GetGameObject()->Path(),
                               _component ? "no service was injected" : "no component is assigned");
            return;
        }
        T* component = _component;
        auto handle = component->GetHandle();
        auto service = _singleInstanceService;
        service->AddInstance(component);
        _lifetime.Add(Engine::Disposable::Create([service, component] { service->RemoveInstance(component); }));
        _lifetime.Add(service->ActiveInstanceAsObservable().Subscribe([handle, component](T* active) {
            // The instance may go before this behaviour while their object is being destroyed.
            if (!handle.IsDestroyed())
                component->SetEnabled(active == component);
        }));
    }
    void OnDestroy() override { _lifetime.Dispose(); }

    /// The managed instance (authored by the concrete behaviours' field lists).
    T* _component = nullptr;

private:
    std::shared_ptr<SingleInstanceService<T>> _singleInstanceService;
    Engine::CompositeDisposable _lifetime;
};

} // namespace Tarnvale::Utils
