/*
 * Ties the player's motion, animations, weapon and camera to the level's services for the length
 * of a run. OnInit must come first: it places the camera and resolves _configs and _world, which
 * RunOnSpeedUpgrade dereferences unchecked. OnRunAsync then puts two subscriptions in _run, one
 * carrying the stored upgrade level into the motion's speed, the other carrying the motion's
 * moving flag into animations and weapon. OnStop and OnClear end those subscriptions, whose
 * callbacks hold a raw pointer to this flow.
 */
#include "game/player/PlayerFlow.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/VirtualCamera.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/player/PlayerMotion.h"
#include "game/player/PlayerSpeedUpgradeConfig.h"
#include "game/player/views/PlayerAnimations.h"
#include "game/player/views/PlayerView.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/IUpgradeLevelSource.h"
#include "game/world/IWeaponCarrier.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Player {

// The services, _run and the enemies count are left out on purpose and start at their defaults.
// The four copied pointers still name the source's components until OnCopied maps them.
PlayerFlow::PlayerFlow(const PlayerFlow& other)
    : WorldObjectFlow(other), _motion(other._motion), _view(other._view),
      _speedUpgradeConfigId(other._speedUpgradeConfigId), _speedUpgradeId(other._speedUpgradeId) {}

void PlayerFlow::Set(PlayerMotion* motion, PlayerView* view, World::ConfigIdProvider* speedUpgradeConfigId,
                     World::WorldObjectIdProvider* speedUpgradeId) {
    _motion = motion;
    _view = view;
    _speedUpgradeConfigId = speedUpgradeConfigId;
    _speedUpgradeId = speedUpgradeId;
}

// Maps each authored pointer through the copy map after the base has done its own. Without this
// step the copy would drive the motion and view of the object it was copied from. A new authored
// pointer needs a line here, in the copy constructor and in Fields.
void PlayerFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    _motion = map.MapAs(_motion);
    _view = map.MapAs(_view);
    _speedUpgradeConfigId = map.MapAs(_speedUpgradeConfigId);
    _speedUpgradeId = map.MapAs(_speedUpgradeId);
}

const Engine::FieldList<PlayerFlow>& PlayerFlow::Fields() {
    using S = PlayerFlow;
    // Built once, on the first call, and shared by all later callers as a reference.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerFlow")
                                                   .Base(WorldObjectFlow::Fields())
                                                   .Field("_motion", &S::_motion)
                                                   .Field("_view", &S::_view)
                                                   .Field("_speedUpgradeConfigId", &S::_speedUpgradeConfigId)
                                                   .Field("_speedUpgradeId", &S::_speedUpgradeId);
    return fields;
}

void PlayerFlow::OnInit() {
    PlaceCamera();
    _configs = Resolve<Core::IConfigsService>();
    _world = Resolve<World::WorldObjectsService>();
}

void PlayerFlow::PlaceCamera() {
    Engine::VirtualCamera* camera = Resolve<Interaction::CameraProvider>()->PlayerCamera();
    if (!camera)
        throw Engine::InvalidOperationException("Player '" + ObjectName() + "' finds no player camera in the level.");
    Engine::Transform* previous = camera->Follow();
    if (!previous)
        throw Engine::InvalidOperationException("The player camera '" + camera->GetGameObject()->Path() +
                                                "' follows nothing: author it following an anchor at the start point.");
    Engine::Transform* player = GetTransform();
    // The offset is measured against the old target before the follow changes. With the anchor at
    // (2, 0, 3) and the camera at (2, 10, -5) it is (0, 10, -8), so a player at (20, 0, 7) puts
    // the camera at (20, 10, -1).
    const glm::vec3 offset = camera->GetTransform()->Position() - previous->Position();
    camera->SetFollow(player);
    camera->ForceCameraPosition(player->Position() + offset);
}

