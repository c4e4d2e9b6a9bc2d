/*
 * Provides the level in which pickups are collected, with recorders in place of the screens,
 * sounds, effects and equipment. PickupLevel adds a consumables ledger and a pickups pool to the
 * player level and binds the recorders in the container under the interfaces they stand for.
 * MakePickup assembles a pickup object from code, and AddRunningPickup also registers and runs it.
 * What a pickup does ends up as short strings in two journals, one for feedback and one for ledger
 * changes, which tests compare whole.
 */
#pragma once

#include <memory>
#include <string>
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/Cipher.h"
#include "game/interaction/pickups/IPickupFeedback.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/interaction/pickups/PickupInteractable.h"
#include "game/interaction/pickups/PickupView.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/vfx/VfxId.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/IWeaponAgent.h"
#include "game/world/pools/PickupablesPool.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/GameSaves.h"

namespace Tarnvale::Gameplay::Player::Testing {

using Journal = std::vector<std::string>;

// Rounds to the nearest integer instead of cutting off, so that small float drift does not change
// the text: 5.9999 prints as 6, where a plain cast would give 5.
inline std::string Point(glm::vec3 p) {
    return "(" + std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y))) + "," +
           std::to_string(int(std::lround(p.z))) + ")";
}

/// Writes every toast, screen, sound and effect a pickup asks for; can be told to throw.
class RecordingFeedback : public Pickup::IPickupFeedback {
public:
    Journal calls;
    // Not owned. It has to be set before the first consumable toast, which looks the name up here;
    // PickupLevel points it at its own catalogue.
    const Consumables::ConsumablesData* catalogue = nullptr;
    // Makes RequestSoundPlay throw before it writes, so a failed sound leaves no journal entry.
    bool soundThrows = false;
    /// A consumable toast of this amount throws.
    int toastThrowsOnAmount = -1;

    // The journal gets the catalogue name in place of the id, which keeps expectations readable:
    // "toast Wood 10 (6,5,0)".
    void ShowConsumableToast(const Consumables::ConsumablePersistenceId& id, int amount, glm::vec3 point) override {
        // Throws before writing, so the journal holds only toasts that were shown. The default of
        // -1 matches no positive amount.
        if (toastThrowsOnAmount == amount)
            throw Engine::InvalidOperationException("toast pool is empty");
        calls.push_back("toast " + catalogue->GetData(id)->Name() + " " + std::to_string(amount) + " " + Point(point));
    }
    void ShowIconToast(const std::string& sprite, int amount, glm::vec3 point) override {
        calls.push_back("icon " + sprite + " " + std::to_string(amount) + " " + Point(point));
    }
    void RunFinds(const Consumables::ConsumableData& data, Ui::ScreenOpenType type, bool levelInteract, glm::vec3 target) override {
        // The open type is written as its integer value, and the flag as "level" or "-".
        calls.push_back("finds " + data.Name() + " " + std::to_string(int(type)) + " " + (levelInteract ? "level" : "-") + " " +
                        Point(target));
    }
    void RunFindsVideo(const Consumables::ConsumableData& data, Ui::ScreenOpenType type, bool levelInteract,
                       glm::vec3 target) override {
        calls.push_back("findsVideo " + data.Name() + " " + std::to_string(int(type)) + " " + (levelInteract ? "level" : "-") +
                        " " + Point(target));
    }
    void RequestSoundPlay(const Audio::SoundId& id) override {
        if (soundThrows)
            throw Engine::InvalidOperationException("No audio source for sound: " + id.StringValue());
        calls.push_back("sound " + id.StringValue());
    }
    void PlayVfxOnce(const Vfx::VfxId& id, Engine::Transform* anchor, Engine::Transform* parent) override {
        // "at agent" is written when the anchor is set and is also the parent. The text does not
        // depend on whose transform it is.
        calls.push_back("vfx " + id.StringValue() + (anchor && anchor == parent ? " at agent" : " elsewhere"));
    }
};

/// Helmet is the one equipment item (level -1 until changed); Axe the one weapon with a sprite.
class FakeItems : public Pickup::IPickupItems {
public:
    int helmetLevel = -1;
    bool TryEquipmentLevelChange(const std::string& name, int level) override {
        // An unknown name and a level already held are both refused. From -1 a change to 1
        // succeeds, and asking for 1 again returns false.
        if (name != "Helmet" || helmetLevel == level)
            return false;
        helmetLevel = level;
        return true;
    }
    std::string EquipmentSprite(const std::string& name) const override { return name == "Helmet" ? "Icon_Helmet_1" : ""; }
    std::string WeaponSprite(const std::string& name) const override { return name == "Axe" ? "Icon_Axe_1" : ""; }
};

