#include "game/core/pools/InjectingTypedTemplatePoolsStorageBehaviour.h"

#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/core/pools/PoolNotReady.h"

namespace Tarnvale::Pools {

InjectingTypedTemplatePoolsStorageBehaviour::InjectingTypedTemplatePoolsStorageBehaviour(
    const InjectingTypedTemplatePoolsStorageBehaviour& other)
    : Component(other), IPrewarmPool(other), _bindings(other._bindings), _useInstantiateOnly(other._useInstantiateOnly),
      _prewarmAmount(other._prewarmAmount) {}

void InjectingTypedTemplatePoolsStorageBehaviour::Construct(Engine::IResolver& container) {
    _instantiator = std::make_unique<ContainerInstantiator>(container);
    _typesSceneObjectPoolsStorage = std::make_unique<TypedSceneObjectPoolsStorage>(
        *_instantiator, GetTransform(), std::vector<Engine::GameObject*>(_bindings), _useInstantiateOnly);
}

void InjectingTypedTemplatePoolsStorageBehaviour::OnCopied(const Engine::CopyMap& map) {
    for (auto& binding : _bindings)
        binding = map.MapAs(binding);
}

TypedSceneObjectPoolsStorage& InjectingTypedTemplatePoolsStorageBehaviour::Storage() {
    if (!_typesSceneObjectPoolsStorage)
        Detail::ThrowPoolNotReady(*this);
    return *_typesSceneObjectPoolsStorage;
}

} // namespace Tarnvale::Pools
