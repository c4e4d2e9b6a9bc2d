/*
 * World objects of an expedition whose state outlives a restart: a selection that shows one zone,
 * a door that opens once, and a spawner that gives out one weapon target. On init, the flows fetch
 * their saved object by id and keep its components, and later changes are written straight into
 * these. The zone selection applies its saved index during init, the door its saved state when it
 * runs. The spawner takes its template index, health and death count from its flow's components,
 * so an unfinished target comes back with its health and a destroyed one stays away.
 */
#include "game/expeditions/world/ExpeditionWorldFlows.h"

#include "engine/anim/SplineAnimate.h"
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/combat/health/Health.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorageExtension.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/interaction/pickups/OneTimePickupTrigger.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/popups/ProgressScreen.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/ExpeditionWeaponTargetsPool.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Expeditions {

namespace {
namespace WorldExt = Persistence::PersistenceServiceExtension;

// The id is the key of the saved object, so a flow without one cannot keep state and init stops
// with an exception. A first start creates the object.
std::shared_ptr<Persistence::PersistentObject> SavedObjectOf(World::WorldObjectFlow& flow) {
    const auto& id = flow.Id();
    if (!id)
        throw Engine::InvalidOperationException("World object '" + flow.ObjectName() + "' has no id.");
    return WorldExt::GetOrCreate(*flow.Resolve<Persistence::LevelPersistenceService>(), *id);
}

/// The existing component, or a new one holding `initial`.
template <typename T, typename V>
std::shared_ptr<T> ExistingOr(Persistence::PersistentObject& object, V initial) {
    // The initial value is not applied to a component that exists, as that would wipe loaded
    // progress. Callers pass -1 for "nothing yet", because 0 is a usable index and a usable health
    // value.
    if (auto existing = object.FirstOrDefault<T>()) {
        object.SetBindingObserver(*existing);
        return existing;
    }
    auto added = object.Add<T>();
    added->SetValue(initial);
    return added;
}

// The search includes inactive children, so a Health is found even while its object is switched
// off.
Combat::Health* FirstHealth(World::WorldObjectFlow& flow) {
    return flow.GetGameObject()->GetComponentInChildren<Combat::Health>(true);
}
} // namespace

// ---- zone selection ----

bool ExpeditionZoneSelectionFlow::IsBossZone(const Engine::GameObject* zone) {
    // The component has to be on the zone object itself; one on a child does not count. A null
    // zone counts as no boss zone.
    return zone && zone->GetComponent<ExpeditionsBossZoneFlowBase>() != nullptr;
}

// Gives -1 before OnInit has fetched the component, and also while no zone has been drawn.
int ExpeditionZoneSelectionFlow::SelectedIndex() const {
    return _zoneSelectionIndexPersistentComponent ? _zoneSelectionIndexPersistentComponent->Value() : -1;
}

// The rules are tried in order: a boss level takes the first boss zone, then the expedition index
// is used if it names a normal zone, or a random normal zone if the index is not in use. With
// zones A, B and a boss zone, a boss level gives 2 and index 1 gives 1. A boss level without a
// boss zone goes on to the later rules. The list must not be empty, as the result is used as an
// index.
int ExpeditionZoneSelectionFlow::DrawZone(bool isBossLevel, int expeditionIndex) {
    const int count = static_cast<int>(_zones.size());
    if (isBossLevel)
        for (int i = 0; i < count; ++i)
            if (IsBossZone(_zones[static_cast<size_t>(i)]))
                return i;
    if (_indexFromExpeditions && expeditionIndex >= 0 && expeditionIndex < count &&
        !IsBossZone(_zones[static_cast<size_t>(expeditionIndex)]))
        return expeditionIndex;
    if (!_indexFromExpeditions) {
        // Draw only among the zones a normal run may show, so the draw always ends.
        std::vector<int> open;
        for (int i = 0; i < count; ++i)
            if (!IsBossZone(_zones[static_cast<size_t>(i)]))
                open.push_back(i);
        // The upper bound of Range is exclusive, so the result fits as an index into the list of
        // open zones. The value returned is the zone's index in _zones, not its position in that
        // shorter list.
        if (!open.empty())
            return open[static_cast<size_t>(Utils::Random::EngineRandom::Range(0, static_cast<int>(open.size())))];
    }
    // The fallback keeps an index that is in range, even that of a boss zone, and otherwise takes
    // 0: with 3 zones, index 2 stays 2, while 5 or -1 becomes 0.
    const int fallback = expeditionIndex >= 0 && expeditionIndex < count ? expeditionIndex : 0;
    Engine::Log::Error("[Expeditions] Zone selection '{}' has no zone without a boss zone to draw (expedition index {}); "
                       "showing zone {}",
                       ObjectName(), expeditionIndex, fallback);
    return fallback;
}

void ExpeditionZoneSelectionFlow::OnInit() {
    auto object = SavedObjectOf(*this);
    auto expeditions = TryResolve<ExpeditionsService>();
    _zoneSelectionIndexPersistentComponent = ExistingOr<Persistence::ExpeditionZoneSelectionIndexPersistentComponent>(*object, -1);
    // DrawZone and the indexing below need at least one zone. The component is already set here,
    // so SelectedIndex still works.
    if (_zones.empty())
        return;
    const int count = static_cast<int>(_zones.size());
    int saved = _zoneSelectionIndexPersistentComponent->Value();
    // -1 is valid and means not drawn yet. With 3 zones, saved values from 0 to 2 are used as they
    // are, while 3 or -2 leads to a new draw.
    if (saved >= count || saved < -1) {
        // A broken save would stop every start of the level: choose again.
        Engine::Log::Error("[Expeditions] Zone selection '{}' saves zone {}, max index is {}; choosing again", ObjectName(),
                           saved, count - 1);
        saved = -1;
    }
    if (saved == -1) {
        ExpeditionsFlow* current = expeditions ? expeditions->CurrentExpedition() : nullptr;
        const bool isBoss = current && current->GetExpeditionInfo() && current->GetExpeditionInfo()->Config.Quest.IsBossLevel;
        int expeditionIndex = -1;
        // The expedition's index is needed just for a new draw in this mode, so a selection with a
        // valid saved zone also starts without a current expedition.
        if (_indexFromExpeditions) {
            if (!current)
                throw Engine::InvalidOperationException("not on an expedition");
            expeditionIndex = current->ExpeditionIndex();
        }
        saved = DrawZone(isBoss, expeditionIndex);
        // Storing the drawn index makes the next start skip the draw and show the same zone.
        _zoneSelectionIndexPersistentComponent->SetValue(saved);
    }
    // The zones are all switched off first, so whichever were on in the scene, at most one is on
    // afterwards.
    for (auto* zone : _zones)
        if (zone)
            zone->SetActive(false);
    Engine::GameObject* chosen = _zones[static_cast<size_t>(saved)];
    // The slot of the chosen index may be empty; then no zone is shown.
    if (!chosen)
        return;
    // The zone is switched on before its world objects are looked up, because the lookup below
    // does not ask for inactive ones.
    chosen->SetActive(true);
    if (_forceInitObjects)
        if (auto world = TryResolve<World::WorldObjectsService>())
            for (auto* flow : chosen->GetComponentsInChildren<World::WorldObjectFlow>())
                if (flow != this)
                    world->AddObject(*flow);
}

void ExpeditionZoneSelectionFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    // The loop variable is a reference to the pointer, so the mapped zone is written back into the
    // list. Without this, a copied selection would switch the zones of the object it was copied
    // from.
    for (auto*& zone : _zones)
        zone = map.MapAs(zone);
}