/// A weapon carrier on the player's object that takes the weapons it is told it knows.
class RecordingWeaponAgent : public Engine::Component, public World::IWeaponAgent {
public:
    // Helmet is listed although it is equipment, so that a test can see it being offered to the
    // weapons too.
    std::vector<std::string> known{"Axe", "Helmet"};
    std::vector<std::string> weapons;
    bool TryAddWeapon(const std::string& name) override {
        // A weapon is taken once: a second Axe returns false and adds no entry.
        if (std::find(known.begin(), known.end(), name) == known.end() ||
            std::find(weapons.begin(), weapons.end(), name) != weapons.end())
            return false;
        weapons.push_back(name);
        return true;
    }
};

/// A player level with a ledger (Wood, Coins, the finds Tape with a clip and Form without), the
/// recording feedback, the fake items and a pickups pool; pickups are built by code.
struct PickupLevel : PlayerLevel {
    // This and the next three members build on one another, and the destructor lets them go in the
    // reverse order.
    std::shared_ptr<Persistence::LocalPersistenceStorageService> sharedStorage;
    std::shared_ptr<Persistence::SharedPersistenceService> shared;
    std::shared_ptr<Consumables::ConsumablesData> catalogue;
    std::shared_ptr<Consumables::ConsumablesService> consumables;
    std::shared_ptr<RecordingFeedback> feedback = std::make_shared<RecordingFeedback>();
    std::shared_ptr<FakeItems> items = std::make_shared<FakeItems>();
    World::PickupablesPool* pickupables = nullptr;
    // Keeps the bindings of all pickups made so far, because SetBindings is handed the full list
    // each time.
    std::vector<Pools::KeyedTemplateBinding<World::WorldObjectId>> skinBindings;
    Journal changes;
    Engine::DisposablePtr changesSubscription;

    // Fixed ids, so that a row has the same id in each level. The number must be a single digit,
    // because it completes the twelve-digit last group of the guid; the result of the parse is
    // used unchecked.
    static std::shared_ptr<Consumables::ConsumablePersistenceId> ConsumableId(int n) {
        return Consumables::ConsumablePersistenceId::CreateWithGuid(
            *Core::Guid::TryParse("7e2a4c1d-9b3f-4e8a-8d0c-00000000003" + std::to_string(n)));
    }

    PickupLevel() {
        using Consumables::ConsumableData;
        using Consumables::ConsumableType;
        // The order matters below, where rows are reached by index: 0 is Wood and 2 is Tape.
        std::vector<ConsumableData> rows{ConsumableData("Wood", ConsumableId(1), 0, ConsumableType::Regular),
                                         ConsumableData("Coins", ConsumableId(2), 0, ConsumableType::Soft),
                                         ConsumableData("Tape", ConsumableId(3), 0, ConsumableType::Finds),
                                         ConsumableData("Form", ConsumableId(4), 0, ConsumableType::Finds)};
        rows[0].SetSprite("Icon_Wood");
        // The clip is the one thing that sets Tape apart from Form besides name and id, and it
        // decides between the video and the picture screen.
        rows[2].SetVideoClip("Tape_Clip");
        catalogue = std::make_shared<Consumables::ConsumablesData>(rows);
        feedback->catalogue = catalogue.get();
        sharedStorage = Tarnvale::Testing::OpenSharedStorage(dir.Path());
        shared = std::make_shared<Persistence::SharedPersistenceService>(sharedStorage);
        // Each service is initialised before the next one is built on it.
        shared->Init();
        consumables = std::make_shared<Consumables::ConsumablesService>(
            shared, level, catalogue, std::make_shared<Core::Cipher>("00112233445566778899aabbccddeeff"));
        consumables->Init();
        // Subscribed after Init, so the journal starts with the changes the test causes. An entry
        // reads "10 from Pile/Pickup": the amount, then the source's name and type.
        changesSubscription = consumables->OnConsumablesChangeAmountAsObservable().Subscribe(
            [this](const Consumables::ConsumablesChangeAmount& change) {
                changes.push_back(std::to_string(change.Amount) + " from " + change.Source.Name() + "/" + change.Source.Type());
            });
        container.Bind<Consumables::ConsumablesService>().FromInstance(consumables);
        // The cast makes the pointer's type match the interface it is bound under.
        container.Bind<Pickup::IPickupFeedback>().FromInstance(std::static_pointer_cast<Pickup::IPickupFeedback>(feedback));
        container.Bind<Pickup::IPickupItems>().FromInstance(std::static_pointer_cast<Pickup::IPickupItems>(items));
        pickupables = pools->GetGameObject()->CreateChild("Pickupables")->AddComponent<World::PickupablesPool>();
    }
    ~PickupLevel() {
        // The handler holds this, so the subscription ends first. Settle then runs while the
        // services still exist, and they are released from the ledger down to the storage. The
        // base level is destroyed after this body, so its directory is still there meanwhile.
        if (changesSubscription)
            changesSubscription->Dispose();
        Settle();
        consumables.reset();
        shared.reset();
        sharedStorage.reset();
    }

