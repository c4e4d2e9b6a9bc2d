#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Resolver.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/core/ids/Guid.h"
#include "game/world/WorldObjectComponentBase.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

class WorldObjectIdProvider;
class WorldObjectsService;

/// The root of a world object: its id, its registry order and the WorldObjectComponentBase
/// components below it, driven through one life cycle:
///
///   new --Init--> initialised --RunAsync--> running --Stop--> initialised --Clear--> cleared
///
/// - Init(container): once until Clear. Stores the container, calls OnInit, collects the active
///   components below (nested world objects with another id keep theirs), calls
///   OnComponentsCollected, then inits them in order.
/// - RunAsync(): does nothing while running; otherwise OnRun on the components, a fresh run token,
///   then awaits OnRunAsync(token). The flow counts as running until Stop.
/// - Stop(): OnStop on the flow, then on the components, then cancels the run token.
/// - Clear(): Stop, OnClear on the flow, then Clear on the components; the container is dropped.
/// Stop hooks run once per Init or run, Clear hooks once per Init: stopping or clearing again
/// (the registry and the object's owner may both do it) only makes sure the run is cancelled.
/// Main thread only.
class WorldObjectFlow : public Engine::Component {
public:
    WorldObjectFlow() = default;
    /// A copy keeps the authored id provider (remapped into the copy) and order, nothing of the life cycle.
    WorldObjectFlow(const WorldObjectFlow& other);
    ~WorldObjectFlow() override;

    /// The id held by the provider; null when it holds none. Throws InvalidOperationException when
    /// the flow has no id provider.
    const std::shared_ptr<WorldObjectId>& Id() const;
    /// As Id(), but null when the provider is missing too.
    const WorldObjectId* TryGetId() const;
    /// The registry's sort key.
    int Order() const { return _order; }
    /// The live component list (empty before the first Init and after Clear).
    const std::vector<WorldObjectComponentBase*>& Components() const { return _components; }
    /// A container is set (between Init and Clear).
    bool IsInited() const { return _di != nullptr; }
    /// A run token is set (from RunAsync until Stop).
    bool IsRunning() const { return _run != nullptr; }

    /// Initialises the object with the scope's container; a second call does nothing. Throws
    /// InvalidOperationException for a component with no flow above it or an owning flow without
    /// an id; then no component has been initialised.
    void Init(Engine::IResolver& container);
    /// Runs the object. The task ends when OnRunAsync ends, and fails with its failure.
    Engine::Task<> RunAsync();
    void Stop();
    void Clear();

    /// The first live component of the list that is a T, or null. Throws InvalidOperationException
    /// before the first Init.
    template <typename T>
    T* Get() const {
        if (!_hasComponentList)
            throw Engine::InvalidOperationException("World object '" + ObjectName() +
                                                    "' was never initialised: its components are unknown.");
        for (size_t i = 0; i < _components.size(); ++i)
            if (auto* typed = dynamic_cast<T*>(_components[i]); typed && !_componentHandles[i].IsDestroyed())
                return typed;
        return nullptr;
    }
    /// Get<T> without the failure: false (and null) before the first Init or when there is none.
    template <typename T>
    bool TryGet(T*& component) const {
        component = _hasComponentList ? Get<T>() : nullptr;
        return component != nullptr;
    }
    /// The service bound to T in the container given to Init. Throws InvalidOperationException
    /// outside Init…Clear, and the container's error when nothing binds T.
    template <typename T>
    std::shared_ptr<T> Resolve() const {
        if (!_di)
            throw Engine::InvalidOperationException("World object '" + ObjectName() +
                                                    "' resolves a service while it is not initialised.");
        return _di->Resolve<T>();
    }

    /// As Resolve, but null when nothing binds T (for services a level may lack).
    template <typename T>
    std::shared_ptr<T> TryResolve() const {
        if (!_di)
            throw Engine::InvalidOperationException("World object '" + ObjectName() +
                                                    "' resolves a service while it is not initialised.");
        return _di->TryResolve<T>();
    }

    /// Gives the object another id (a dropped pickup gets a fresh one); the registry follows.
    void ForceSetId(std::shared_ptr<WorldObjectId> newId);

    /// Authoring, for objects built by code: the provider of the id and the order. Set them before
    /// the object is added to a registry.
    void SetIdProvider(WorldObjectIdProvider* provider) { _id = provider; }
    void SetOrder(int order) { _order = order; }

    /// The object's name, for messages.
    std::string ObjectName() const;
    /// The id's GUID text, or empty when there is none; for messages.
    std::string IdText() const;

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<WorldObjectFlow>& Fields();

protected:
    /// The container given to Init, for look-ups by a runtime type. Throws
    /// InvalidOperationException outside Init…Clear.
    Engine::IResolver& Container() const {
        if (!_di)
            throw Engine::InvalidOperationException("World object '" + ObjectName() +
                                                    "' resolves a service while it is not initialised.");
        return *_di;
    }

    virtual void OnInit() {}
    /// After Init has collected the components, before their init: a flow that hides its own
    /// object does it here, or the collection (active components only) would miss them.
    virtual void OnComponentsCollected() {}
    virtual Engine::Task<> OnRunAsync(Engine::CancellationToken ct);
    virtual void OnStop() {}
    virtual void OnClear() {}

private:
    friend class WorldObjectsService;

    void CollectComponents();

    WorldObjectIdProvider* _id = nullptr;
    int _order = 0;
    Engine::IResolver* _di = nullptr;
    std::vector<WorldObjectComponentBase*> _components;
    std::vector<Engine::Handle<Engine::Component>> _componentHandles;
    std::unique_ptr<Engine::CancellationTokenSource> _run;
    bool _hasComponentList = false;
    size_t _componentsInited = 0; // components (from the front) that had OnInit
    bool _stopPending = false;
    bool _clearPending = false;

    // Kept by the registry that lists this flow, so a destroyed flow or a changed id never
    // leaves a stale entry there.
    WorldObjectsService* _registry = nullptr;
    std::optional<Core::Guid> _indexedGuid;
};

} // namespace Tarnvale::World
