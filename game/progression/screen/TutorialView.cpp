/*
 * Draws a moving trail toward a target each time a camera focus ends. OnRun starts WorkAsync,
 * which waits for the screen focus and subscribes to its end events; each event starts a separate
 * DirectedWorkAsync, which takes a trail, moves it frame by frame and hands it to Return. These
 * runs share one cancel source, one path object and the list of taken trails. OnClear therefore
 * stops the events and the runs before it gives the trails back.
 */
#include "game/progression/screen/TutorialView.h"

#include <array>
#include <span>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/TrailRenderer.h"
#include "engine/rx/Observable.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/core/pools/SceneObjectPoolExtension.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/screen/TutorialScreenFocus.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {
// Trails start only when a focus ends, so a few slots cover every run without regrowing.
constexpr size_t kItemsReserved = 4;

// The registry's first player object; a plain walk, as a trail starts often enough to keep a list out.
World::WorldObjectFlow* FirstPlayer(const World::WorldObjectsService& world) {
    for (World::WorldObjectFlow* flow : world.GetObjects())
        if (dynamic_cast<World::IPlayerFlow*>(flow))
            return flow;
    return nullptr;
}

// Moves at most maxStep toward `to` without passing it: 0.5 away with a step of 0.2 it moves 0.2,
// and 0.1 away it returns `to` itself. The zero test keeps the division below from dividing by
// zero even if the step is negative.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0.0f)
        return to;
    return from + delta / distance * maxStep;
}
} // namespace

const Engine::FieldList<TutorialView>& TutorialView::Fields() {
    static const Engine::FieldList<TutorialView> fields = Engine::FieldList<TutorialView>("TutorialView")
                                                              .Field("_enabled", &TutorialView::_enabled)
                                                              .Field("_pool", &TutorialView::_pool)
                                                              .Field("_directedDelay", &TutorialView::_directedDelay)
                                                              .Field("_directedTime", &TutorialView::_directedTime)
                                                              .Field("_directedDistance", &TutorialView::_directedDistance)
                                                              .Field("_directedSpeed", &TutorialView::_directedSpeed);
    return fields;
}

TutorialView::TutorialView() { _items.reserve(kItemsReserved); }

TutorialView::TutorialView(const TutorialView& other)
    : WorldObjectComponentBase(other), _enabled(other._enabled), _pool(other._pool), _directedDelay(other._directedDelay),
      _directedTime(other._directedTime), _directedDistance(other._directedDistance),
      _directedSpeed(other._directedSpeed) {
    _items.reserve(kItemsReserved);
}

TutorialView::~TutorialView() {
    // The running coroutines use this object's members, so their token is cancelled before the
    // members are destroyed.
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
}

void TutorialView::Set(bool enabled, Pools::SceneObjectPoolBehaviour* pool, float directedDelay, float directedTime,
                       float directedDistance, float directedSpeed) {
    _enabled = enabled;
    _pool = pool;
    _directedDelay = directedDelay;
    _directedTime = directedTime;
    _directedDistance = directedDistance;
    _directedSpeed = directedSpeed;
}

// The copy constructor took over the source's pool pointer; the copy map turns it into the one
// meant for this copy.
void TutorialView::OnCopied(const Engine::CopyMap& map) { _pool = map.MapAs(_pool); }

void TutorialView::OnInit() {
    _flow = GetFlow<Utils::Tutorial::TutorialFlow>();
    _world = _flow->Resolve<World::WorldObjectsService>();
    _tutorialScreenPresenter = _flow->Resolve<TutorialScreenPresenter>();
    // The navigation world is optional: without it a run ends before any path is followed.
    _navMesh = _flow->TryResolve<Engine::NavMeshWorld>();
}

void TutorialView::OnRun() {
    // A disabled view returns ahead of the pool check, so it may be authored without a pool.
    if (!_enabled)
        return;
    if (_pool == nullptr)
        throw Engine::InvalidOperationException("TutorialView on '" + GetGameObject()->Name() + "' has no _pool.");
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // When OnRun comes again without a clear, the earlier runs are cancelled so that they do not
    // go on beside the new ones.
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    WorkAsync(_cts->Token()).Forget();
}

void TutorialView::OnClear() {
    // The subscriptions go first, so no focus event can start a new run while the old ones are
    // being cancelled.
    if (auto bag = std::move(_disposable)) {
        bag->Clear();
        bag->Dispose();
    }
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
    // Runs that were cancelled or ended early did not reach Return, so their trails are still
    // listed. The cancel has to come before this loop, or a run could go on moving a trail the
    // pool has already taken back.
    for (Engine::TrailRenderer* trail : _items)
        if (_pool)
            _pool->Push(trail->GetGameObject());
    _items.clear();
}