const Engine::FieldList<ExpeditionZoneSelectionFlow>& ExpeditionZoneSelectionFlow::Fields() {
    // The list is built at the first call and shared by later ones. It starts from the base flow's
    // fields, and the saved index is not among them because it lives in the saved object.
    static const Engine::FieldList<ExpeditionZoneSelectionFlow> fields =
        Engine::FieldList<ExpeditionZoneSelectionFlow>("ExpeditionZoneSelectionFlow")
            .Base(WorldObjectFlow::Fields())
            .Field("_zones", &ExpeditionZoneSelectionFlow::_zones)
            .Field("_forceInitObjects", &ExpeditionZoneSelectionFlow::_forceInitObjects)
            .Field("_indexFromExpeditions", &ExpeditionZoneSelectionFlow::_indexFromExpeditions);
    return fields;
}

// ---- door ----

DoorFlow::DoorFlow(const DoorFlow& other)
    : WorldObjectFlow(other), _trigger(other._trigger), _doorAnimate(other._doorAnimate), _doorRotation(other._doorRotation),
      _uiInteraction(other._uiInteraction), _doorStartAngle(other._doorStartAngle), _doorEndAngle(other._doorEndAngle),
      _circlePopupDuration(other._circlePopupDuration) {}

// Gives false until OnInit has fetched the component, even if the door was opened in an earlier
// session.
bool DoorFlow::IsComplete() const { return _doorPersistentComponent && _doorPersistentComponent->Value(); }

