/*
 * Keeps a scene's ordered list of root objects: it creates roots, lists them and finds objects by
 * path. The scene owns its roots through unique pointers and hands out raw ones, so a returned
 * pointer lasts only as long as the object. A root already marked destroyed can still be in the
 * list, so listing and finding skip it.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LifeCycle.h"

namespace Engine {

Scene::Scene(SceneManager& manager, std::string name, SceneState state)
    : _manager(manager), _name(std::move(name)), _state(state) {}

Scene::~Scene() {
    _roots.clear();
}

GameObject* Scene::CreateGameObject(std::string name) {
    GameObject::ThrowIfListLocked(nullptr, *this, "add a root", name);
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject* raw = object.get();
    // The Transform is added before the object joins the roots, because Find uses a root's
    // GetTransform() without a null check.
    raw->AddComponent<Transform>();
    _roots.push_back(std::move(object));
    LifeCycle::Refresh(*raw, true);
    return raw;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    GetRootGameObjects(out);
    return out;
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    out.reserve(out.size() + _roots.size());
    for (const auto& root : _roots)
        if (!root->IsDestroyed())
            out.push_back(root.get());
}

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->IsDestroyed() || root->Name() != name)
            continue;
        if (slash == std::string_view::npos)
            return root.get();
        // The first live root with the name decides. With two roots "A", Find("A/B") looks only
        // below the first and returns null if just the second has a "B".
        Transform* found = root->GetTransform()->Find(path.substr(slash + 1));
        return found ? found->GetGameObject() : nullptr;
    }
    return nullptr;
}

} // namespace Engine
