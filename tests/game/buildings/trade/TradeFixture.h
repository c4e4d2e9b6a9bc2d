/*
 * Builds a trade post from a JSON config and gives its tests the means to start it, restart it
 * from saved data and read what was saved. Start has to come first, as entries exist only after
 * Init. Tests may edit the config record before Start or between restarts, and Init picks the
 * change up. Entries are reached by name through the flow, while SavedEntries goes past the flow
 * and reads the file.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/buildings/trade/TradeBuildingInteractables.h"
#include "tests/game/buildings/BuildingsFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {

/// A trade post built by code over the buildings fixture's level, config "Post": Coins 6 for
/// Wood 3 (60 s); Stone 2 for Wood 6 (180 s); Crystals 2 for Coins 20 (600 s, once); Wood 3 for
/// Coins 10 (60 s, tutorial-locked, no skip).
class TradeFixture : public BuildingsFixture {
protected:
    TradeFixture() {
        configs->records["Post"] = nlohmann::json::parse(R"({
          "TradeInfoList": [
            {"TradePrice": [{"Name": "Wood", "Amount": 3}], "TradeDuration": 60, "TradeResult": {"Name": "Coins", "Amount": 6}},
            {"TradePrice": [{"Name": "Wood", "Amount": 6}], "TradeDuration": 180, "TradeResult": {"Name": "Stone", "Amount": 2}},
            {"TradePrice": [{"Name": "Coins", "Amount": 20}], "TradeDuration": 600, "TradeResult": {"Name": "Crystals", "Amount": 2},
             "OneTime": true},
            {"TradePrice": [{"Name": "Coins", "Amount": 10}], "TradeDuration": 60, "TradeResult": {"Name": "Wood", "Amount": 3},
             "TutorialLocked": true, "SpeedUpHide": true}
          ],
          "TradeGetResourcesInfos": [
            {"WeaponLevel": 1, "Rewards": [{"Name": "Wood", "Amount": 15}, {"Name": "Stone", "Amount": 10}]},
            {"WeaponLevel": 2, "Rewards": [{"Name": "Wood", "Amount": 30}]}
          ]
        })");
        flow = MakeFlowObject<TradeBuildingFlow>("TradePost", "Post");
        object = flow->GetGameObject();
        zone = object->CreateChild("Zone")->AddComponent<TradeBuildingInteractables>();
    }
    ~TradeFixture() override { flow->Clear(); }

    // The single step gives the run its first frame, so a test begins with the entries' loops
    // already going.
    void Start() {
        flow->Init(*container);
        run = flow->RunAsync();
        loop.Step(1);
    }
    // The flow is cleared before the level is restarted under it, then initialised again on the
    // same game object.
    void RestartLevel() {
        flow->Clear();
        Restart();
        Start();
    }
    // Looks the entry up on every call, so a test needs no reference that was taken before a
    // restart.
    TradePersistent& Entry(const std::string& name) { return *flow->GetTradePersistentByName(name); }
    /// The saved entries as the world-object file holds them now.
    nlohmann::json SavedEntries() {
        // Pending writes have to reach the file before it is read.
        Settle();
        // Parsing does not throw here. Broken text gives a discarded value that is neither object
        // nor array, so the walk finds nothing and the result is null.
        const auto file = nlohmann::json::parse(WorldObjectFile(), nullptr, false);
        nlohmann::json found;
        // Searches at any depth, so it does not depend on the file's layout. The lambda gets
        // itself as an argument in order to recurse. If several objects held the key, the last one
        // visited would win.
        auto walk = [&](auto&& self, const nlohmann::json& j) -> void {
            if (j.is_object()) {
                if (j.contains("TradePersistentList"))
                    found = j["TradePersistentList"];
                for (const auto& [key, value] : j.items())
                    self(self, value);
            } else if (j.is_array()) {
                for (const auto& value : j)
                    self(self, value);
            }
        };
        walk(walk, file);
        return found;
    }

    Engine::GameObject* object = nullptr;
    TradeBuildingFlow* flow = nullptr;
    TradeBuildingInteractables* zone = nullptr;
    Engine::Task<> run;
};

} // namespace Tarnvale::Gameplay::Buildings::Testing