Gameplay::Ui::ProgressScreen* DoorFlow::ProgressScreen() const {
    return _progressScreenPresenter ? _progressScreenPresenter->Screen() : nullptr;
}

void DoorFlow::OnInit() {
    _doorPersistentComponent = SavedObjectOf(*this)->GetOrAdd<Persistence::DoorPersistentComponent>();
    // The door is first put at its start angle, whatever is saved. OnRunAsync then turns an
    // already opened door to its end angle.
    if (_doorRotation)
        _doorRotation->SetLocalEulerAngles({0.0f, 0.0f, _doorStartAngle});
    _gameplayScreenPresenter = TryResolve<Hud::GameplayScreenPresenter>();
}

Engine::Task<> DoorFlow::OnRunAsync(Engine::CancellationToken ct) {
    // A door opened earlier goes straight to its final look, without waiting for the trigger or
    // playing the opening again.
    if (IsComplete()) {
        if (_doorAnimate)
            _doorAnimate->SetElapsedTime(1.0f);
        if (_doorRotation)
            _doorRotation->SetLocalEulerAngles({0.0f, 0.0f, _doorEndAngle});
        if (_uiInteraction)
            _uiInteraction->SetActive(false);
        co_return;
    }
    // The trigger is checked after the branch above, so a door that is already open can do without
    // one.
    if (!_trigger)
        throw Engine::InvalidOperationException("Door '" + ObjectName() + "' has no _trigger.");
    // One entry into the trigger is enough. The wait that follows does not check whether the
    // player stays there; just the token can end it early.
    co_await Engine::FirstAsync(_trigger->OnEnterInteractAsObservable(), ct);
    if (_gameplayScreenPresenter) {
        _progressScreenPresenter = _gameplayScreenPresenter->ScreenPopups().ShowScreen<Gameplay::Ui::ProgressScreenPresenter, Gameplay::Ui::ProgressScreen>(
            _trigger->GetTransform(), Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
        // The opening takes _circlePopupDuration on each of the three paths: shown on the progress
        // screen, waited out when the presenter gives no screen, or waited out when there is no
        // presenter.
        if (auto* screen = ProgressScreen())
            co_await screen->ShowProgressPopupAsync(_circlePopupDuration, ct, 0.0f);
        else
            co_await Engine::Delay(_circlePopupDuration, ct);
        _progressScreenPresenter->Stop();
    } else {
        co_await Engine::Delay(_circlePopupDuration, ct);
    }
    // The door counts as open before it moves, so leaving the level during the movement still
    // gives an open door next time. Cancelling during the wait above leaves it closed.
    _doorPersistentComponent->SetValue(true);
    if (_doorAnimate) {
        _doorAnimate->Play();
        // Read through a handle: a level unloading during the slide frees the door first.
        const auto animate = _doorAnimate->GetHandleAs<Engine::SplineAnimate>();
        // The lambda copies the handle and does not touch the door itself. A destroyed animation
        // also ends the wait, which would otherwise keep asking a freed object.
        const auto stopped = [animate] { return !animate || !animate->IsPlaying(); };
        co_await Engine::WaitUntil(stopped, ct);
        // If the animation is gone, the door may be gone with it, so no member may be read after
        // this point.
        if (!animate)
            co_return;
    }
    if (_uiInteraction)
        _uiInteraction->SetActive(false);
    if (!_doorRotation)
        co_return;
    // The turn is animated when a tween manager exists. Otherwise the end angle is set at once, so
    // the door ends up in the same position either way.
    if (Engine::TweenManager::TryCurrent())
        Engine::Tweens::LocalRotate(_doorRotation, {0.0f, 0.0f, _doorEndAngle}, 1.0f);
    else
        _doorRotation->SetLocalEulerAngles({0.0f, 0.0f, _doorEndAngle});
}

void DoorFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    // These four references point into the hierarchy and have to be moved over to the copy's own
    // objects. The copy constructor leaves out the saved component and the presenters, which the
    // copy gets from its own init and run.
    _trigger = map.MapAs(_trigger);
    _doorAnimate = map.MapAs(_doorAnimate);
    _doorRotation = map.MapAs(_doorRotation);
    _uiInteraction = map.MapAs(_uiInteraction);
}