    // Reads the ledger, not the journal. The name must be in the catalogue, since the lookup is
    // dereferenced; the answer is 0 if no amount is written.
    int Amount(const std::string& name) const {
        int amount = 0;
        consumables->TryGetAmount(*catalogue->GetData(name)->Id(), amount);
        return amount;
    }

    /// A pickup `name` at `position` reading config `configId` (rows `rewards`, JSON), with a
    /// 2-unit trigger box and a spinning skin of its own in the pool; not yet in the registry.
    Pickup::PickupFlow* MakePickup(const std::string& name, glm::vec3 position, const std::string& rewards,
                                   std::shared_ptr<World::WorldObjectId> id = nullptr, float rotateSpeed = 3.0f) {
        // The config id comes from the name, so two pickups of one name in a level share a record
        // and the later rewards replace the earlier ones.
        const std::string configId = "Pickup_" + name;
        configs->records[configId] = nlohmann::json::parse(R"({"Rewards": )" + rewards + "}");
        // Without an id the pickup is a new one. Passing the id of an earlier pickup makes it the
        // same one to the persistence, with its collected flag.
        if (!id)
            id = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
        Engine::GameObject* skin = templates->CreateChild(name + "Skin");
        // The skin is bound to the pickup's id, not to its name or config.
        skinBindings.push_back({*id, skin});
        pickupables->SetBindings(skinBindings);

        Engine::GameObject* object = root->CreateChild(name);
        object->GetTransform()->SetPosition(position);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(id);
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        config->SetId(configId);
        auto* flow = object->AddComponent<Pickup::PickupFlow>();
        flow->SetIdProvider(provider);
        flow->SetConfigIdProvider(config);
        auto* box = object->AddComponent<Engine::BoxCollider>();
        // A trigger of 2 units centred one unit up: it reaches 1 unit to each side and from 0 to 2
        // in height above the pickup's position.
        box->SetIsTrigger(true);
        box->SetSize(glm::vec3(2.0f));
        box->SetCenter({0, 1, 0});
        Vfx::VfxId vfx;
        vfx.SetStringValue("CollectBurst");
        Audio::SoundId sound;
        sound.SetStringValue("Collect");
        object->AddComponent<Pickup::PickupInteractable>()->Set(config, vfx, sound);
        Engine::GameObject* skinRoot = object->CreateChild("SkinRoot");
        // The view turns this child and not the pickup itself, so the trigger box stays still
        // while the skin spins.
        object->AddComponent<Pickup::PickupView>()->Set(skinRoot->GetTransform(), rotateSpeed, "");
        return flow;
    }

    Pickup::PickupFlow* AddRunningPickup(const std::string& name, glm::vec3 position, const std::string& rewards,
                                         std::shared_ptr<World::WorldObjectId> id = nullptr) {
        auto* flow = MakePickup(name, position, rewards, std::move(id));
        // Registration comes before the run: it is the step that resolves the config, and it
        // throws if the record is missing.
        registry->AddObject(*flow);
        flow->RunAsync().Forget();
        return flow;
    }

    // False both when there is no persisted flag yet and when the flag is there but not set.
    static bool Collected(const Pickup::PickupFlow& flow) {
        return flow.IsDeactivatePersistence() && flow.IsDeactivatePersistence()->Value();
    }
};

} // namespace Tarnvale::Gameplay::Player::Testing
