/*
 * Shows a rescued survivor's skin at a place on another object. OnInit hides the place's objects
 * and reads the saved record; an unlocked survivor is placed at once. Otherwise OnRun starts
 * RunAsync, which waits for the survivor to appear in the world and then subscribes PlaceSurvivor
 * to its exit-point stream. OnClear cancels the wait, drops the subscription and gives the skin
 * back.
 */
#include "game/combat/survivors/SurvivorBuildingPlace.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/DestroyCancellationTrigger.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/survivors/SurvivorAnimations.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/combat/survivors/SurvivorSkinView.h"
#include "game/combat/survivors/SurvivorSkinsPool.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdCodec.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Combat {

// The copied pointers still name the source's objects until OnCopied maps them.
SurvivorBuildingPlace::SurvivorBuildingPlace(const SurvivorBuildingPlace& other)
    : WorldObjectComponentBase(other), _survivorId(other._survivorId), _animations(other._animations), _place(other._place),
      _hideObjects(other._hideObjects) {}

SurvivorBuildingPlace::~SurvivorBuildingPlace() = default;

const Engine::FieldList<SurvivorBuildingPlace>& SurvivorBuildingPlace::Fields() {
    using P = SurvivorBuildingPlace;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("SurvivorBuildingPlace")
                                                   .Field("_survivorId", &P::_survivorId)
                                                   .Field("_animations", &P::_animations)
                                                   .Field("_place", &P::_place)
                                                   .Field("_hideObjects", &P::_hideObjects);
    return fields;
}

// Redirects the pointers through the copy map; the survivor id is not mapped and stays shared with
// the source.
void SurvivorBuildingPlace::OnCopied(const Engine::CopyMap& map) {
    WorldObjectComponentBase::OnCopied(map);
    _animations = map.MapAs(_animations);
    _place = map.MapAs(_place);
    for (auto*& object : _hideObjects)
        object = map.MapAs(object);
}

void SurvivorBuildingPlace::OnInit() {
    _flow = GetFlow();
    if (!_survivorId)
        throw Engine::InvalidOperationException("Survivor building place '" + GetGameObject()->Name() + "' names no survivor.");
    for (Engine::GameObject* object : _hideObjects)
        if (object)
            object->SetActive(false);
    // Dropped first because the component can be initialised again; without a record it stays
    // null, which reads as locked.
    _survivorPersistence = nullptr;
    std::shared_ptr<Persistence::PersistentObject> record;
    if (_flow->Resolve<Persistence::LevelPersistenceService>()->TryGet(*_survivorId, record))
        record->TryGetFirst<Persistence::SurvivorPersistentComponent>(_survivorPersistence);
    if (IsSurvivorUnlocked())
        PlaceSurvivor();
}

bool SurvivorBuildingPlace::IsSurvivorUnlocked() const { return _survivorPersistence && _survivorPersistence->IsUnlocked; }

void SurvivorBuildingPlace::OnRun() {
    // _cts stays set until OnClear, even after RunAsync has finished, so a second run does not
    // subscribe twice.
    if (IsSurvivorUnlocked() || _cts)
        return;
    // Tied to the object's life too: a level torn down without a clear must not leave the wait
    // suspended for ever.
    _cts = std::make_unique<Engine::CancellationTokenSource>(Engine::CancellationTokenSource::CreateLinkedTokenSource(
        Engine::GetCancellationTokenOnDestroy(this), Engine::CancellationToken::None()));
    RunAsync(_cts->Token()).Forget();
}

Engine::Task<> SurvivorBuildingPlace::RunAsync(Engine::CancellationToken ct) {
    auto world = _flow->Resolve<World::WorldObjectsService>();
    // The copy keeps the id alive across the wait; the lambda refers to it and to world in the
    // coroutine's own frame.
    const auto id = _survivorId;
    auto present = [&world, &id] { return world->GetObject<SurvivorFlow>(*id) != nullptr; };
    co_await Engine::WaitUntil(present, ct);
    SurvivorFlow* survivor = world->GetObject<SurvivorFlow>(*id);
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // The handler captures this, so the subscription is kept for OnClear to end.
    _disposable->Add(survivor->OnReachedExitPointAsObservable().Subscribe([this](const Engine::Unit&) { PlaceSurvivor(); }));
}

void SurvivorBuildingPlace::PlaceSurvivor() {
    // A stream that emits again must not take a second skin.
    if (_skin)
        return;
    // Looked up on the first placing and kept over later clears.
    if (!_skinsPool)
        _skinsPool = &_flow->Resolve<World::GameplayPoolsService>()->Get<SurvivorSkinsPool>();
    // Without an authored place the skin goes to the component's own transform. The objects are
    // switched on after this, so if taking the skin throws they stay hidden.
    _skin = SurvivorSkins::Take(*_skinsPool, *_survivorId, _place ? _place : GetTransform(), _animations);
    if (_animations)
        _animations->PlayIdle();
    for (Engine::GameObject* object : _hideObjects)
        if (object)
            object->SetActive(true);
}

// The objects keep their state here; the next OnInit hides them again.
void SurvivorBuildingPlace::OnClear() {
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
    // Reached with a null skin, and perhaps a null pool, when nothing was placed.
    SurvivorSkins::Return(_skinsPool, _survivorId.get(), _skin, _animations);
}

} // namespace Tarnvale::Gameplay::Combat
