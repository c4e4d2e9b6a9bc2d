#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/core/pools/IKeyedSceneObjectPoolsStorage.h"
#include "game/core/pools/SceneObjectPool.h"

namespace Tarnvale::Pools {

/// One pool per key, made on the first request for the key from `templateFunc(key)`, and kept
/// for the storage's life. Keys are compared with the key type's own equality (ids by GUID).
/// Main thread only.
template <typename TKey>
class KeyedSceneObjectPoolsStorage final : public IKeyedSceneObjectPoolsStorage<TKey> {
public:
    using TemplateFunc = std::function<Engine::GameObject*(const TKey&)>;

    /// `instantiator` and `instancesParent` must outlive the storage.
    KeyedSceneObjectPoolsStorage(IInstantiator& instantiator, Engine::Transform* instancesParent,
                                 TemplateFunc templateFunc, bool useInstantiateOnly)
        : _instantiator(instantiator), _instancesParent(instancesParent), _templateFunc(std::move(templateFunc)),
          _useInstantiateOnly(useInstantiateOnly) {
        if (!_templateFunc)
            throw Engine::ArgumentNullException("templateFunc");
    }

    /// The pool of `key`; a failing template function leaves the storage as it was.
    SceneObjectPool& Get(const TKey& key) override {
        // A level holds a few dozen keys at most: a scan by the key's own equality allocates nothing.
        for (auto& [poolKey, pool] : _pools)
            if (poolKey == key)
                return *pool;
        Engine::GameObject* objectTemplate = _templateFunc(key);
        auto pool = std::make_unique<SceneObjectPool>(_instantiator, objectTemplate, _instancesParent, _useInstantiateOnly);
        _pools.emplace_back(key, std::move(pool));
        return *_pools.back().second;
    }

    std::size_t PoolCount() const { return _pools.size(); }

private:
    std::vector<std::pair<TKey, std::unique_ptr<SceneObjectPool>>> _pools;
    IInstantiator& _instantiator;
    Engine::Transform* _instancesParent;
    TemplateFunc _templateFunc;
    bool _useInstantiateOnly;
};

} // namespace Tarnvale::Pools
