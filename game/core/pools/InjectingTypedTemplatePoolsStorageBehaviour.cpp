/*
 * Holds pools for a list of templates, looked up by component type. Construct builds the
 * instantiator and the storage in one step, so no creation callback is needed here. Get and
 * EnsurePooledObjectCount go through Storage(), which throws until Construct has run.
 */
#include "game/core/pools/InjectingTypedTemplatePoolsStorageBehaviour.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/core/pools/PoolNotReady.h"

namespace Tarnvale::Pools {

const Engine::FieldList<InjectingTypedTemplatePoolsStorageBehaviour>& InjectingTypedTemplatePoolsStorageBehaviour::Fields() {
    using S = InjectingTypedTemplatePoolsStorageBehaviour;
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("InjectingTypedTemplatePoolsStorageBehaviour")
            .FieldWith<Engine::TemplateRootListCodec>("_bindings", &S::_bindings)
            .Field("_useInstantiateOnly", &S::_useInstantiateOnly)
            .Field("_prewarmAmount", &S::_prewarmAmount);
    return fields;
}

// The instantiator and the storage are not copied, so the copy throws on use until it is injected
// itself.
InjectingTypedTemplatePoolsStorageBehaviour::InjectingTypedTemplatePoolsStorageBehaviour(
    const InjectingTypedTemplatePoolsStorageBehaviour& other)
    : Component(other), IPrewarmPool(other), _bindings(other._bindings), _useInstantiateOnly(other._useInstantiateOnly),
      _prewarmAmount(other._prewarmAmount) {}

void InjectingTypedTemplatePoolsStorageBehaviour::Construct(Engine::IResolver& container) {
    _instantiator = std::make_unique<ContainerInstantiator>(container);
    // Comes after the instantiator because it is built on `*_instantiator`. The storage gets its
    // own vector, so SetBindings and OnCopied change its templates only when they run before this.
    _typesSceneObjectPoolsStorage = std::make_unique<TypedSceneObjectPoolsStorage>(
        *_instantiator, GetTransform(), std::vector<Engine::GameObject*>(_bindings), _useInstantiateOnly);
}

void InjectingTypedTemplatePoolsStorageBehaviour::OnCopied(const Engine::CopyMap& map) {
    // Bound by reference so each remapped pointer replaces the copied one in place, keeping the
    // binding order.
    for (auto& binding : _bindings)
        binding = map.MapAs(binding);
}

TypedSceneObjectPoolsStorage& InjectingTypedTemplatePoolsStorageBehaviour::Storage() {
    if (!_typesSceneObjectPoolsStorage)
        Detail::ThrowPoolNotReady(*this);
    return *_typesSceneObjectPoolsStorage;
}

} // namespace Tarnvale::Pools
