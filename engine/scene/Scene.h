#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class SceneManager;
class IResolver;

/// How a scene takes part in the life cycle.
enum class SceneState {
    Building,  ///< being filled by its source: objects exist, no hooks run
    Loaded,    ///< live: hooks and updates run
    Unloaded,  ///< its objects were destroyed
    Store,     ///< the template store: never live, objects there get no hooks
};

/// A set of root objects, owned by the SceneManager. Roots keep their order.
class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    SceneState State() const { return _state; }
    /// Loaded: hooks and updates run for its active objects.
    bool IsLive() const { return _state == SceneState::Loaded; }
    bool IsLoaded() const { return _state == SceneState::Loaded; }
    SceneManager& Manager() const { return _manager; }

    /// Makes an active root object (with a Transform) at the end of the roots.
    GameObject* CreateGameObject(std::string name);
    /// The root objects in order. Destroyed roots still in the list until the end of the frame
    /// are left out.
    std::vector<GameObject*> GetRootGameObjects() const;
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    size_t RootCount() const { return _roots.size(); }
    /// The first root with that name, or, with '/' separators, an object below it; null if none.
    GameObject* Find(std::string_view path) const;

    /// The scene's own resolver (set by a scene-wide context while it installs); null if none.
    IResolver* Resolver() const { return _resolver; }
    void SetResolver(IResolver* resolver) { _resolver = resolver; }
    /// The installer names the scene file lists for its scene context (carried, not used here).
    const std::vector<std::string>& ContextInstallers() const { return _contextInstallers; }
    void SetContextInstallers(std::vector<std::string> names) { _contextInstallers = std::move(names); }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend struct LifeCycle;

    Scene(SceneManager& manager, std::string name, SceneState state);

    SceneManager& _manager;
    std::string _name;
    SceneState _state;
    IResolver* _resolver = nullptr;
    int _rootsLock = 0;
    std::vector<std::string> _contextInstallers;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

} // namespace Engine