const Engine::FieldList<DoorFlow>& DoorFlow::Fields() {
    // The seven fields match those taken by the copy constructor. A new setting has to be added in
    // both places, and in OnCopied as well if it refers to a scene object.
    static const Engine::FieldList<DoorFlow> fields = Engine::FieldList<DoorFlow>("DoorFlow")
                                                          .Base(WorldObjectFlow::Fields())
                                                          .Field("_trigger", &DoorFlow::_trigger)
                                                          .Field("_doorAnimate", &DoorFlow::_doorAnimate)
                                                          .Field("_doorRotation", &DoorFlow::_doorRotation)
                                                          .Field("_uiInteraction", &DoorFlow::_uiInteraction)
                                                          .Field("_doorStartAngle", &DoorFlow::_doorStartAngle)
                                                          .Field("_doorEndAngle", &DoorFlow::_doorEndAngle)
                                                          .Field("_circlePopupDuration", &DoorFlow::_circlePopupDuration);
    return fields;
}

// ---- weapon-target spawner ----

void ExpeditionWorldObjectSpawnerFlow::OnInit() {
    // One saved object holds three values: how many objects have died, which template was drawn
    // and how much health is left. The last two start at -1, meaning not drawn and no health
    // saved.
    auto object = SavedObjectOf(*this);
    _died = object->GetOrAdd<Persistence::SpawnerAmountPersistentComponent>();
    _index = ExistingOr<Persistence::SpawnerIndexPersistentComponent>(*object, -1);
    _health = ExistingOr<Persistence::SpawnerHealthPersistentComponent>(*object, -1.0f);
}

const Engine::FieldList<ExpeditionWorldObjectSpawnerFlow>& ExpeditionWorldObjectSpawnerFlow::Fields() {
    // The type adds no fields of its own. Its three components are fetched in OnInit and are not
    // settings.
    static const Engine::FieldList<ExpeditionWorldObjectSpawnerFlow> fields =
        Engine::FieldList<ExpeditionWorldObjectSpawnerFlow>("ExpeditionWorldObjectSpawnerFlow")
            .Base(WorldObjectsSpawnerFlow::Fields());
    return fields;
}

void ExpeditionWorldObjectSpawner::OnInit() {
    // The base init runs before the flow is asked for, and the flow has to be known before the
    // pool can be resolved through it.
    WorldObjectsSpawnerBase::OnInit();
    _flow = GetFlow<ExpeditionWorldObjectSpawnerFlow>();
    _pool = &_flow->Resolve<World::GameplayPoolsService>()->Get<World::ExpeditionWeaponTargetsPool>();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // A new init lifts an earlier refusal, so a template without Health is tried again once and
    // reported again.
    _refused = false;
}

