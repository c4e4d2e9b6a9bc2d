#pragma once

#include "engine/scene/GameObject.h"

namespace Engine {

template <typename T>
std::vector<T*> SceneManager::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](const Scene* scene) {
        for (GameObject* root : scene->GetRootGameObjects())
            root->GetComponentsInChildren(out, includeInactive);
    };
    for (const Scene* scene : _loadedView)
        visit(scene);
    visit(_persistent.get());
    return out;
}

template <typename T>
T* SceneManager::FindObjectOfType(bool includeInactive) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

} // namespace Engine
