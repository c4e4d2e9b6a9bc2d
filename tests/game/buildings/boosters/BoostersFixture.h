#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "game/buildings/boosters/BoosterPlayer.h"
#include "game/buildings/boosters/BoosterService.h"
#include "game/localization/RewardOptionPopupData.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {

/// A player the boosters read without a level: present or not, owning the boosted weapon type or
/// not, standing at a position, with a Health of its own when one is given.
class FakeBoosterPlayer : public BoosterPlayer {
public:
    bool present = true;
    bool ownsWeapon = true;
    glm::vec3 position{0.0f};
    float shield = 0;

    bool HasPlayer() const override { return present; }
    bool OwnsWeaponType(const World::WorldObjectId&) const override { return present && ownsWeapon; }
    float Shield() const override { return shield; }
    void SetShield(float value) override { shield = value; }
    glm::vec3 Position() const override { return position; }
};

/// The shipped booster records over the buildings fixture's storages, with the UTC clock moved
/// along with the frames, and the level's boosters made on demand (a new one per "level start").
class BoostersFixture : public BuildingsFixture {
protected:
    BoostersFixture();
    ~BoostersFixture() override;

    /// A fresh service, as a level start makes one; the previous one is disposed first.
    BoosterService& StartLevel(bool init = true, bool run = true);
    /// Ends the level's service (the level is left or the app is closed).
    void EndLevel();
    /// Steps frames worth `seconds` of game time and moves the UTC clock as far.
    void Play(double seconds);
    /// Moves the UTC clock only (the app is closed meanwhile).
    void Away(double seconds);
    /// A pickup of type TFlow with its interactable at `position`, added to the level and run.
    template <typename TFlow, typename TInteractable>
    TFlow* MakePickup(const std::string& name, const glm::vec3& position) {
        auto* object = root->CreateChild(name);
        object->GetTransform()->SetPosition(position);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = object->AddComponent<TFlow>();
        flow->SetIdProvider(provider);
        object->AddComponent<TInteractable>();
        world->AddObject(*flow);
        world->RunObject(*flow);
        return flow;
    }

    std::shared_ptr<FakeBoosterPlayer> player = std::make_shared<FakeBoosterPlayer>();
    std::shared_ptr<Localization::RewardOptionPopupData> texts = std::make_shared<Localization::RewardOptionPopupData>();
    std::shared_ptr<Persistence::PersistenceIdAsset> damageId;
    std::shared_ptr<Persistence::PersistenceIdAsset> speedUpId;
    std::shared_ptr<Persistence::PersistenceIdAsset> shieldId;
    std::shared_ptr<World::WorldObjectIdAsset> meleeType;
    World::WorldObjectsArgs* args = nullptr;
    std::shared_ptr<World::WorldObjectsService> world;
    std::shared_ptr<BoosterService> service;
};

} // namespace Tarnvale::Gameplay::Buildings::Testing
