/*
 * Decides whether a survivor may be rescued. For the enemy type, init sums the died counts of the
 * level's spawners, subscriptions add later despawns, and readiness compares the total with the
 * quest's number in the flow's expedition config. The flow must have that config before this init
 * runs: without it the remainder is 0 and nothing is subscribed.
 */
#include "game/combat/survivors/SurvivorUnlock.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

namespace {

/// The unlock type is read by number, and only the three known values pass: a typo in content
/// fails at load with the file and the path, not in play.
struct SurvivorUnlockTypeCodec {
    static constexpr Engine::FieldKind Kind = Engine::FieldKind::Other;
    static void Read(SurvivorUnlockType& out, const Engine::Json& j, Engine::ReadContext& ctx) {
        int raw = 0;
        Engine::Codec<int>::Read(raw, j, ctx);
        // The cast below would take any integer, so the range is checked first: 0, 1 and 2 pass,
        // while -1 and 3 fail. This relies on the enum's values having no gaps between None and
        // Collect.
        if (raw < static_cast<int>(SurvivorUnlockType::None) || raw > static_cast<int>(SurvivorUnlockType::Collect))
            ctx.Fail("expected a survivor unlock type 0 (None), 1 (Enemy) or 2 (Collect), got " + std::to_string(raw));
        out = static_cast<SurvivorUnlockType>(raw);
    }
    static void Write(const SurvivorUnlockType& v, Engine::Json& j) { j = static_cast<int>(v); }
};

} // namespace

const Engine::FieldList<SurvivorUnlock>& SurvivorUnlock::Fields() {
    static const Engine::FieldList<SurvivorUnlock> fields =
        Engine::FieldList<SurvivorUnlock>("SurvivorUnlock").FieldWith<SurvivorUnlockTypeCodec>("_type", &SurvivorUnlock::_type);
    return fields;
}

void SurvivorUnlock::OnInit() {
    _flow = GetFlow<SurvivorFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("SurvivorUnlock sits on no SurvivorFlow.");
    _world = _flow->Resolve<World::WorldObjectsService>();
    _deadEnemies = 0;
    if (_type != SurvivorUnlockType::Enemy)
        return;
    const std::vector<EnemySpawnerFlow*> spawners = _world->GetObjects<EnemySpawnerFlow>();
    // With a quest of 10 enemies and two spawners that saved 3 and 4 deaths, 7 are counted and 3
    // remain; three more despawns make the survivor ready.
    for (const EnemySpawnerFlow* spawner : spawners)
        _deadEnemies += spawner->DiedCount();
    if (GetRemainingEnemies() < 1)
        return;
    // The handlers capture this, so their subscriptions are kept here and ended in OnClear.
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    for (const EnemySpawnerFlow* spawner : spawners)
        if (EnemySpawner* enemies = spawner->IsInited() ? spawner->Get<EnemySpawner>() : nullptr)
            _disposable->Add(enemies->OnEnemyDespawnAsObservable().Subscribe([this](const Engine::Unit&) { ++_deadEnemies; }));
}

void SurvivorUnlock::OnClear() {
    // Moved out first, so the member is already empty during the disposal and a second clear does
    // nothing.
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
}

int SurvivorUnlock::GetRemainingEnemies() const {
    if (!_flow || !_flow->ExpeditionConfig())
        return 0;
    return _flow->ExpeditionConfig()->QuestEnemies - _deadEnemies;
}

bool SurvivorUnlock::ReadyToUnlock() const {
    switch (_type) {
    case SurvivorUnlockType::None:
    case SurvivorUnlockType::Collect:
        return true;
    case SurvivorUnlockType::Enemy:
        // Below 1 rather than equal to 0, because the remainder can go negative: 12 counted for a
        // quest of 10 gives -2, which is still ready.
        return GetRemainingEnemies() < 1;
    }
    throw Engine::ArgumentOutOfRangeException("Unknown survivor unlock type " + std::to_string(static_cast<int>(_type)));
}

} // namespace Tarnvale::Gameplay::Combat
