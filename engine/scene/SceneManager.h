#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace Engine {

class Component;
class GameObject;
class IResolver;
class ISceneSource;

enum class LoadSceneMode {
    Single,    ///< replaces every loaded scene (objects marked DontDestroyOnLoad survive)
    Additive,  ///< adds the scene beside the loaded ones
};

/// The progress of one LoadScene call. Done once the scene is live (or failed).
class SceneLoadOperation {
public:
    bool IsDone() const { return _done; }
    /// True when the scene was built and is live.
    bool Succeeded() const { return _done && _error.empty(); }
    /// The failure text (from the scene source) when the load failed.
    const std::string& Error() const { return _error; }
    /// The loaded scene; null until done, or when the load failed.
    Scene* GetScene() const { return _scene; }
    const std::string& SceneName() const { return _name; }

private:
    friend class SceneManager;
    std::string _name;
    LoadSceneMode _mode = LoadSceneMode::Single;
    bool _done = false;
    bool _unloaded = false;
    std::string _error;
    Scene* _scene = nullptr;
};

/// The world of scenes: loaded scenes, the surviving-objects scene ("DontDestroyOnLoad"), the
/// template store, the per-frame dispatch and the deferred destruction.
///
/// Frame order, as the frame loop calls it (the loop registers these as its timing systems):
///   TickUpdate: pending scene loads are built, then pending Starts run, then Update;
///   TickFixedUpdate: pending Starts, then FixedUpdate (at each fixed step);
///   TickLateUpdate: LateUpdate (the last pre-late-update timing);
///   TickEndOfFrame: deferred destroys run (OnDisable, OnDestroy, free), and single-mode loads
///   unload the replaced scenes; the new scene is built at the next TickUpdate, so unload and
///   load fall in different frames.
/// Hooks that add or remove components during a tick are safe: lists are walked by index and
/// removals are compacted after the walk. Per-frame dispatch allocates nothing.
class SceneManager {
public:
    SceneManager();
    /// Destroys every live object (OnDisable, then OnDestroy, children first) and the scenes.
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Where LoadScene finds scenes; sources are asked in the order added. Not owned.
    void AddSceneSource(ISceneSource* source);
    void RemoveSceneSource(ISceneSource* source);

    /// Asks for a scene load; it completes over the next frames (see the frame order). A name no
    /// source knows fails the operation at once (Error says so) and unloads nothing.
    std::shared_ptr<SceneLoadOperation> LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Destroys the scene's objects at the end of the frame and drops it.
    void UnloadScene(Scene* scene);
    /// Makes a live scene now, empty (tests and code-built levels). The first one made becomes
    /// the active scene.
    Scene* CreateScene(const std::string& name);
    /// Builds a scene from the sources at once and brings it to life (no frame wait); in single
    /// mode the loaded scenes are unloaded first, their hooks running now. Throws with the
    /// source's message; nothing of the failed scene stays.
    Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);

    /// The loaded scenes in load order (without the surviving-objects scene and the store).
    const std::vector<Scene*>& LoadedScenes() const { return _loadedView; }
    Scene* GetSceneByName(std::string_view name) const;
    /// The scene new root objects go to; the first loaded scene unless set.
    Scene* ActiveScene() const;
    void SetActiveScene(Scene* scene);
    /// The scene of objects that survive single-mode loads.
    Scene& DontDestroyOnLoadScene() { return *_persistent; }
    /// Moves the root of `object`'s hierarchy into the surviving-objects scene.
    void DontDestroyOnLoad(GameObject* object);
    /// The store of templates: objects there never run hooks. Templates loaded from content
    /// live here.
    Scene& TemplateStore() { return *_store; }

    /// The run-wide resolver that serves objects with no context above them (null: none).
    IResolver* RootResolver() const { return _rootResolver; }
    void SetRootResolver(IResolver* resolver) { _rootResolver = resolver; }

    /// Every T on objects of the loaded and surviving scenes (roots in order, depth first).
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// The first T found the same way, or null.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;

    void TickUpdate();
    void TickFixedUpdate();
    void TickLateUpdate();
    void TickEndOfFrame();
    /// True while a tick is walking the update lists or running destroys (for diagnostics).
    bool IsTicking() const { return _ticking > 0; }

    /// The number of components registered for a kind of update (tests and benchmarks).
    size_t UpdateListSize(int kindIndex) const { return _updateLists[kindIndex].size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend struct LifeCycle;

    void Register(Component* component);
    void Unregister(Component* component);
    void QueueStart(Component* component);
    /// Drops every list entry of a component that is being freed.
    void Forget(Component* component);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    void RunDestroys();
    /// Drops queued destroys of objects and components inside `root`'s subtree (freed now).
    void DropQueued(GameObject& root);
    void RunPendingLoads();
    void RunPendingUnloads();
    void DropScene(Scene* scene);
    void RunList(int kindIndex);
    void RunStarts();
    void Compact(int kindIndex);
    void RefreshLoadedView();
    Scene* BuildScene(const std::string& name, ISceneSource& source);
    ISceneSource* FindSource(const std::string& name) const;

    std::vector<ISceneSource*> _sources;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<Scene*> _loadedView;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _store;
    Scene* _activeScene = nullptr;
    IResolver* _rootResolver = nullptr;
    std::vector<std::shared_ptr<SceneLoadOperation>> _pendingLoads;
    std::vector<Component*> _updateLists[3];
    bool _listDirty[3] = {false, false, false};
    int _walking[3] = {0, 0, 0};
    std::vector<Component*> _startQueue;
    std::vector<Component*> _startBatch;
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    std::vector<GameObject*> _destroyObjectsBatch;
    std::vector<Component*> _destroyComponentsBatch;
    int _ticking = 0;
};

} // namespace Engine

#include "engine/scene/SceneManager.inl"