Engine::Task<> TutorialView::WorkAsync(Engine::CancellationToken ct) {
    // The screen focus exists once the runner has started the task screen.
    co_await Engine::WaitUntil([this] { return _tutorialScreenPresenter->ScreenFocus() != nullptr; }, ct);
    // The token is captured by value, which ties each run to the OnRun that subscribed it, even
    // after _cts has been replaced.
    _disposable->Add(_tutorialScreenPresenter->ScreenFocus()->OnEndFocusSubjectsAsObservable().Subscribe(
        [this, ct](Engine::Transform* const& target) { DirectedWorkAsync(target, ct).Forget(); }));
}

Engine::Task<> TutorialView::DirectedWorkAsync(Engine::Transform* target, Engine::CancellationToken ct) {
    if (!target || target->IsDestroyed())
        co_return;
    // Checked before a trail is taken, so this error does not use up a pooled one. The player is
    // looked up again after the delay, as it may be gone by then.
    if (!FirstPlayer(*_world))
        throw Engine::InvalidOperationException("The path trail found no player in the level.");
    // The target may be destroyed during the delay, so a handle is carried across the wait and the
    // raw pointer is not used again.
    const Engine::Handle<Engine::Transform> targetHandle = target->GetHandleAs<Engine::Transform>();

    Engine::TrailRenderer* trail = Pools::SceneObjectPoolExtension::PopWithComponent<Engine::TrailRenderer>(*_pool, false);
    // Listed before the first wait, so OnClear finds the trail even if the run is cancelled during
    // the delay.
    _items.push_back(trail);
    Engine::Transform* trailTransform = trail->GetTransform();
    trailTransform->SetParent(GetTransform(), false);
    trailTransform->SetLocalPosition(glm::vec3(0.0f));

    co_await Engine::Delay(_directedDelay, ct);

    if (!_path)
        _path = std::make_unique<Engine::NavMeshPath>();
    _path->ClearCorners();
    World::WorldObjectFlow* player = FirstPlayer(*_world);
    if (!player || targetHandle.IsDestroyed())
        co_return;
    const glm::vec3 p = player->GetTransform()->Position();
    const glm::vec3 q = targetHandle.Get()->Position();
    // Both ends of the path are put at the same fixed height: a player at (3, 0, 5) gives a start
    // of (3, 1, 5).
    const glm::vec3 start(p.x, RaisedHeight, p.z);
    trailTransform->SetPosition(start);
    trail->GetGameObject()->SetActive(true);
    if (!_navMesh || !_navMesh->CalculatePath(start, glm::vec3(q.x, RaisedHeight, q.z), Engine::NavMeshAreas::AllAreas, *_path))
        co_return;

    // The path is shared by every trail: its corners are copied before the first wait.
    std::array<glm::vec3, Engine::NavMeshPath::DefaultMaxCorners> corners;
    const int count = _path->GetCornersNonAlloc(std::span<glm::vec3>(corners));
    // With three corners the index runs from 0 to 2; with none, lastIndex is -1 and the loop below
    // just counts the time down.
    const int lastIndex = count - 1;
    int index = 0;
    float remaining = _directedTime;
    // Despite its name the value is used as a time in seconds: it sets how long the trail's tail
    // lasts, and the delay after the loop reads it back.
    trail->SetTime(_directedDistance);
    // A reused trail must not draw a streak from where it last stopped.
    trail->Clear();
    trail->SetEnabled(true);
    co_await Engine::NextFrame(ct);
    while (remaining > 0.0f) {
        const Engine::PlayerLoop* loop = Engine::PlayerLoop::Current();
        // Without a current loop the delta is 0, so neither the trail nor the remaining time moves
        // in that pass.
        const float delta = loop ? loop->DeltaTime() : 0.0f;
        if (index <= lastIndex) {
            const glm::vec3 corner = corners[static_cast<size_t>(index)];
            const glm::vec3 at = MoveTowards(trailTransform->Position(), corner, _directedSpeed * delta);
            trailTransform->SetPosition(at);
            // At most one corner is passed per frame, and what is left of a step is not carried
            // over, so the trail turns at the corner instead of cutting it.
            if (glm::distance(at, corner) < CornerReached)
                ++index;
        }
        // The time runs on after the last corner, so a trail that arrives early rests there until
        // _directedTime is used up.
        remaining -= delta;
        co_await Engine::NextFrame(ct);
    }
    // The trail stays enabled while its tail fades; going back at once would cut the tail off.
    co_await Engine::Delay(trail->Time(), ct);
    Return(trail);
}

void TutorialView::Return(Engine::TrailRenderer* trail) {
    trail->SetEnabled(false);
    _pool->Push(trail->GetGameObject());
    // Once off the list, the trail cannot be pushed a second time by OnClear.
    std::erase(_items, trail);
}

} // namespace Tarnvale::Gameplay::Tutorial
