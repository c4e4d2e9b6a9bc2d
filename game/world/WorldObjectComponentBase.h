#pragma once

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Tarnvale::World {

class WorldObjectFlow;

/// A feature of a world object (motion, health, a view, an interactable, ...). Its owning flow
/// drives it through the same life cycle as itself: Init (owner set, then OnInit), Run, Stop and
/// Clear (OnClear, then the owner is dropped). Components reach their siblings through GetFlow().
class WorldObjectComponentBase : public Engine::Component {
public:
    /// The owning flow, or null when none is set (or it was destroyed).
    WorldObjectFlow* GetFlow() const { return _worldObjectFlow.Get(); }
    /// The owning flow as `T`; null when there is no owner. Throws InvalidOperationException when
    /// the owner is of another flow class.
    template <typename T>
    T* GetFlow() const {
        WorldObjectFlow* flow = GetFlow();
        if (!flow)
            return nullptr;
        if (T* typed = dynamic_cast<T*>(flow))
            return typed;
        throw Engine::InvalidOperationException("Invalid cast of the world object flow of '" + ObjectName() +
                                                "' to the requested flow type.");
    }

    /// Sets the owner, then calls OnInit.
    void Init(WorldObjectFlow& flow);
    /// Calls OnRun.
    void Run() { OnRun(); }
    /// Calls OnStop.
    void Stop() { OnStop(); }
    /// Calls OnClear, then drops the owner.
    void Clear();

protected:
    WorldObjectComponentBase() = default;
    /// A copy has no owner: its flow sets one at its own Init.
    WorldObjectComponentBase(const WorldObjectComponentBase& other) : Engine::Component(other) {}

    /// An owner is set and its object still exists.
    bool IsInited() const { return !_worldObjectFlow.IsDestroyed(); }

    virtual void OnInit() {}
    virtual void OnRun() {}
    virtual void OnStop() {}
    virtual void OnClear() {}

private:
    std::string ObjectName() const;

    Engine::Handle<WorldObjectFlow> _worldObjectFlow;
};

} // namespace Tarnvale::World
