/*
 * Finds and marks the targets of close-range weapon attacks. The plain attack casts a sector from
 * the owner's anchor, then a second sphere for whatever is pressed against the body, and scales
 * damage through an optional booster. The boss variant swaps the sector for a straight strip when
 * the level record gives a width, and subscribes to the start and end of attacks to show and hide
 * that strip. Both need OnInit before a search, since the cast providers are created there.
 */
#include "game/combat/weapons/MeleeWeaponAttack.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/weapons/IDamageBooster.h"
#include "game/combat/weapons/IWeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/combat/weapons/WeaponUpgradeConfig.h"
#include "game/interaction/hits/LineCastProvider.h"
#include "game/interaction/hits/RadialCastProvider.h"
#include "game/presentation/areas/LineAreaView.h"
#include "engine/core/Exceptions.h"

namespace Tarnvale::Gameplay::Combat {

// Built once, on the first call. The booster and the cast provider are left out because OnInit
// supplies them.
const Engine::FieldList<MeleeWeaponAttack>& MeleeWeaponAttack::Fields() {
    static const Engine::FieldList<MeleeWeaponAttack> fields =
        Engine::FieldList<MeleeWeaponAttack>("MeleeWeaponAttack").Base(WeaponAttackBase::Fields());
    return fields;
}

MeleeWeaponAttack::MeleeWeaponAttack() = default;
// Copies only the base state: the copy has no booster or cast provider until its own OnInit runs.
MeleeWeaponAttack::MeleeWeaponAttack(const MeleeWeaponAttack& other) : WeaponAttackBase(other) {}
MeleeWeaponAttack::~MeleeWeaponAttack() = default;

void MeleeWeaponAttack::OnInit() {
    WeaponAttackBase::OnInit();
    _booster = Flow()->TryResolve<IDamageBooster>();
    _radialSearch = std::make_unique<Interaction::RadialCastProvider>(*Flow()->Resolve<Engine::PhysicsScene>());
}

// Asks the booster on each call, so a boost that starts or ends counts from the next call. Without
// a booster the damage stays at 1x.
int MeleeWeaponAttack::GetDamageMultiplier() {
    return _booster ? _booster->GetDamageBoost(WeaponTypeId()) : 1;
}

glm::vec3 MeleeWeaponAttack::GetAttackAnchorPosition(IWeaponAgent& agent) {
    return agent.AttackAnchor()->Position();
}

// Appends to `found` and never clears it, so the caller decides what the list holds beforehand.
void MeleeWeaponAttack::SearchTargets(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config,
                                      std::vector<WeaponAttackTarget*>& found) {
    const auto* anchor = agent.AttackAnchor();
    const glm::vec3 forward = anchor->Forward();
    for (auto* target : _radialSearch->CalcHits<WeaponAttackTarget>(anchor->Position(), forward, config.AttackRadius,
                                                                     config.AttackAngle, WeaponAttackTarget::Layer, false))
        found.push_back(target);
    // The anchor stands ahead of the body, so what presses against the body's front lies behind it,
    // out of the sector: a sphere round the anchor reaching back to the body takes what is ahead of it.
    const Engine::Transform* body = anchor->Parent();
    // Without a parent there is no body to measure from, and the sector result stands alone.
    if (!body)
        return;
    glm::vec3 ahead = forward;
    ahead.y = 0.0f;
    // Height is dropped, so only the ground distance counts: an anchor offset of (0, 1.2, 0.8)
    // gives a `back` of 0.8.
    glm::vec3 reach = anchor->Position() - body->Position();
    reach.y = 0.0f;
    const float back = glm::length(reach);
    // An anchor straight above or below the body leaves no gap to cover.
    if (back <= 0.0f)
        return;
    for (auto* target : _radialSearch->CalcHits<WeaponAttackTarget>(anchor->Position(), glm::vec3(0.0f), back, 360.0f,
                                                                     WeaponAttackTarget::Layer, false)) {
        // The direction is taken from the body, not the anchor. With the anchor 0.8 ahead, a
        // target 0.3 ahead of the body is 0.5 behind the anchor, yet straight ahead here, and is
        // taken.
        glm::vec3 to = target->GetTransform()->Position() - body->Position();
        to.y = 0.0f;
        // AttackAngle is the full opening, so 90 allows 45 to each side. The lookup in `found`
        // keeps a target caught by both casts from being listed twice.
        if (Interaction::RadialCastProvider::Angle(ahead, to) <= config.AttackAngle / 2.0f &&
            std::find(found.begin(), found.end(), target) == found.end())
            found.push_back(target);
    }
}

const Engine::FieldList<MeleeWeaponBossAttack>& MeleeWeaponBossAttack::Fields() {
    static const Engine::FieldList<MeleeWeaponBossAttack> fields =
        Engine::FieldList<MeleeWeaponBossAttack>("MeleeWeaponBossAttack")
            .Base(MeleeWeaponAttack::Fields())
            .Field("_lineAreaView", &MeleeWeaponBossAttack::_lineAreaView);
    return fields;
}

MeleeWeaponBossAttack::MeleeWeaponBossAttack() = default;
// The copy points at the same strip view; its subscriptions and line search start empty.
MeleeWeaponBossAttack::MeleeWeaponBossAttack(const MeleeWeaponBossAttack& other)
    : MeleeWeaponAttack(other), _lineAreaView(other._lineAreaView) {}
// The subscriptions capture `this`, so they must end before the object does.
MeleeWeaponBossAttack::~MeleeWeaponBossAttack() {
    if (_disposable)
        _disposable->Dispose();
}

void MeleeWeaponBossAttack::OnRun() {
    MeleeWeaponAttack::OnRun();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    IWeaponAgent* agent = Flow()->GetAgent();
    // The owner is read once per run, while the level record is read at each attack, so an upgrade
    // shows from the next strike.
    _disposable->Add(OnStartAttackAsObservable().Subscribe([this, agent](const Engine::Unit&) {
        const auto* config = Flow()->UpgradeConfigProp().Value();
        if (!config || config->AttackWidth <= 0 || !agent)
            return;
        // Only a strip needs the view; a boss whose level strikes a sector may go without.
        if (!_lineAreaView)
            throw Engine::InvalidOperationException("The boss weapon '" + Flow()->ObjectName() + "' strikes a strip but has no strip view.");
        const Engine::Transform* anchor = agent->AttackAnchor();
        // Placed before it is switched on, so it never shows at its previous spot.
        _lineAreaView->UpdateView(*anchor, anchor->Forward(), config->AttackRadius, config->AttackWidth);
        _lineAreaView->SetActive(true);
    }));
    _disposable->Add(OnEndAttackAsObservable().Subscribe([this](const Engine::Unit&) { EndAttack(); }));
}

void MeleeWeaponBossAttack::OnClear() {
    // Moving the bag out first leaves the member null, so a later OnClear or the destructor finds
    // nothing to dispose.
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
    MeleeWeaponAttack::OnClear();
}

void MeleeWeaponBossAttack::EndAttack() {
    if (_lineAreaView)
        _lineAreaView->SetActive(false);
}

void MeleeWeaponBossAttack::OnInit() {
    MeleeWeaponAttack::OnInit();
    _lineSearch = std::make_unique<Interaction::LineCastProvider>(*Flow()->Resolve<Engine::PhysicsScene>());
}

void MeleeWeaponBossAttack::SearchTargets(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config,
                                          std::vector<WeaponAttackTarget*>& found) {
    // A width of 0 or less means the sector, the same test that keeps the strip hidden at the
    // attack's start.
    if (config.AttackWidth <= 0) {
        MeleeWeaponAttack::SearchTargets(agent, config, found);
        return;
    }
    for (auto* target : _lineSearch->CalcHits<WeaponAttackTarget>(*agent.AttackAnchor(), config.AttackRadius,
                                                                   config.AttackWidth, WeaponAttackTarget::Layer, false))
        found.push_back(target);
}

} // namespace Tarnvale::Gameplay::Combat