Engine::Task<> PlayerFlow::OnRunAsync(Engine::CancellationToken ct) {
    // OnStop leaves the container in place for the next run to fill again, while OnClear drops it,
    // so it is created only when absent.
    if (!_run)
        _run = std::make_unique<Engine::CompositeDisposable>();
    // The speed comes first and outside the try block: if reading the config throws, the task
    // fails before the walk is subscribed.
    _run->Add(RunOnSpeedUpgrade());
    if (_motion)
        _run->Add(_motion->IsMoving().Subscribe([this](bool moving) { OnWalkChanged(moving); }));
    // The run lasts until the flow is stopped or cleared; its end is a normal one.
    auto never = [] { return false; };
    try {
        // The predicate is false at every check, so a normal wait ends only by cancellation of ct,
        // which the empty catch turns into a plain return. The subscriptions stay in _run until
        // OnStop or OnClear.
        co_await Engine::WaitUntil(never, ct);
    } catch (const Engine::OperationCanceledException&) {
    }
}

void PlayerFlow::OnWalkChanged(bool moving) {
    // The view's animations are the body's; a player authored without a view walks with its motion's.
    PlayerAnimations* animations = _view ? _view->Animations() : (_motion ? _motion->Animations() : nullptr);
    // Animations are optional; without them the weapon part below still runs.
    if (animations) {
        if (moving)
            animations->PlayWalk();
        else
            animations->PlayIdle();
    }
    World::IWeaponCarrier* carrier = nullptr;
    if (!TryGet(carrier))
        return;
    // The weapon is asked for on each change instead of being kept, so the call reaches the one
    // carried now. A weapon that may attack while moving is neither paused nor resumed.
    World::IWeaponAttack* attack = carrier->CurrentWeaponAttack();
    if (!attack || attack->AttackWhileMoving())
        return;
    if (moving)
        attack->PauseAttack();
    else
        attack->ResumeAttack();
}

Engine::DisposablePtr PlayerFlow::RunOnSpeedUpgrade() {
    const std::string configId = _speedUpgradeConfigId ? _speedUpgradeConfigId->Id() : std::string();
    // Held by shared pointer because the apply callback outlives this method inside the
    // subscription and reads its level records from this object.
    auto config = std::make_shared<PlayerSpeedUpgradeConfig>(
        Core::ConfigsServiceExtension::Get<PlayerSpeedUpgradeConfig>(*_configs, configId));
    // GetLevel falls back to the last record, so with speeds 4, 5 and 6 a stored level of 7 gives
    // 6. With no records or no motion the speed stays as it was.
    auto apply = [this, config](int level) {
        if (const PlayerSpeedUpgradeLevelConfig* record = config->Upgrade.GetLevel(level); record && _motion)
            _motion->SetSpeed(record->Speed);
    };
    const World::WorldObjectId* id = _speedUpgradeId ? _speedUpgradeId->Id().get() : nullptr;
    // dynamic_cast of null is null, so an absent id, an id with no object and an object without an
    // upgrade level all end in the branch below.
    auto* upgrade = id ? dynamic_cast<World::IUpgradeLevelSource*>(_world->GetObject(*id)) : nullptr;
    if (!upgrade) {
        // A level without its speed upgrade still plays, at the first level's speed.
        Engine::Log::Error("Player '{}': no speed upgrade with id {} ({}) in the level; the speed stays at level 0.",
                           ObjectName(), id ? id->StringValue() : std::string("<none>"), id ? id->Name() : std::string());
        apply(0);
        // An empty disposable lets the caller add the result to _run without a check.
        return Engine::Disposable::Empty();
    }
    return upgrade->StoredLevelProperty().Subscribe(apply);
}

void PlayerFlow::OnStop() {
    if (_run)
        _run->Clear();
}

void PlayerFlow::OnClear() {
    if (_run) {
        _run->Dispose();
        _run.reset();
    }
}

} // namespace Tarnvale::Gameplay::Player
