#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/pools/SceneObjectPool.h"
#include "game/core/pools/level/ScreensPool.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Ui {

/// Hands out screen views from the level's screens pool and takes them back. One factory per
/// level scene; the pools service and the screen parent outlive it.
class ScreenFactory {
public:
    ScreenFactory(World::GameplayPoolsService& pools, Engine::RectTransform* parent) : _pools(pools), _parent(parent) {}

    /// The rectangle running screens hang under.
    Engine::RectTransform* Parent() const { return _parent; }

    /// An inactive view of type T, re-parented under `Parent` with its anchored placement kept (a
    /// view anchored to an edge of the screen stays on it); it stays inactive until shown. Throws
    /// when the level has no screens pool or no template carries a T.
    template <typename T>
    T* Create() {
        Engine::GameObject* object = GetPool<T>().Pop(false);
        // The local position is what re-parenting keeps; the anchors are read against the new parent.
        auto* rect = dynamic_cast<Engine::RectTransform*>(object->GetTransform());
        const glm::vec3 anchored = rect ? rect->AnchoredPosition3D() : glm::vec3(0.0f);
        object->GetTransform()->SetParent(_parent, false);
        if (rect)
            rect->SetAnchoredPosition3D(anchored);
        return object->GetComponent<T>();
    }

    /// Gives a view back to the pool of its type.
    template <typename T>
    void Destroy(T* view) {
        GetPool<T>().Push(view->GetGameObject());
    }

    /// The pool of views of type T.
    template <typename T>
    Pools::SceneObjectPool& GetPool() {
        return _pools.Get<Pools::ScreensPool>().template Get<T>();
    }

private:
    World::GameplayPoolsService& _pools;
    Engine::RectTransform* _parent;
};

} // namespace Tarnvale::Gameplay::Ui
