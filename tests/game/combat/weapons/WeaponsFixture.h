#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/rx/Subject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/health/Health.h"
#include "game/combat/targets/IAttackTargetToasts.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/IWeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/combat/weapons/WeaponView.h"
#include "game/localization/WeaponAttackTargetData.h"
#include "game/world/WorldObjectIdListProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/combat/CombatFixture.h"

namespace Tarnvale::Gameplay::Combat::Testing {

/// Every toast an attack target asked for.
class RecordingTargetToasts : public IAttackTargetToasts {
public:
    struct Text {
        std::string defaultText;
        std::string additionalText;
    };
    void ShowConsumableFlyToast(const Core::Guid&, glm::vec3, glm::vec3) override { ++flyToasts; }
    void ShowDamageToast(glm::vec3, const std::string& text) override { damages.push_back(text); }
    void ShowTextToast(glm::vec3, Localization::DynamicLocalizationBinding&, const std::string& defaultText,
                       const std::string& additionalText) override {
        texts.push_back({defaultText, additionalText});
    }
    int flyToasts = 0;
    std::vector<std::string> damages;
    std::vector<Text> texts;
};

/// A weapon carrier standing at the origin that does nothing but answer.
class FakeWeaponAgent : public IWeaponAgent {
public:
    explicit FakeWeaponAgent(Engine::GameObject* object) : _object(object) {
        _id = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    }
    std::shared_ptr<const World::WorldObjectId> GetId() const override { return _id; }
    Engine::Transform* Transform() const override { return _object->GetTransform(); }
    Engine::Transform* AttackAnchor() const override { return _object->GetTransform(); }
    Engine::Transform* RangeAttackAnchor() const override { return _object->GetTransform(); }
    World::WorldObjectFlow* GetFlow() const override { return nullptr; }
    Engine::Transform* GetSlot(int) const override { return _object->GetTransform(); }
    void PlayWeaponHit(const std::vector<WeaponAttackTarget*>&, float, bool) override { ++played; }
    void ClearWeaponHit() override { ++cleared; }
    Engine::Observable<Engine::Unit> OnWeaponHitAsObservable() const override { return _hit.AsObservable(); }
    Engine::Observable<Engine::Unit> OnWeaponHitEndAsObservable() const override { return _hitEnd.AsObservable(); }
    WeaponAttackTarget* SelfAttackTarget() const override { return nullptr; }
    bool IsMoving() const override { return false; }
    bool TryAddWeapon(const std::string&) override { return false; }
    bool TryAddWeapon(const World::WorldObjectId&) override { return false; }
    WeaponAttackTargetView* GetWeaponAttackTargetView() const override { return nullptr; }

    void EmitHit() { _hit.OnNext(Engine::Unit{}); }
    void EmitHitEnd() { _hitEnd.OnNext(Engine::Unit{}); }
    int played = 0;
    int cleared = 0;

private:
    Engine::GameObject* _object;
    std::shared_ptr<World::WorldObjectId> _id;
    Engine::Subject<Engine::Unit> _hit;
    Engine::Subject<Engine::Unit> _hitEnd;
};

/// A level registry with the Axe (three records: Damage 10/16/24, the raise to 2 costs Wood 20)
/// of the Blade type, attack targets built by code, and the toasts they ask for.
class WeaponsFixture : public CombatFixture {
protected:
    WeaponsFixture();
    ~WeaponsFixture() override;

    struct Target {
        WeaponAttackTarget* target = nullptr;
        WeaponAttackTargetView* view = nullptr;
        Health* health = nullptr;
        World::WorldObjectFlow* flow = nullptr;
    };
    struct Weapon {
        WeaponFlow* flow = nullptr;
        UpgradeFlow* upgrade = nullptr;
        WeaponView* view = nullptr;
        std::vector<Engine::GameObject*> skins;
    };

    /// The config "<name>" with a Health of `maxHealth`, `weaponLevel` and `rewards` (JSON rows),
    /// a view of `states` state objects, accepting Blade; added to the registry and run.
    /// As MakeTarget, standing at `at` with a unit box collider (physics synced).
    Target MakeTargetAt(const std::string& name, glm::vec3 at, float maxHealth = 100);
    /// A wall box on the "Walls" layer.
    void MakeWall(glm::vec3 at, glm::vec3 size);
    Target MakeTarget(const std::string& name, float maxHealth, int weaponLevel, const std::string& rewards = "[]",
                      int states = 5, bool run = true);
    /// The Axe's upgrade and weapon objects (three skins), added; the weapon carried by `agent`.
    Weapon MakeAxe(int skins = 3);
    /// The Axe with a melee attack (or the boss's) of the Blade type, run.
    template <typename Attack>
    Attack* MakeMeleeAxe() {
        auto axe = MakeAxe();
        world->RemoveObject(*axe.flow);
        auto* attack = axe.flow->GetGameObject()->AddComponent<Attack>();
        auto* type = axe.flow->GetGameObject()->CreateChild("Type")->AddComponent<World::WorldObjectIdProvider>();
        type->SetId(blade);
        attack->SetWeaponTypeId(type);
        world->AddObject(*axe.flow);
        axe.flow->SetAgent(agent.get());
        Run(*axe.flow);
        weapon = axe;
        return attack;
    }
    Weapon weapon;
    void Run(World::WorldObjectFlow& flow) { world->RunObject(flow); }

    Engine::TweenManager tweens;
    Engine::TweenManager* previousTweens = Engine::TweenManager::SetCurrent(&tweens);
    World::WorldObjectsArgs* args = nullptr;
    std::shared_ptr<World::WorldObjectsService> world;
    std::shared_ptr<Engine::PhysicsScene> physics = std::make_shared<Engine::PhysicsScene>();
    std::shared_ptr<RecordingTargetToasts> toasts = std::make_shared<RecordingTargetToasts>();
    std::shared_ptr<Localization::WeaponAttackTargetData> hintData = std::make_shared<Localization::WeaponAttackTargetData>();
    std::shared_ptr<World::WorldObjectId> blade = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    std::unique_ptr<FakeWeaponAgent> agent;
};

} // namespace Tarnvale::Gameplay::Combat::Testing
