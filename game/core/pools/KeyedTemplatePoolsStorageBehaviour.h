#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/ComponentType.h"
#include "game/core/pools/DefaultInstantiator.h"
#include "game/core/pools/IKeyedPrewarmPool.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorage.h"
#include "game/core/pools/KeyedTemplateBinding.h"
#include "game/core/pools/KeyedTemplatePoolsStorageBehaviourBase.h"
#include "game/core/pools/PoolNotReady.h"

namespace Tarnvale::Pools {

/// Pools by key over authored bindings, with plain copies, kept under the component's own object.
/// The storage is made in the creation callback; calls before that throw InvalidOperationException.
/// The level prewarms PrewarmAmount() instances for every bound key.
template <typename TKey>
class KeyedTemplatePoolsStorageBehaviour : public KeyedTemplatePoolsStorageBehaviourBase<TKey>,
                                           public IKeyedPrewarmPool<TKey> {
public:
    KeyedTemplatePoolsStorageBehaviour() = default;
    /// The authored fields only; the copy makes its own storage.
    KeyedTemplatePoolsStorageBehaviour(const KeyedTemplatePoolsStorageBehaviour& other)
        : KeyedTemplatePoolsStorageBehaviourBase<TKey>(other), IKeyedPrewarmPool<TKey>(other),
          _bindings(other._bindings), _useInstantiateOnly(other._useInstantiateOnly),
          _prewarmAmount(other._prewarmAmount) {}

    SceneObjectPool& Get(const TKey& key) override {
        if (!_keyedSceneObjectPoolsStorage)
            Detail::ThrowPoolNotReady(*this);
        return _keyedSceneObjectPoolsStorage->Get(key);
    }
    std::vector<TKey> GetKeys() const override { return BindingKeys(_bindings); }
    int PrewarmAmount() const override { return _prewarmAmount; }

    void SetBindings(std::vector<KeyedTemplateBinding<TKey>> value) { _bindings = std::move(value); }
    void SetUseInstantiateOnly(bool value) { _useInstantiateOnly = value; }
    void SetPrewarmAmount(int value) { _prewarmAmount = value; }

    void OnCopied(const Engine::CopyMap& map) override {
        for (auto& binding : _bindings)
            binding._template = map.MapAs(binding._template);
    }

    /// Authored as "_bindings" (an array of {"_key", "_template": a template name}) and
    /// "_useInstantiateOnly", "_prewarmAmount". Defined in KeyedTemplatePoolsFields.h, which the registering file includes.
    static const Engine::FieldList<KeyedTemplatePoolsStorageBehaviour>& Fields();

protected:
    void Awake() override {
        _keyedSceneObjectPoolsStorage = std::make_unique<KeyedSceneObjectPoolsStorage<TKey>>(
            DefaultInstantiator::Instance(), this->GetTransform(),
            [this](const TKey& key) { return GetTemplate(key); }, _useInstantiateOnly);
    }

private:
    Engine::GameObject* GetTemplate(const TKey& key) const { return FindBindingTemplate(_bindings, key); }

    std::vector<KeyedTemplateBinding<TKey>> _bindings;
    bool _useInstantiateOnly = false;
    int _prewarmAmount = 0;
    std::unique_ptr<KeyedSceneObjectPoolsStorage<TKey>> _keyedSceneObjectPoolsStorage;
};

} // namespace Tarnvale::Pools
