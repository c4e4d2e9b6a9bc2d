#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/core/pools/ContainerInstantiator.h"
#include "game/core/pools/IPrewarmPool.h"
#include "game/core/pools/ISceneObjectPool.h"
#include "game/core/pools/SceneObjectPool.h"

namespace Tarnvale::Pools {

/// As SceneObjectPoolBehaviour, but its instances are made through the container that injected
/// it, so their components receive their dependencies (Construct) before their creation callback.
/// The container arrives through Construct (called when the component is injected); the pool is
/// made in the creation callback after it. Without injection the pool is never made and calls throw
/// InvalidOperationException.
class InjectingSceneObjectPoolBehaviour : public Engine::Component, public ISceneObjectPool, public IPrewarmPool {
public:
    InjectingSceneObjectPoolBehaviour() = default;
    /// The authored fields only.
    InjectingSceneObjectPoolBehaviour(const InjectingSceneObjectPoolBehaviour& other);

    /// Keeps `container` (it outlives the component) for the instances.
    void Construct(Engine::IResolver& container);
    void Inject(Engine::IResolver& resolver) override { Construct(resolver); }

    Engine::GameObject* Pop(bool activateOnPop) override;
    void Push(Engine::GameObject* go) override;
    void EnsurePooledObjectCount(int count) override;
    int PrewarmAmount() const override { return _prewarmAmount; }

    Engine::GameObject* Template() const { return _template; }
    void SetTemplate(Engine::GameObject* value) { _template = value; }
    void SetUseInstantiateOnly(bool value) { _useInstantiateOnly = value; }
    void SetPrewarmAmount(int value) { _prewarmAmount = value; }

    void OnCopied(const Engine::CopyMap& map) override;

    /// Authored as "_template" (a template name; the typed storage: "_bindings", template names),
    /// "_useInstantiateOnly" and "_prewarmAmount".
    static const Engine::FieldList<InjectingSceneObjectPoolBehaviour>& Fields();

protected:
    void Awake() override;

private:
    SceneObjectPool& Pool();

    Engine::GameObject* _template = nullptr;
    bool _useInstantiateOnly = false;
    int _prewarmAmount = 0;
    std::unique_ptr<ContainerInstantiator> _instantiator;
    std::unique_ptr<SceneObjectPool> _pool;
};

} // namespace Tarnvale::Pools
