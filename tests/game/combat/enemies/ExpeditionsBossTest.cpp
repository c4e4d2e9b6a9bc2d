/*
 * Checks the boss's intro, its lock on the player and its choice between normal and heavy blows. A
 * camera service driven by the test takes the boss's request, and the moment it reports focus
 * decides when the rest of the intro begins. The input stays blocked until the intro ends, and
 * then the boss locks onto the player and gets its club. Tests about blows let the camera focus at
 * once and wait for that club, while tests about the intro hold the focus back. The club's records
 * have to be written before a brute is made with them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/rx/Subject.h"
#include "game/combat/enemies/ExpeditionsBoss.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/presentation/areas/LineAreaView.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/combat/enemies/EnemiesArena.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

using Interaction::ICameraTargetingHandle;

/// One request at a time, in arrival order: the running one is focused when the test says so.
class QueuedCameras : public Interaction::ICameraTargetingService {
public:
    class Handle : public ICameraTargetingHandle {
    public:
        explicit Handle(QueuedCameras& owner) : _owner(owner) {}
        Engine::Observable<ICameraTargetingHandle*> ProcessingStarted() const override { return _started.AsObservable(); }
        Engine::Observable<ICameraTargetingHandle*> Focused() const override { return _focused.AsObservable(); }
        bool IsProcessingStarted() const override { return started; }
        bool IsFocused() const override { return focused; }
        // Finishing twice has no further effect. The request is marked before the owner moves on,
        // because Next takes the first unfinished one and would otherwise pick this one again.
        void Finish() override {
            if (finished)
                return;
            finished = true;
            _owner.Next();
        }
        void Focus() {
            // The flag is set before the event goes out, so a listener that reads it already sees
            // the new state.
            focused = true;
            _focused.OnNext(this);
        }
        bool started = false, focused = false, finished = false;

    private:
        // A plain reference: the service has to outlive any handle that may still be finished.
        QueuedCameras& _owner;
        Engine::Subject<ICameraTargetingHandle*> _started, _focused;
    };

    std::shared_ptr<ICameraTargetingHandle> Enqueue(Engine::Transform* transform) override { return Enqueue(transform, nullptr); }
    std::shared_ptr<ICameraTargetingHandle> Enqueue(Engine::Transform*,
                                                    std::shared_ptr<const Interaction::CameraTargetingOverrides>) override {
        auto handle = std::make_shared<Handle>(*this);
        // The request is stored before Next runs, since Next searches this list. With focusAtOnce
        // on, it is started and focused before the caller receives the handle, so the caller has
        // to look at the flags as well as listen for events.
        requests.push_back(handle);
        if (!running)
            Next();
        return handle;
    }
    bool IsRunningTarget(const Engine::Transform*) const override { return false; }
    Engine::Task<> WaitForRunningTargetFocusAsync(Engine::CancellationToken) override { co_return; }

    // Goes through the requests from the oldest and starts the first one not finished. When none
    // is left, running stays null and the next Enqueue starts at once.
    void Next() {
        running = nullptr;
        for (auto& request : requests)
            if (!request->finished) {
                running = request.get();
                running->started = true;
                if (focusAtOnce)
                    running->Focus();
                return;
            }
    }
    // Finished requests stay in the list, so a test can still read the first one after the intro.
    std::vector<std::shared_ptr<Handle>> requests;
    Handle* running = nullptr;
    bool focusAtOnce = true;
};

/// The Brute with its club: record 0 a sector (2.5, 90°, 15), record 1 a strip (width 1.5, radius
/// 4, 35) with the Chance the test gives.
class ExpeditionsBossTest : public EnemiesArena {
protected:
    ExpeditionsBossTest() {
        Utils::Random::EngineRandom::SetSeed(124);
        // Bound before any brute is made, so the boss's work finds this service.
        container.Bind<Interaction::ICameraTargetingService>().FromInstance(
            std::static_pointer_cast<Interaction::ICameraTargetingService>(cameras));
        // The record has to exist before the club's upgrade object is added below, which uses the
        // config of that name.
        Club(30);
        Engine::GameObject* club = templates->CreateChild("Club");
        auto* id = club->AddComponent<World::WorldObjectIdProvider>();
        id->SetId(clubId);
        auto* configId = club->AddComponent<World::ConfigIdProvider>();
        configId->SetId("Club");
        auto* weapon = club->AddComponent<WeaponFlow>();
        weapon->SetIdProvider(id);
        weapon->SetConfigIdProvider(configId);
        auto* type = club->CreateChild("Type")->AddComponent<World::WorldObjectIdProvider>();
        type->SetId(bladeType);
        auto* attack = club->AddComponent<MeleeWeaponBossAttack>();
        attack->SetWeaponTypeId(type);
        attack->SetLineAreaView(club->CreateChild("Strip")->AddComponent<Areas::LineAreaView>());
        // The claws are listed beside the club, so both weapon ids have a template.
        weapons->SetBindings({{*clawsId, clawsTemplate}, {*clubId, club}});
        AddUpgrade("ClubUpgrade", clubId, "Club");
    }

    // Record 0 is the normal blow and record 1 the heavy one, which alone carries the chance, in
    // percent. With twoRecords false the chance is not used. A call replaces the whole record.
    void Club(int chance, bool twoRecords = true) {
        auto levels = nlohmann::json::array();
        levels.push_back({{"Price", nlohmann::json::array()}, {"Damage", 15}, {"AttackRadius", 2.5}, {"AttackAngle", 90}, {"SearchRadius", 3}});
        if (twoRecords)
            levels.push_back({{"Price", nlohmann::json::array()}, {"Damage", 35}, {"AttackRadius", 4}, {"AttackWidth", 1.5},
                              {"AttackAngle", 90}, {"SearchRadius", 5}, {"Chance", chance}});
        configs->records["Club"] = {{"RotationSpeed", 10}, {"Upgrade", {{"Levels", levels}}}};
    }

    Enemy MakeBrute(glm::vec3 at) {
        ExpeditionsBossWork* made = nullptr;
        Enemy brute = MakeEnemy("Brute", at, [&](EnemyFlow& flow, Engine::GameObject* object) {
            auto* animations = object->AddComponent<ExpeditionsBossAnimations>();
            // The view gets the boss's animations in place of the ones MakeEnemy gave it, and the
            // blow tests read them back through the view.
            object->GetComponent<EnemyView>()->SetAnimations(animations);
            Engine::GameObject* workObject = object->CreateChild("BossWork");
            made = workObject->AddComponent<ExpeditionsBossWork>();
            auto* weaponId = workObject->AddComponent<World::WorldObjectIdProvider>();
            weaponId->SetId(clubId);
            made->SetWeaponId(weaponId);
            flow.AuthoredWorks() = {made};
        });
        // The fixture keeps the work of the latest brute, so a test that makes several has to be
        // done with the earlier one.
        boss = made;
        return brute;
    }
    /// Past the intro, fighting with its club.
    void ToTheFight() {
        // The weapon is missing until the intro is over, so its arrival marks the start of the
        // fight. The limit of 4 s covers an intro of about 3 s, provided the camera focuses at
        // once.
        ASSERT_TRUE(StepUntil([&] { return boss->Weapon() != nullptr; }, 4));
    }

    std::shared_ptr<QueuedCameras> cameras = std::make_shared<QueuedCameras>();
    std::shared_ptr<World::WorldObjectId> clubId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    ExpeditionsBossWork* boss = nullptr;
};

TEST_F(ExpeditionsBossTest, TheIntroBlocksTheJoystickFromTheCamerasFlightToItsEndThenTheBossLocksOn) {
    cameras->focusAtOnce = false;
    MakePlayer({0, 0, 20});
    MakeBrute({0, 0, 0});
    StepSeconds(0.2f);
    ASSERT_EQ(cameras->requests.size(), 1u) << "the camera flies to the boss";
    EXPECT_TRUE(input->IsBlocked()) << "blocked while the camera flies";
    EXPECT_EQ(input->GetPower(), 0.0f);
    // The flight is made a second longer to show that the intro's time starts at the focus and not
    // at the request.
    StepSeconds(1);
    cameras->requests[0]->Focus();
    // The two steps bracket the end of the intro: still blocked 2.9 s after the focus, free at 3.1
    // s.
    StepSeconds(2.9f);
    EXPECT_TRUE(input->IsBlocked());
    EXPECT_EQ(boss->Weapon(), nullptr);
    StepSeconds(0.2f);
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_TRUE(cameras->requests[0]->finished);
    EXPECT_EQ(boss->PlayerTarget(), player) << "20 away, beyond its search: locked on";
    EXPECT_TRUE(boss->IsPlayerTargetLocked());
    EXPECT_NE(boss->Weapon(), nullptr);

    // The player is now farther off than the follow radius of 20, where an enemy without a lock
    // would give him up.
    MovePlayer({0, 0, -29});
    StepSeconds(3);
    EXPECT_EQ(boss->PlayerTarget(), player) << "never given up, never walking home";
}

TEST_F(ExpeditionsBossTest, ACancelledIntroEndsItsCameraRequestSoTheNextOneRuns) {
    cameras->focusAtOnce = false;
    MakePlayer({0, 0, 20});
    Enemy brute = MakeBrute({0, 0, 0});
    StepSeconds(0.2f);
    ASSERT_TRUE(input->IsBlocked());
    // The run is stopped while the camera is still on its way, so the block and the request have
    // to be released by the cancelled intro itself.
    brute.flow->Stop();
    loop.Step(1);
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_TRUE(cameras->requests[0]->finished);
    auto next = cameras->Enqueue(nullptr);
    EXPECT_TRUE(next->IsProcessingStarted()) << "the next request runs";
}

TEST_F(ExpeditionsBossTest, EachBlowIsHeavyByTheSecondRecordsChance) {
    struct Case {
        int chance;
        int heavy;
    };
    // Chances of 0 and 100 leave nothing to luck, so the counts are exact: none or all of the 40
    // blows.
    for (const Case c : {Case{0, 0}, Case{100, 40}}) {
        SCOPED_TRACE(c.chance);
        Club(c.chance);
        MakePlayer({0, 0, 20});
        Enemy brute = MakeBrute({0, 0, 0});
        ToTheFight();
        auto* animations = dynamic_cast<ExpeditionsBossAnimations*>(brute.flow->Get<EnemyView>()->Animations());
        int heavy = 0;
        for (int i = 0; i < 40; ++i) {
            boss->PlayWeaponHit({}, 0, false);
            EXPECT_TRUE(animations->IsWeaponHit().Value());
            // The blow has set the weapon's level to the record it uses, 0 or 1, so the sum is the
            // number of heavy blows.
            heavy += boss->Weapon()->UpgradeLevel().Value();
            // The hit is cleared after each blow, so the check in the next round sees a new one.
            animations->ClearWeaponHit(false, false);
        }
        EXPECT_EQ(heavy, c.heavy);
        // Both go before the next case, which makes its own player and a brute whose club reads
        // the new chance.
        registry->RemoveObject(*brute.flow);
        registry->RemoveObject(*player);
        loop.Step(1);
    }
}

TEST_F(ExpeditionsBossTest, AClubOfOneRecordDealsNormalBlowsOnlyAndSaysSoOnce) {
    // Without a second record there is no heavy blow to choose, and the boss has to fall back to
    // record 0 without throwing.
    Club(0, false);
    MakePlayer({0, 0, 20});
    MakeBrute({0, 0, 0});
    ToTheFight();
    // The capture starts after the intro, so it holds what the five blows log.
    Tarnvale::Testing::LogCapture log;
    for (int i = 0; i < 5; ++i)
        EXPECT_NO_THROW(boss->PlayWeaponHit({}, 0, false));
    EXPECT_EQ(boss->Weapon()->UpgradeLevel().Value(), 0);
    int said = 0;
    for (const auto& line : log.Lines())
        said += line.text.find("normal blows only") != std::string::npos ? 1 : 0;
    // Five blows, one message: the notice is given the first time and not repeated.
    EXPECT_EQ(said, 1);
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
