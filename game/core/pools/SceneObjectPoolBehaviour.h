#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/core/pools/IPrewarmPool.h"
#include "game/core/pools/ISceneObjectPool.h"
#include "game/core/pools/SceneObjectPool.h"

namespace Tarnvale::Pools {

/// A pool of one authored template in the level, keeping its instances under its own object. The
/// pool is made, with plain copies, in the creation callback; calls before that throw
/// InvalidOperationException. Waiting instances are destroyed with the component's object.
class SceneObjectPoolBehaviour : public Engine::Component, public ISceneObjectPool, public IPrewarmPool {
public:
    SceneObjectPoolBehaviour() = default;
    /// The authored fields only; the copy makes its own pool.
    SceneObjectPoolBehaviour(const SceneObjectPoolBehaviour& other);

    Engine::GameObject* Pop(bool activateOnPop) override;
    void Push(Engine::GameObject* go) override;
    void EnsurePooledObjectCount(int count) override;
    int PrewarmAmount() const override { return _prewarmAmount; }

    Engine::GameObject* Template() const { return _template; }
    void SetTemplate(Engine::GameObject* value) { _template = value; }
    bool UseInstantiateOnly() const { return _useInstantiateOnly; }
    void SetUseInstantiateOnly(bool value) { _useInstantiateOnly = value; }
    void SetPrewarmAmount(int value) { _prewarmAmount = value; }

    void OnCopied(const Engine::CopyMap& map) override;

    /// Authored as "_template" (a template name; the typed storage: "_bindings", template names),
    /// "_useInstantiateOnly" and "_prewarmAmount".
    static const Engine::FieldList<SceneObjectPoolBehaviour>& Fields();

protected:
    void Awake() override;

private:
    SceneObjectPool& Pool();

    Engine::GameObject* _template = nullptr;
    bool _useInstantiateOnly = false;
    int _prewarmAmount = 0;
    std::unique_ptr<SceneObjectPool> _pool;
};

} // namespace Tarnvale::Pools