void ExpeditionWorldObjectSpawner::OnClear() {
    // The wait is cancelled and the health subscription dropped, but the saved values stay, so the
    // object can return with its health after a restart.
    EndRunWait();
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
}

void ExpeditionWorldObjectSpawner::EndRunWait() {
    // May be called repeatedly: once the source is gone, nothing happens. The running wait,
    // OnDespawn and OnClear all end up here, in whatever order they come.
    if (_onRunObjectCts) {
        _onRunObjectCts->Cancel();
        _onRunObjectCts.reset();
    }
}

bool ExpeditionWorldObjectSpawner::CanSpawn(float) {
    // One object at a time and one death in total. The saved count rises from 0 to 1 when the
    // object despawns, which blocks further spawns, also after a restart, until the saved object
    // is removed.
    return !_refused && _flow && _flow->Objects().empty() && _flow->DiedObjectsPersistence() && _flow->DiedObjectsPersistence()->Value() < 1;
}

std::shared_ptr<World::WorldObjectId> ExpeditionWorldObjectSpawner::CalcNextObjectId() {
    const auto& ids = _flow->ObjectIds();
    // Without ids there is nothing to draw from, and CreateObject answers a null id with null.
    if (ids.empty())
        return nullptr;
    auto& index = *_flow->SpawnedObjectIndexPersistence();
    const int count = static_cast<int>(ids.size());
    // -1 is allowed, as it means not drawn yet. With 3 ids, a saved 3 or -2 is reset to -1 so that
    // the next step draws again and does not read past the list.
    if (index.Value() >= count || index.Value() < -1) {
        Engine::Log::Error("[Expeditions] Spawner '{}' saves object index {} of its {} ids; drawing again",
                           _flow->ObjectName(), index.Value(), count);
        index.SetValue(-1);
    }
    // The draw happens once and is stored, so a restart brings the same template back. This
    // matters because the saved health belongs to that template.
    if (index.Value() == -1)
        index.SetValue(Utils::Random::EngineRandom::Range(0, count));
    return ids[static_cast<size_t>(index.Value())];
}

World::WorldObjectFlow* ExpeditionWorldObjectSpawner::CreateObject(const std::shared_ptr<World::WorldObjectId>& id,
                                                                   Engine::Transform*, bool activateOnPop) {
    if (!id || !_pool)
        return nullptr;
    Engine::GameObject* object = Pools::KeyedSceneObjectPoolsStorageExtension::Pop(*_pool, *id, activateOnPop);
    // A pool that gives out nothing does not set _refused, so CanSpawn does not rule out another
    // attempt.
    if (!object)
        return nullptr;
    auto* flow = object->GetComponent<World::WorldObjectFlow>();
    Combat::Health* health = flow ? FirstHealth(*flow) : nullptr;
    if (!flow || !health) {
        // Its health is what the spawner keeps: without one there is nothing to restore or end.
        Engine::Log::Error("[Expeditions] Spawner '{}': the template '{}' has no Health; nothing spawned",
                           _flow->ObjectName(), object->Name());
        // The object came from the pool and is not used, so it goes back under the same id.
        Pools::KeyedSceneObjectPoolsStorageExtension::Push(*_pool, *id, object);
        // Without this flag, CanSpawn would stay true and the same unusable template would be
        // popped and reported over and over.
        _refused = true;
        return nullptr;
    }
    // The spawner stores the health itself, in its flow's saved object, so the Health component
    // must not keep a record of its own.
    health->SetWithPersistence(false);
    // The id is remembered together with the flow because DestroyObject needs it to return the
    // object to the pool.
    _liveIds.emplace_back(flow, id);
    return flow;
}

