#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/ComponentType.h"
#include "game/core/pools/ContainerInstantiator.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorage.h"
#include "game/core/pools/KeyedTemplateBinding.h"
#include "game/core/pools/KeyedTemplatePoolsStorageBehaviourBase.h"
#include "game/core/pools/PoolNotReady.h"

namespace Tarnvale::Pools {

/// Pools by key over authored bindings whose instances are made through the container that
/// injected the component (their components get Construct before their creation callback). The
/// storage is made in Construct; calls before that throw InvalidOperationException. Not prewarmed.
template <typename TKey>
class InjectingKeyedTemplatePoolsStorageBehaviour : public KeyedTemplatePoolsStorageBehaviourBase<TKey> {
public:
    InjectingKeyedTemplatePoolsStorageBehaviour() = default;
    /// The authored fields only.
    InjectingKeyedTemplatePoolsStorageBehaviour(const InjectingKeyedTemplatePoolsStorageBehaviour& other)
        : KeyedTemplatePoolsStorageBehaviourBase<TKey>(other), _bindings(other._bindings),
          _useInstantiateOnly(other._useInstantiateOnly) {}

    /// Makes the storage; `container` outlives the component.
    void Construct(Engine::IResolver& container) {
        _instantiator = std::make_unique<ContainerInstantiator>(container);
        _keyedSceneObjectPoolsStorage = std::make_unique<KeyedSceneObjectPoolsStorage<TKey>>(
            *_instantiator, this->GetTransform(), [this](const TKey& key) { return GetTemplate(key); },
            _useInstantiateOnly);
    }
    void Inject(Engine::IResolver& resolver) override { Construct(resolver); }

    SceneObjectPool& Get(const TKey& key) override {
        if (!_keyedSceneObjectPoolsStorage)
            Detail::ThrowPoolNotReady(*this);
        return _keyedSceneObjectPoolsStorage->Get(key);
    }
    std::vector<TKey> GetKeys() const override { return BindingKeys(_bindings); }

    void SetBindings(std::vector<KeyedTemplateBinding<TKey>> value) { _bindings = std::move(value); }
    void SetUseInstantiateOnly(bool value) { _useInstantiateOnly = value; }

    void OnCopied(const Engine::CopyMap& map) override {
        for (auto& binding : _bindings)
            binding._template = map.MapAs(binding._template);
    }

    /// Authored as "_bindings" (an array of {"_key", "_template": a template name}) and
    /// "_useInstantiateOnly". Defined in KeyedTemplatePoolsFields.h, which the registering file includes.
    static const Engine::FieldList<InjectingKeyedTemplatePoolsStorageBehaviour>& Fields();

private:
    Engine::GameObject* GetTemplate(const TKey& key) const { return FindBindingTemplate(_bindings, key); }

    std::vector<KeyedTemplateBinding<TKey>> _bindings;
    bool _useInstantiateOnly = false;
    std::unique_ptr<ContainerInstantiator> _instantiator;
    std::unique_ptr<KeyedSceneObjectPoolsStorage<TKey>> _keyedSceneObjectPoolsStorage;
};

} // namespace Tarnvale::Pools
