/*
 * Runs the world of scenes: it loads and unloads them, dispatches Start and the three kinds of
 * update, and frees destroyed objects. Most requests only fill a queue (loads, Starts, destroys)
 * that a later tick drains, while LoadSceneNow does its work at once. A single-mode LoadScene
 * needs TickEndOfFrame to unload the old scenes before a later TickUpdate builds the new one.
 * Components remember their slot in the update lists and the start queue, so removal just nulls an
 * entry, and the gaps in the update lists are closed after the walk.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ISceneSource.h"
#include "engine/scene/LifeCycle.h"

namespace Engine {

namespace {

// This index order is shared by _updateLists, _listDirty, each component's _updateSlot and the
// hook names and branches in RunList: 0 is Update, 1 FixedUpdate, 2 LateUpdate. Change them
// together.
constexpr UpdateKind KindOf[3] = {UpdateKind::Update, UpdateKind::FixedUpdate, UpdateKind::LateUpdate};

// A counter and not a flag, so nested ticks keep IsTicking() true until the outermost one ends,
// also when an exception leaves the scope.
struct TickScope {
    explicit TickScope(int& counter) : _counter(counter) { ++_counter; }
    ~TickScope() { --_counter; }
    int& _counter;
};

} // namespace

SceneManager::SceneManager()
    : _persistent(new Scene(*this, "DontDestroyOnLoad", SceneState::Loaded)),
      _store(new Scene(*this, "Templates", SceneState::Store)) {}

SceneManager::~SceneManager() {
    // Live objects get their OnDisable and OnDestroy, as at the end of a frame.
    try {
        // Walks a copy, because UnloadScene rebuilds _loadedView on each unload.
        for (Scene* scene : std::vector<Scene*>(_loadedView))
            UnloadScene(scene);
        // UnloadScene refuses the persistent scene, so its roots are destroyed by hand here.
        for (auto& root : _persistent->_roots)
            GameObject::Destroy(root.get());
        RunDestroys();
    } catch (const std::exception& e) {
        // An exception that left the destructor would end the program, so it is logged and the
        // teardown goes on.
        Log::Error("Scenes couldn't be shut down cleanly: {}", e.what());
    }
    // Scenes go first, while the lists their components leave are still here.
    _scenes.clear();
    // Members are destroyed in reverse order of declaration, so without these explicit resets the
    // update lists would be gone before the two scenes declared above them.
    _persistent.reset();
    _store.reset();
}

void SceneManager::AddSceneSource(ISceneSource* source) {
    // Null and a source that is already listed are ignored, so adding twice is harmless and keeps
    // the first position.
    if (source && std::find(_sources.begin(), _sources.end(), source) == _sources.end())
        _sources.push_back(source);
}

void SceneManager::RemoveSceneSource(ISceneSource* source) {
    _sources.erase(std::remove(_sources.begin(), _sources.end(), source), _sources.end());
}

ISceneSource* SceneManager::FindSource(const std::string& name) const {
    // With a name known to several sources, the one added first wins.
    for (ISceneSource* source : _sources)
        if (source->HasScene(name))
            return source;
    return nullptr;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->_name = name;
    op->_mode = mode;
    // An unknown name never enters the queue: the caller gets an operation that is already done
    // and carries the error, and nothing is unloaded.
    if (!FindSource(name)) {
        op->_done = true;
        op->_error = fmt::format("Scene '{}' couldn't be loaded: no scene source has it", name);
        Log::Error("{}", op->_error);
        return op;
    }
    // An additive load has nothing to unload, so it is ready for the next TickUpdate. A
    // single-mode load stays false until TickEndOfFrame has unloaded the old scenes.
    op->_unloaded = mode == LoadSceneMode::Additive;
    _pendingLoads.push_back(op);
    return op;
}

Scene* SceneManager::CreateScene(const std::string& name) {
    _scenes.push_back(std::unique_ptr<Scene>(new Scene(*this, name, SceneState::Loaded)));
    RefreshLoadedView();
    if (!_activeScene)
        _activeScene = _scenes.back().get();
    return _scenes.back().get();
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    ISceneSource* source = FindSource(name);
    // Checked before the unload below, so an unknown name leaves the loaded scenes alone. A
    // failure later, in BuildScene, comes after they are gone.
    if (!source)
        throw KeyNotFoundException(fmt::format("Scene '{}' couldn't be loaded: no scene source has it", name));
    if (mode == LoadSceneMode::Single) {
        for (Scene* scene : std::vector<Scene*>(_loadedView))
            UnloadScene(scene);
        // The destroys must run first, since RunPendingUnloads drops only scenes whose root list
        // is empty.
        RunDestroys();
        RunPendingUnloads();
    }
    return BuildScene(name, *source);
}

Scene* SceneManager::BuildScene(const std::string& name, ISceneSource& source) {
    // The scene is in _scenes from here on, but _loadedView is not refreshed until it is Loaded,
    // so LoadedScenes and GetSceneByName don't show it half built.
    _scenes.push_back(std::unique_ptr<Scene>(new Scene(*this, name, SceneState::Building)));
    Scene* scene = _scenes.back().get();
    try {
        source.BuildScene(name, *scene);
        // Contexts and injection run while the scene is still Building: no hook has run yet, so a
        // failure here can still drop every object at once.
        ++scene->_rootsLock;
        // The roots lock is a plain counter, so it has to be lowered on the failure path as well
        // as after the block.
        try {
            std::vector<GameObject*> roots;
            scene->GetRootGameObjects(roots);
            LifeCycle::InjectRoots(roots.data(), roots.size(), nullptr, true);
        } catch (...) {
            --scene->_rootsLock;
            throw;
        }
        --scene->_rootsLock;
    } catch (...) {
        // Frees the half-built scene with its objects; the exception then goes on to the caller.
        _scenes.pop_back();
        throw;
    }
    // The state must change before the Refresh loop below, because hooks run only for a live
    // scene.
    scene->_state = SceneState::Loaded;
    RefreshLoadedView();
    if (!_activeScene)
        _activeScene = scene;
    ++scene->_rootsLock;
    // Works by index under the roots lock, which guards the list while Refresh brings each root to
    // life.
    for (size_t i = 0; i < scene->_roots.size(); ++i)
        LifeCycle::Refresh(*scene->_roots[i], true);
    --scene->_rootsLock;
    return scene;
}

void SceneManager::UnloadScene(Scene* scene) {
    // The persistent scene and the template store can't be unloaded. A second call for the same
    // scene does nothing, as its state is no longer Loaded.
    if (!scene || scene == _persistent.get() || scene == _store.get() || scene->_state != SceneState::Loaded)
        return;
    scene->_state = SceneState::Unloaded;
    // The Scene itself stays allocated after this call: RunPendingUnloads drops it once its last
    // root has been freed.
    for (auto& root : scene->_roots)
        GameObject::Destroy(root.get());
    RefreshLoadedView();
    // Needs the refreshed view: the active role passes to the oldest scene still loaded, or to
    // null when none is left.
    if (_activeScene == scene)
        _activeScene = _loadedView.empty() ? nullptr : _loadedView.front();
}

void SceneManager::RunPendingUnloads() {
    // Unloaded scenes whose objects have all been destroyed are dropped.
    for (size_t i = 0; i < _scenes.size();) {
        // After an erase the next scene has moved into slot i, so the index advances only when
        // nothing was erased.
        if (_scenes[i]->_state == SceneState::Unloaded && _scenes[i]->_roots.empty())
            _scenes.erase(_scenes.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void SceneManager::RefreshLoadedView() {
    _loadedView.clear();
    for (const auto& scene : _scenes)
        if (scene->_state == SceneState::Loaded)
            _loadedView.push_back(scene.get());
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (Scene* scene : _loadedView)
        if (scene->Name() == name)
            return scene;
    return nullptr;
}

Scene* SceneManager::ActiveScene() const {
    return _activeScene;
}

void SceneManager::SetActiveScene(Scene* scene) {
    // Null is refused too, so the active scene can be chosen here but not cleared.
    if (!scene || !scene->IsLoaded())
        throw ArgumentException("Only a loaded scene can be the active scene");
    _activeScene = scene;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed())
        return;
    // The whole hierarchy moves even when a child is passed, because a scene's list holds only
    // roots.
    Transform* root = object->GetTransform()->Root();
    GameObject& rootObject = *root->GetGameObject();
    if (rootObject._scene == _persistent.get())
        return;
    if (rootObject._scene == _store.get())
        throw InvalidOperationException(fmt::format("Template '{}' cannot be kept across scene loads", rootObject.Name()));
    GameObject::ThrowIfListLocked(nullptr, *rootObject._scene, "keep", rootObject.Name());
    auto& roots = rootObject._scene->_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &rootObject; });
    // Ownership is taken out before the erase; erasing the entry first would free the whole tree.
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    struct Assign {
        static void Tree(GameObject& o, Scene* s) {
            o._scene = s;
            for (auto& child : o._children)
                Tree(*child, s);
        }
    };
    // Each object keeps its own scene pointer. One left unchanged would still point at the old
    // scene, which may be unloaded and freed.
    Assign::Tree(rootObject, _persistent.get());
    _persistent->_roots.push_back(std::move(owned));
}

// Appends the component to the list of each update kind it uses and notes its position. A slot of
// -1 means "not in that list", so registering twice adds nothing.
void SceneManager::Register(Component* c) {
    for (int k = 0; k < 3; ++k)
        if (HasFlag(c->_updateKinds, KindOf[k]) && c->_updateSlot[k] < 0) {
            c->_updateSlot[k] = static_cast<int>(_updateLists[k].size());
            _updateLists[k].push_back(c);
        }
}

// Nulls the entry instead of erasing it: a walk by index may be under way, and the slots of the
// other components stay right. Compact closes the gap later.
void SceneManager::Unregister(Component* c) {
    for (int k = 0; k < 3; ++k)
        if (c->_updateSlot[k] >= 0) {
            _updateLists[k][static_cast<size_t>(c->_updateSlot[k])] = nullptr;
            c->_updateSlot[k] = -1;
            _listDirty[k] = true;
        }
}

void SceneManager::QueueStart(Component* c) {
    // A component has at most one pending Start, however often it is queued.
    if (c->_startQueued)
        return;
    c->_startQueued = true;
    c->_startSlot = static_cast<int>(_startQueue.size());
    _startQueue.push_back(c);
}

void SceneManager::Forget(Component* c) {
    Unregister(c);
    if (c->_startQueued && c->_startSlot >= 0) {
        const auto slot = static_cast<size_t>(c->_startSlot);
        // RunStarts swaps the queue and the batch whole, so a slot is valid in whichever vector
        // holds the component. If c sits at slot 2 of the batch, a newer component may hold slot 2
        // of the queue, so the pointer is compared before the entry is nulled.
        for (auto* queue : {&_startQueue, &_startBatch})
            if (slot < queue->size() && (*queue)[slot] == c)
                (*queue)[slot] = nullptr;
    }
    c->_startQueued = false;
}

void SceneManager::QueueDestroy(GameObject* object) {
    _destroyObjects.push_back(object);
}

void SceneManager::QueueDestroy(Component* component) {
    _destroyComponents.push_back(component);
}

// IsChildOf counts an object as its own child, so entries for `root` itself go too. Call it while
// the subtree still exists, as the test reads the transforms of the queued objects.
void SceneManager::DropQueued(GameObject& root) {
    const Transform* top = root.GetTransform();
    auto inside = [top](const GameObject* o) { return o->GetTransform()->IsChildOf(top); };
    _destroyObjects.erase(std::remove_if(_destroyObjects.begin(), _destroyObjects.end(), inside), _destroyObjects.end());
    _destroyComponents.erase(std::remove_if(_destroyComponents.begin(), _destroyComponents.end(),
                                            [&](const Component* c) { return inside(c->GetGameObject()); }),
                             _destroyComponents.end());
}

// Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C] and C's slot goes from
// 2 to 1. It must not run during a walk of the same list, since entries would shift under the
// index.
void SceneManager::Compact(int k) {
    auto& list = _updateLists[k];
    size_t out = 0;
    for (Component* c : list)
        if (c) {
            c->_updateSlot[k] = static_cast<int>(out);
            list[out++] = c;
        }
    list.resize(out);
    _listDirty[k] = false;
}

void SceneManager::RunList(int k) {
    static constexpr const char* HookNames[3] = {"Update", "FixedUpdate", "LateUpdate"};
    TickScope scope(_ticking);
    auto& list = _updateLists[k];
    // The size is re-read: components enabled during the walk join it at the end.
    for (size_t i = 0; i < list.size(); ++i) {
        // The pointer is copied out, because a hook that registers components can make the vector
        // reallocate. Null entries were left by Unregister.
        Component* c = list[i];
        if (!c || c->IsDestroyed())
            continue;
        LifeCycle::Guard(*c, HookNames[k], [&] {
            if (k == 0)
                c->Update();
            else if (k == 1)
                c->FixedUpdate();
            else
                c->LateUpdate();
        });
    }
    if (_listDirty[k])
        Compact(k);
}

void SceneManager::RunStarts() {
    if (_startQueue.empty())
        return;
    TickScope scope(_ticking);
    // Starts queued by these Starts wait for the next run.
    _startBatch.swap(_startQueue);
    for (size_t i = 0; i < _startBatch.size(); ++i) {
        Component* c = _startBatch[i];
        if (!c)
            continue;
        // Both marks are cleared before anything else, so a component skipped below can be queued
        // again later.
        c->_startQueued = false;
        c->_startSlot = -1;
        // Disabled again before its Start: it is queued anew by its next OnEnable.
        if (!c->_enableCalled || c->IsDestroyed() || c->_started)
            continue;
        // Set before the call, so the component already counts as started while its own Start
        // runs.
        c->_started = true;
        LifeCycle::Guard(*c, "Start", [&] { c->Start(); });
        // Start may have disabled or destroyed its own component, so this is tested again.
        // Registering after Start keeps the first update from coming before it.
        if (c->_enableCalled && !c->IsDestroyed())
            Register(c);
    }
    // Clearing keeps the capacity, so the two swapped vectors reuse their memory from frame to
    // frame.
    _startBatch.clear();
}

void SceneManager::TickUpdate() {
    // Loads come first so that Starts queued by a new scene run in this same tick, followed by
    // their first Update.
    RunPendingLoads();
    RunStarts();
    RunList(0);
}

void SceneManager::TickFixedUpdate() {
    // Starts are run here too, so a component enabled since the last tick gets its Start before
    // its first FixedUpdate.
    RunStarts();
    RunList(1);
}

void SceneManager::TickLateUpdate() {
    RunList(2);
}

void SceneManager::TickEndOfFrame() {
    RunDestroys();
    bool unloadedAny = false;
    // Single-mode loads asked for in the same frame share one unload: the first does it, the
    // others are only marked ready.
    for (auto& op : _pendingLoads)
        if (!op->_unloaded) {
            op->_unloaded = true;
            if (!unloadedAny)
                for (Scene* scene : std::vector<Scene*>(_loadedView))
                    UnloadScene(scene);
            unloadedAny = true;
        }
    // The pass above ran before the unload, so the objects of the unloaded scenes need one of
    // their own; RunPendingUnloads then finds their root lists empty.
    if (unloadedAny)
        RunDestroys();
    RunPendingUnloads();
    // Catches removals made outside a walk, such as those of the destroys just run.
    for (int k = 0; k < 3; ++k)
        if (_listDirty[k])
            Compact(k);
}

void SceneManager::RunPendingLoads() {
    if (_pendingLoads.empty())
        return;
    // Loads that are still waiting for their unload stay queued.
    std::vector<std::shared_ptr<SceneLoadOperation>> ready;
    // Ready loads are moved out of the queue before any is built: hooks of a new scene may call
    // LoadScene, which appends to _pendingLoads and would invalidate this iterator.
    for (auto it = _pendingLoads.begin(); it != _pendingLoads.end();) {
        if ((*it)->_unloaded) {
            ready.push_back(*it);
            it = _pendingLoads.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& op : ready) {
        // Looked up again, since the source found by LoadScene may have been removed in the
        // meantime.
        ISceneSource* source = FindSource(op->_name);
        try {
            if (!source)
                throw KeyNotFoundException(fmt::format("no scene source has scene '{}'", op->_name));
            op->_scene = BuildScene(op->_name, *source);
            // BuildScene sets the active scene only when there is none, so a single-mode load has
            // to take the role explicitly.
            if (op->_mode == LoadSceneMode::Single)
                _activeScene = op->_scene;
        } catch (const std::exception& e) {
            // The failure is kept in the operation and not rethrown, so the remaining loads still
            // run.
            op->_error = fmt::format("Scene '{}' couldn't be loaded: {}", op->_name, e.what());
            Log::Error("{}", op->_error);
        }
        op->_done = true;
    }
}

void SceneManager::RunDestroys() {
    TickScope scope(_ticking);
    // Hooks run by these destroys can queue more. The swaps below send those into the emptied
    // lists, and the loop goes on until nothing is left, so they are freed in this same call.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        _destroyObjectsBatch.swap(_destroyObjects);
        _destroyComponentsBatch.swap(_destroyComponents);
        // Components whose object goes too are freed with it.
        for (Component* c : _destroyComponentsBatch)
            if (!c->_gameObject->IsDestroyed())
                LifeCycle::DestroyComponentNow(*c);
        _destroyComponentsBatch.clear();
        // An object below another queued object goes with that one: skip it before anything is
        // freed, while every pointer in the batch is still valid.
        for (GameObject*& o : _destroyObjectsBatch)
            for (GameObject* p = o->_parent; p; p = p->_parent)
                if (p->_destroyRequested) {
                    o = nullptr;
                    break;
                }
        // Only the topmost queued objects remain: with A and its child B both queued, B's entry is
        // null and A takes B with it.
        for (GameObject* o : _destroyObjectsBatch)
            if (o)
                LifeCycle::DestroyObjectNow(*o);
        _destroyObjectsBatch.clear();
    }
}

} // namespace Engine
