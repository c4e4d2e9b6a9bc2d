/*
 * Holds a pickup hidden until the owner's health is 0, then hands it to the world. OnInit hides it
 * and fixes its id, OnRun either releases it at once for an owner that starts dead or subscribes
 * to the health, and OnDeathAsync does the release and the throw. The subscription and the
 * cancellation source form one watch, which EndWatch closes on a new run, on clear, on destruction
 * and after a landing.
 */
#include "game/combat/health/DropPickupableOnDeath.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/combat/health/Health.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/ids/GuidFromObject.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

using Utils::CancellationTokenSourceExtension::CancelThenDispose;

const Engine::FieldList<DropPickupableOnDeath>& DropPickupableOnDeath::Fields() {
    using S = DropPickupableOnDeath;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("DropPickupableOnDeath")
                                                   .Field("_pickupFlow", &S::_pickupFlow)
                                                   .Field("_endPositionPoints", &S::_endPositionPoints)
                                                   .Field("_flightPower", &S::_flightPower)
                                                   .Field("_flightDuration", &S::_flightDuration);
    return fields;
}

DropPickupableOnDeath::~DropPickupableOnDeath() { EndWatch(); }

void DropPickupableOnDeath::OnInit() {
    if (!_pickupFlow)
        throw Engine::InvalidOperationException("The drop of '" + GetFlow()->ObjectName() + "' names no pickup.");
    _pickupFlow->GetGameObject()->SetActive(false);
    _levelPersistenceService = GetFlow()->Resolve<Persistence::LevelPersistenceService>();
    // The id must be set before OnRun, because the release first calls TargetIsCompleted, which
    // looks up the saved flag under this id.
    _pickupFlow->ForceSetId(World::WorldObjectId::CreateWorldObjectWithGuid(
        Core::GuidFromObject::CalcGuidFromName(*GetFlow()->GetGameObject())));
}

void DropPickupableOnDeath::OnRun() {
    _world = GetFlow()->Resolve<World::WorldObjectsService>();
    Health* health = GetFlow()->Get<Health>();
    // Closing the former watch first keeps a repeated run from leaving two subscriptions, which
    // would release the pickup twice for one death.
    EndWatch();
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    if (!health)
        return;
    // An owner that starts at 0 releases without a throw and gets no subscription in this run.
    if (health->HealthProp().Value() <= 0) {
        OnDeathAsync(_cts->Token(), false).Forget();
        return;
    }
    _disposable = health->HealthProp()
                      .AsObservable()
                      .Where([](const float& value) { return value <= 0; })
                      .Subscribe([this](const float&) {
                          if (_cts)
                              OnDeathAsync(_cts->Token(), true).Forget();
                      });
}

void DropPickupableOnDeath::OnClear() { EndWatch(); }

void DropPickupableOnDeath::EndWatch() {
    // The subscription goes before the cancellation, so a health change raised while cancelling
    // cannot start another release.
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
    if (auto cts = std::move(_cts))
        CancelThenDispose(cts);
}

bool DropPickupableOnDeath::TargetIsCompleted() const {
    // A pickup without an id or without a saved record counts as not collected, so it may still be
    // released.
    if (!_pickupFlow || !_levelPersistenceService)
        return false;
    const World::WorldObjectId* id = _pickupFlow->TryGetId();
    std::shared_ptr<Persistence::PickupPersistentComponent> collected;
    return id && Persistence::PersistenceServiceExtension::TryGetComponent(*_levelPersistenceService, *id, collected) &&
           collected->Value();
}

Engine::Task<> DropPickupableOnDeath::OnDeathAsync(Engine::CancellationToken ct, bool withJump) {
    if (TargetIsCompleted() || !_world)
        co_return;
    Pickup::PickupFlow* pickup = _pickupFlow;
    pickup->GetGameObject()->SetActive(true);
    // The pickup may already be registered from an earlier release, so it is added just when
    // absent, but run either way.
    if (!_world->Contains(*pickup))
        _world->AddObject(*pickup);
    _world->RunObject(*pickup);
    // Off the owner, keeping its place: the pickup outlives the object that dropped it.
    Engine::Transform* transform = pickup->GetTransform();
    transform->SetParent(nullptr, true);

    const World::WorldObjectFlow* player = nullptr;
    for (World::WorldObjectFlow* object : _world->GetObjects())
        if (dynamic_cast<World::IPlayerFlow*>(object)) {
            player = object;
            break;
        }
    // The release is complete by now; without a player or a throw the pickup simply stays where it
    // was placed.
    if (!player || !withJump)
        co_return;

    glm::vec3 target = player->GetTransform()->Position();
    if (!_endPositionPoints.empty()) {
        // The size is passed as the upper bound, so the indexing relies on Range leaving that
        // bound out: three points give Range(0, 3) and need an index from 0 to 2.
        const int index = Utils::Random::EngineRandom::Range(0, static_cast<int>(_endPositionPoints.size()));
        // A null point leaves the player's position as the target.
        if (Engine::Transform* point = _endPositionPoints[static_cast<size_t>(index)])
            target = point->Position();
    }
    // The landing keeps the pickup's own height: a pickup at y 2 thrown to a point at y 0 lands at
    // y 2.
    target.y = transform->Position().y;
    // With a duration of 0, the default, the pickup is put on the target directly.
    if (_flightDuration > 0) {
        Engine::Tween jump = Engine::Tweens::Jump(transform, target, _flightPower, 1, _flightDuration)
                                 .SetEase(Engine::Ease::Linear)
                                 .SetId(GetGameObject());
        co_await jump.AwaitAsync(ct);
    } else {
        transform->SetPosition(target);
    }
    // This cancels the source whose token the jump awaits, so it must follow the landing.
    // Afterwards a further fall to 0 in the same run releases nothing.
    EndWatch();
}

} // namespace Tarnvale::Gameplay::Combat
