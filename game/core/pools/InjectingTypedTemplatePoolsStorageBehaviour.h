#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/core/pools/ContainerInstantiator.h"
#include "game/core/pools/IPrewarmPool.h"
#include "game/core/pools/TypedSceneObjectPoolsStorage.h"

namespace Tarnvale::Pools {

/// Pools of several authored templates, looked up by a component type each template carries
/// (the screen views). The storage is made in Construct, when the container injects the
/// component, with instances made through that container; calls before that throw
/// InvalidOperationException.
class InjectingTypedTemplatePoolsStorageBehaviour : public Engine::Component, public IPrewarmPool {
public:
    InjectingTypedTemplatePoolsStorageBehaviour() = default;
    /// The authored fields only.
    InjectingTypedTemplatePoolsStorageBehaviour(const InjectingTypedTemplatePoolsStorageBehaviour& other);

    /// Makes the storage over a copy of the bindings; `container` outlives the component.
    void Construct(Engine::IResolver& container);
    void Inject(Engine::IResolver& resolver) override { Construct(resolver); }

    /// The pool whose template carries a T (the first in binding order).
    template <typename T>
    SceneObjectPool& Get() {
        return Storage().template Get<T>();
    }
    void EnsurePooledObjectCount(int count) override { Storage().EnsurePooledObjectCount(count); }
    int PrewarmAmount() const override { return _prewarmAmount; }

    void SetBindings(std::vector<Engine::GameObject*> value) { _bindings = std::move(value); }
    void SetUseInstantiateOnly(bool value) { _useInstantiateOnly = value; }
    void SetPrewarmAmount(int value) { _prewarmAmount = value; }

    void OnCopied(const Engine::CopyMap& map) override;

    /// Authored as "_template" (a template name; the typed storage: "_bindings", template names),
    /// "_useInstantiateOnly" and "_prewarmAmount".
    static const Engine::FieldList<InjectingTypedTemplatePoolsStorageBehaviour>& Fields();

private:
    TypedSceneObjectPoolsStorage& Storage();

    std::vector<Engine::GameObject*> _bindings;
    bool _useInstantiateOnly = false;
    int _prewarmAmount = 0;
    std::unique_ptr<ContainerInstantiator> _instantiator;
    std::unique_ptr<TypedSceneObjectPoolsStorage> _typesSceneObjectPoolsStorage;
};

} // namespace Tarnvale::Pools
