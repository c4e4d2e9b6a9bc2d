/*
 * Hands out pooled copies of one template, made by an instantiator that wraps the injected
 * container. Construct creates the instantiator and has to run before Awake, which builds the pool
 * on it under this object's transform. The pool calls forward through Pool(), which throws while
 * there is no pool.
 */
#include "game/core/pools/InjectingSceneObjectPoolBehaviour.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/core/pools/PoolNotReady.h"

namespace Tarnvale::Pools {

const Engine::FieldList<InjectingSceneObjectPoolBehaviour>& InjectingSceneObjectPoolBehaviour::Fields() {
    using S = InjectingSceneObjectPoolBehaviour;
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("InjectingSceneObjectPoolBehaviour")
            .FieldWith<Engine::TemplateRootCodec>("_template", &S::_template)
            .Field("_useInstantiateOnly", &S::_useInstantiateOnly)
            .Field("_prewarmAmount", &S::_prewarmAmount);
    return fields;
}

// Leaves `_instantiator` and `_pool` null, so a copy needs its own Construct and Awake before it
// can serve calls.
InjectingSceneObjectPoolBehaviour::InjectingSceneObjectPoolBehaviour(const InjectingSceneObjectPoolBehaviour& other)
    : Component(other), ISceneObjectPool(other), IPrewarmPool(other), _template(other._template),
      _useInstantiateOnly(other._useInstantiateOnly), _prewarmAmount(other._prewarmAmount) {}

void InjectingSceneObjectPoolBehaviour::Construct(Engine::IResolver& container) {
    _instantiator = std::make_unique<ContainerInstantiator>(container);
}

void InjectingSceneObjectPoolBehaviour::Awake() {
    // The pool stores the template pointer and the flag as they are now, so setters called later
    // don't reach it.
    if (_instantiator)
        _pool = std::make_unique<SceneObjectPool>(*_instantiator, _template, GetTransform(), _useInstantiateOnly);
}

Engine::GameObject* InjectingSceneObjectPoolBehaviour::Pop(bool activateOnPop) { return Pool().Pop(activateOnPop); }

void InjectingSceneObjectPoolBehaviour::Push(Engine::GameObject* go) { Pool().Push(go); }

void InjectingSceneObjectPoolBehaviour::EnsurePooledObjectCount(int count) { Pool().EnsurePooledObjectCount(count); }

// The copy constructor took the source's pointer unchanged; remapping counts only before Awake
// hands it to the pool.
void InjectingSceneObjectPoolBehaviour::OnCopied(const Engine::CopyMap& map) { _template = map.MapAs(_template); }

SceneObjectPool& InjectingSceneObjectPoolBehaviour::Pool() {
    if (!_pool)
        Detail::ThrowPoolNotReady(*this);
    return *_pool;
}

} // namespace Tarnvale::Pools
