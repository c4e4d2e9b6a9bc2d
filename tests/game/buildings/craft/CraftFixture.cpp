/*
 * Builds the craft tests' level: two records, craft buildings made on request, and a child
 * container that puts the recording notification service over the level's own. Flows are
 * initialised from that child container, so it has to exist before Run() and is opened again on
 * each restart.
 */
#include "tests/game/buildings/craft/CraftFixture.h"

#include "game/buildings/craft/GasBuildingView.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"

namespace Tarnvale::Gameplay::Buildings::Testing {

CraftFixture::CraftFixture() {
    configs->records["Saw"] = nlohmann::json::parse(R"({"CraftPrice": [{"Name": "Wood", "Amount": 4},
        {"Name": "Stone", "Amount": 6}], "CraftDuration": 30, "CraftResult": {"Name": "Coins", "Amount": 2}})");
    configs->records["Pump"] =
        nlohmann::json::parse(R"({"CraftDuration": 60, "CraftResult": {"Name": "Stone", "Amount": 1}})");
    OpenCraftContainer();
}

CraftFixture::~CraftFixture() {
    for (auto* flow : flows)
        flow->Clear();
    // One more frame after the clears, while the run tasks and the containers still exist.
    loop.Step(1);
}

void CraftFixture::OpenCraftContainer() {
    // The child refers to the level's container by raw pointer, which is why RestartWith calls
    // this again after Restart().
    craftContainer = std::make_unique<Engine::DiContainer>(container.get());
    craftContainer->Bind<Services::Notifications::IPushNotificationService>().FromInstance(
        std::static_pointer_cast<Services::Notifications::IPushNotificationService>(craftNotifications));
}

CraftBuildingFlow* CraftFixture::MakeCraftBuilding(const std::string& name, const std::string& configId, bool gas) {
    auto* flow = MakeFlowObject<CraftBuildingFlow>(name, configId);
    Engine::GameObject* object = flow->GetGameObject();
    if (gas)
        object->AddComponent<GasBuildingView>();
    flows.push_back(flow);
    return flow;
}

void CraftFixture::Run(CraftBuildingFlow& flow) {
    flow.Init(*craftContainer);
    runs.push_back(flow.RunAsync());
}

void CraftFixture::RestartWith(CraftBuildingFlow& flow) {
    // The flow is cleared before the storages reopen, and runs again only once the new container
    // is there.
    flow.Clear();
    Restart();
    OpenCraftContainer();
    Run(flow);
}

} // namespace Tarnvale::Gameplay::Buildings::Testing
