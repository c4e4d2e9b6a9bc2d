/*
 * Hands out pooled copies of one template without a container. Awake builds the pool on the shared
 * DefaultInstantiator, so no injection has to come first. The component itself only holds the
 * authored settings and forwards calls through Pool(), which throws before Awake.
 */
#include "game/core/pools/SceneObjectPoolBehaviour.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/core/pools/DefaultInstantiator.h"
#include "game/core/pools/PoolNotReady.h"

namespace Tarnvale::Pools {

const Engine::FieldList<SceneObjectPoolBehaviour>& SceneObjectPoolBehaviour::Fields() {
    using S = SceneObjectPoolBehaviour;
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("SceneObjectPoolBehaviour")
            .FieldWith<Engine::TemplateRootCodec>("_template", &S::_template)
            .Field("_useInstantiateOnly", &S::_useInstantiateOnly)
            .Field("_prewarmAmount", &S::_prewarmAmount);
    return fields;
}

// `_pool` stays null in the copy, whose own Awake makes one under its own transform.
SceneObjectPoolBehaviour::SceneObjectPoolBehaviour(const SceneObjectPoolBehaviour& other)
    : Component(other), ISceneObjectPool(other), IPrewarmPool(other), _template(other._template),
      _useInstantiateOnly(other._useInstantiateOnly), _prewarmAmount(other._prewarmAmount) {}

void SceneObjectPoolBehaviour::Awake() {
    // Settings are passed by value here; a template or flag set afterwards does not change this
    // pool.
    _pool = std::make_unique<SceneObjectPool>(DefaultInstantiator::Instance(), _template, GetTransform(),
                                              _useInstantiateOnly);
}

Engine::GameObject* SceneObjectPoolBehaviour::Pop(bool activateOnPop) { return Pool().Pop(activateOnPop); }

void SceneObjectPoolBehaviour::Push(Engine::GameObject* go) { Pool().Push(go); }

void SceneObjectPoolBehaviour::EnsurePooledObjectCount(int count) { Pool().EnsurePooledObjectCount(count); }

// Replaces the pointer taken over from the source, and must come before Awake to reach the pool.
void SceneObjectPoolBehaviour::OnCopied(const Engine::CopyMap& map) { _template = map.MapAs(_template); }

SceneObjectPool& SceneObjectPoolBehaviour::Pool() {
    if (!_pool)
        Detail::ThrowPoolNotReady(*this);
    return *_pool;
}

} // namespace Tarnvale::Pools