void ExpeditionWorldObjectSpawner::OnSpawn() {
    if (_flow->Objects().empty())
        return;
    auto* health = FirstHealth(*_flow->Objects().front());
    if (!health)
        return;
    auto saved = _flow->SpawnerObjectHealthPersistence();
    // The saved health is applied before the subscription starts, so the object's own starting
    // health cannot overwrite it. A fresh spawner holds -1 and leaves the starting health alone,
    // while a saved 40 is put back as 40 and a saved 0 counts as well.
    if (saved->Value() >= 0.0f)
        health->HealthProp().SetValue(saved->Value());
    // The lambda shares ownership of the component, which therefore outlives the subscription. The
    // subscription ends when _disposable is disposed, in OnDespawn or OnClear.
    Engine::AddTo(health->HealthProp().Subscribe([saved](float value) { saved->SetValue(value); }), *_disposable);
}

Engine::Task<> ExpeditionWorldObjectSpawner::OnRunObjectAsync(World::WorldObjectFlow& flow) {
    auto* health = FirstHealth(flow);
    if (!health)
        co_return;
    // The source is a member so that OnClear and OnDespawn can end the wait from outside through
    // EndRunWait.
    _onRunObjectCts = std::make_unique<Engine::CancellationTokenSource>();
    Engine::CancellationToken ct = _onRunObjectCts->Token();
    // The level's unload frees the object and this spawner in one frame, before any clear: the wait
    // reads both through handles and ends once either is gone (the base then despawns nothing).
    const auto self = GetHandle();
    const auto target = health->GetHandleAs<Combat::Health>();
    const auto ended = [self, target] {
        // The object is looked up again at each check, and the wait ends if it is gone. The
        // spawner is tested first, but the lambda does not read its members even when it still
        // exists.
        const auto* live = target.Get();
        return self.IsDestroyed() || !live || live->HealthProp().Value() < kDestroyedHealth;
    };
    co_await Engine::WaitUntil(ended, ct);
    // After this wait the spawner itself may have been freed, and EndRunWait would then touch a
    // destroyed member.
    if (self.IsDestroyed())
        co_return;
    EndRunWait();
}

void ExpeditionWorldObjectSpawner::DestroyObject(World::WorldObjectFlow& flow) {
    // A flow that this spawner did not create, or has already returned, is not in the list and is
    // ignored. That keeps an object from being pushed into the pool twice.
    for (auto it = _liveIds.begin(); it != _liveIds.end(); ++it)
        if (it->first == &flow) {
            Pools::KeyedSceneObjectPoolsStorageExtension::Push(*_pool, *it->second, flow.GetGameObject());
            // Erasing makes the iterator invalid, so the loop has to end right here.
            _liveIds.erase(it);
            return;
        }
}

void ExpeditionWorldObjectSpawner::OnDespawn() {
    // The saved health follows the object to the end; the destroyed object leaves none behind.
    if (_disposable) {
        // The subscription must end before -1 is written below. Otherwise a later change to the
        // pooled object's health would be stored as this spawner's saved health. The new, empty
        // container is ready for another spawn.
        _disposable->Dispose();
        _disposable = std::make_unique<Engine::CompositeDisposable>();
    }
    _flow->SpawnerObjectHealthPersistence()->SetValue(-1.0f);
    // The count goes from 0 to 1 and CanSpawn is false from then on. The saved template index
    // stays, but is not used again unless the count is cleared.
    _flow->DiedObjectsPersistence()->SetValue(_flow->DiedObjectsPersistence()->Value() + 1);
    EndRunWait();
}

const Engine::FieldList<ExpeditionWorldObjectSpawner>& ExpeditionWorldObjectSpawner::Fields() {
    // The spawner declares no fields here: its pool, subscriptions and live ids are set up while
    // it runs, and its settings are read through the flow.
    static const Engine::FieldList<ExpeditionWorldObjectSpawner> fields =
        Engine::FieldList<ExpeditionWorldObjectSpawner>("ExpeditionWorldObjectSpawner");
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions
