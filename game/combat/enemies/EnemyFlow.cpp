/*
 * Drives one enemy. Init turns the spawner's args into a config and a walking speed, so the args
 * must be set before it; the run then picks a work, switches its object on, awaits it and picks
 * again. Position reads by others go through a cache that lasts one frame.
 */
#include "game/combat/enemies/EnemyFlow.h"

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/FieldList.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/enemies/EnemyWorkBase.h"
#include "game/combat/health/Die.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Combat {

// The frame cache is left out as well: with a copied frame number, the copy could report the
// source's position for the rest of that frame.
EnemyFlow::EnemyFlow(const EnemyFlow& other)
    : WorldObjectFlow(other), _configId(other._configId), _motion(other._motion), _works(other._works),
      _checkWorksInterval(other._checkWorksInterval) {}

const Engine::FieldList<EnemyFlow>& EnemyFlow::Fields() {
    static const Engine::FieldList<EnemyFlow> fields = Engine::FieldList<EnemyFlow>("EnemyFlow")
                                                           .Base(WorldObjectFlow::Fields())
                                                           .Field("_configId", &EnemyFlow::_configId)
                                                           .Field("_motion", &EnemyFlow::_motion)
                                                           .Field("_works", &EnemyFlow::_works)
                                                           .Field("_checkWorksInterval", &EnemyFlow::_checkWorksInterval);
    return fields;
}

const std::string& EnemyFlow::ConfigId() const {
    // The result is a reference, so the empty fallback has to outlive the call.
    static const std::string none;
    return _configId ? _configId->Id() : none;
}

Engine::NavMeshAgent* EnemyFlow::NavMeshAgent() const { return _motion ? _motion->Agent() : nullptr; }

void EnemyFlow::OnInit() {
    const auto configs = Resolve<Core::IConfigsService>();
    if (!_configId)
        throw Engine::InvalidOperationException("Enemy '" + ObjectName() + "' has no config id provider.");
    // The id is written before the config is read, because the lookup takes it back from the
    // provider.
    _configId->SetId(_args.ConfigId);
    _config = Core::ConfigsServiceExtension::Get<EnemyConfig>(*configs, _configId->Id());
    if (Engine::NavMeshAgent* agent = NavMeshAgent())
        agent->SetSpeed(_config.Speed);
}

} // namespace Tarnvale::Gameplay::Combat

namespace Tarnvale::Gameplay::Combat {

std::vector<EnemyWorkBase*> EnemyFlow::GetAvailableWorks() const {
    std::vector<EnemyWorkBase*> available;
    for (EnemyWorkBase* work : _works)
        if (work && work->CanExecute())
            available.push_back(work);
    return available;
}

Engine::Task<> EnemyFlow::OnRunAsync(Engine::CancellationToken ct) {
    _die = Get<Die>();
    while (!ct.IsCancellationRequested()) {
        // The wait comes first, so even the first work starts one interval into the run, and the
        // loop never spins when nothing is able to execute.
        co_await Engine::Delay(_checkWorksInterval, ct);
        // The first able work in list order; no list is made for it.
        EnemyWorkBase* chosen = nullptr;
        for (EnemyWorkBase* work : _works)
            if (work && work->CanExecute()) {
                chosen = work;
                break;
            }
        if (!chosen) {
            // Without a Die there is no death to wait for, so the loop keeps polling. With one,
            // the wait for death is final: a work that becomes able later is not picked up.
            if (!_die)
                continue;
            co_await Engine::WaitUntil([this] { return _die->IsDead(); }, ct);
            co_return;
        }
        // All go off before the chosen one goes on; in the reverse order, a work sharing its
        // object with the chosen one would switch it off again.
        for (EnemyWorkBase* work : _works)
            if (work)
                work->GetGameObject()->SetActive(false);
        chosen->GetGameObject()->SetActive(true);
        co_await chosen->TryExecute(ct);
    }
}

glm::vec3 EnemyFlow::FramePosition() const {
    const Engine::PlayerLoop* loop = Engine::PlayerLoop::CurrentOnMainThread();
    // With no player loop there is no frame number to key the cache by, so the position is read
    // directly.
    if (!loop)
        return GetTransform()->Position();
    // An enemy asked in frame 7 that then moves still gives the old position until it is asked in
    // frame 8.
    if (_framePositionFrame != loop->FrameCount()) {
        _framePositionFrame = loop->FrameCount();
        _framePosition = GetTransform()->Position();
    }
    return _framePosition;
}

} // namespace Tarnvale::Gameplay::Combat
