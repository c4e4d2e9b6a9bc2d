/*
 * Sets up the surroundings the booster tests run in: records for three boosters, a world service,
 * a UTC clock that tests can move, and a fake player. StartLevel replaces the booster service
 * while the world, player, records and storages stay, so a second start works from what the
 * earlier service persisted. Play moves clock and frames together, and Away moves the clock alone.
 */
#include "tests/game/buildings/boosters/BoostersFixture.h"

#include <cmath>

namespace Tarnvale::Gameplay::Buildings::Testing {

namespace {
std::shared_ptr<Persistence::PersistenceIdAsset> BoosterIdAsset(const char* guid) {
    auto id = std::make_shared<Persistence::PersistenceIdAsset>();
    id->SetGuid(guid);
    return id;
}
} // namespace

BoostersFixture::BoostersFixture() {
    damageId = BoosterIdAsset("2f0d8a5c7e3b4b1f9a6c0e4d8b2a7c11");
    speedUpId = BoosterIdAsset("2f0d8a5c7e3b4b1f9a6c0e4d8b2a7c12");
    shieldId = BoosterIdAsset("2f0d8a5c7e3b4b1f9a6c0e4d8b2a7c13");
    meleeType = std::make_shared<World::WorldObjectIdAsset>();
    meleeType->SetGuid("4dab583180504ccaad974f9dbeabc0e2");
    configs->records["DamageBooster"] = {{"FirstDelay", 30},  {"StartDelay", 60},  {"TimeToAvailability", 180},
                                         {"ShowTime", 30},    {"ActiveTime", 60},  {"DamageBoostMultiplier", 2}};
    configs->records["SpeedUpBooster"] = {{"UsageTime", 30},
                                          {"PickUpDisableTime", 20},
                                          {"InactiveTime", 90},
                                          {"SpeedUpMultiplier", 1.5},
                                          {"Price", {{"Name", "Crystals"}, {"Amount", 1}}}};
    configs->records["ShieldBooster"] = {{"PickUpDisableTime", 20},
                                         {"InactiveTime", 120},
                                         {"ShieldPoints", 50},
                                         {"Price", {{"Name", "Crystals"}, {"Amount", 1}}}};
    // The fixed start lies far above zero, so stamps taken from this clock stay distinct from the
    // -1 the tests expect for a phase that is not running, even after Away has moved it back.
    clock->SetUnixSeconds(1'800'000'000.0);
    args = root->AddComponent<World::WorldObjectsArgs>();
    args->SetRoot(root->GetTransform());
    world = std::make_shared<World::WorldObjectsService>(args, *container);
    container->Bind<World::WorldObjectsService>().FromInstance(world);
    // The pickups find the level's service (the one of the latest level start).
    container->Bind<BoosterService>().FromMethod([this](Engine::DiContainer&) { return service; });
}

BoostersFixture::~BoostersFixture() {
    EndLevel();
    world->Dispose();
}

BoosterService& BoostersFixture::StartLevel(bool init, bool run) {
    EndLevel();
    DamageBoosterArgs damage{damageId, meleeType, "DamageBooster"};
    SpeedUpBoosterArgs speedUp{speedUpId, "SpeedUpBooster"};
    ShieldBoosterArgs shield{shieldId, "ShieldBooster"};
    // Assigned before Init, so a service whose Init throws is still disposed by the next EndLevel.
    service = std::make_shared<BoosterService>(world, player, configs, shared, time, texts, damage, speedUp, shield);
    if (init)
        service->Init();
    if (run)
        service->Run();
    return *service;
}

void BoostersFixture::EndLevel() {
    if (!service)
        return;
    service->Dispose();
    // The cancelled loops end at their next frame.
    loop.Step(1);
    // Released after the step, so the ending loops can still reach the service; a second EndLevel
    // then returns early.
    service.reset();
}

void BoostersFixture::Play(double seconds) {
    // Rounding matters: with a 0.1 s frame, 0.3 / 0.1 comes out just under 3, and a plain cast
    // would play 2 frames.
    const int frames = static_cast<int>(std::lround(seconds / Tarnvale::Testing::LoopStepper::kDefaultFrameTime));
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the frame, which therefore sees the new time; the 100 ms has to
        // match kDefaultFrameTime.
        clock->Advance(std::chrono::milliseconds(100));
        loop.Step(1);
    }
}

void BoostersFixture::Away(double seconds) {
    clock->Advance(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
}

} // namespace Tarnvale::Gameplay::Buildings::Testing
