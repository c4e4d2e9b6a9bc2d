/*
 * Builds the debug panel's cheat entries and holds the current container. The constructor binds
 * each editable value to a member and each button to a method, so panel input ends up either in a
 * field or in an event. Cheat classes reach the same container through Current and listen there.
 * The pack methods differ from the other buttons in sending a pack id with their event.
 */
#include "game/cheats/CheatOptions.h"

#include <array>
#include <string_view>

namespace Tarnvale::Project::Cheats {

namespace {

// One slot for the whole process, built on first call. It is returned by reference so that
// CreateCurrent can replace what it holds.
std::shared_ptr<CheatOptions>& CurrentSlot() {
    static std::shared_ptr<CheatOptions> current;
    return current;
}

// The order here is the order of sending. The ids go to the handlers as plain text, so a changed
// spelling changes what they receive.
constexpr std::array<std::string_view, 12> kAllPacks = {
    "firsttimebonus", "expeditionslvl1pack", "trainingbasepack", "bunkerpack", "bosspack",   "escapelvl1pack",
    "newstartpack",   "expeditionslvl2pack", "minepack",         "outpostpack", "forestpack", "junkyardpack"};

} // namespace

const std::shared_ptr<CheatOptions>& CheatOptions::Current() {
    // Creates lazily, so a cheat that asks before CreateCurrent has run still gets a container
    // instead of null.
    if (!CurrentSlot())
        CreateCurrent();
    return CurrentSlot();
}

const std::shared_ptr<CheatOptions>& CheatOptions::CreateCurrent() {
    // Handlers stay with the old container and the new one starts with none, so anything
    // subscribed before this call no longer hears the panel's current buttons. The old container
    // lives on while someone holds a pointer to it.
    CurrentSlot() = std::make_shared<CheatOptions>();
    return CurrentSlot();
}

// The lambdas capture this, so the entries work on this very object and a copied container's
// entries would still edit the original. Values and buttons share one run of sort numbers within a
// category: in Consumables the name is 0, the amount 1, and the two buttons 2 and 3.
CheatOptions::CheatOptions() : Engine::DebugOptionContainer("Cheats") {
    AddText("ConsumableName", ConsumablesCategory, 0, [this] { return _consumableName; },
            [this](const std::string& v) { _consumableName = v; });
    AddInt("ConsumableAmount", ConsumablesCategory, 1, [this] { return _consumableAmount; },
           [this](int v) { _consumableAmount = v; });
    AddText("EquipmentName", EquipmentsCategory, 0, [this] { return _equipmentName; },
            [this](const std::string& v) { _equipmentName = v; });
    AddInt("EquipmentUpgradeLevel", EquipmentsCategory, 1, [this] { return _equipmentUpgradeLevel; },
           [this](int v) { _equipmentUpgradeLevel = v; });
    AddText("LiveopsPackId", LiveopsCategory, 0, [this] { return _liveopsPackId; },
            [this](const std::string& v) { _liveopsPackId = v; });
    AddInt("FillingAmount", PersistenceCategory, 3, [this] { return _fillingAmount; },
           [this](int v) { _fillingAmount = v; });
    AddInt("Tutorial", TutorialCategory, 0, [this] { return _tutorial; }, [this](int v) { _tutorial = v; });
    AddToggle("TutorialInfoEnable", TutorialCategory, 8, [this] { return _tutorialInfoEnable; },
              [this](bool v) { _tutorialInfoEnable = v; });

    // One row per button. An empty sort gives the button no explicit position, as with the Levels
    // and Save rows.
    struct Button {
        const char* name;
        const char* category;
        std::optional<int> sort;
        void (CheatOptions::*press)();
    };
    const Button buttons[] = {
        {"Consumable_Add", ConsumablesCategory, 2, &CheatOptions::Consumable_Add},
        {"Consumable_Reset_All", ConsumablesCategory, 3, &CheatOptions::Consumable_Reset_All},
        {"UI_Disable", CreativesCategory, 1, &CheatOptions::UI_Disable},
        {"AD_Disable", CreativesCategory, 2, &CheatOptions::AD_Disable},
        {"EquipmentsLevel_Change", EquipmentsCategory, 2, &CheatOptions::EquipmentsLevel_Change},
        {"RateUs", EquipmentsCategory, 3, &CheatOptions::RateUs},
        {"Expeditions_Selection_Screen", ExpeditionsCategory, 1, &CheatOptions::Expeditions_Selection_Screen},
        {"Expeditions_Mines_Load", ExpeditionsCategory, 2, &CheatOptions::Expeditions_Mines_Load},
        {"Expeditions_City_Load", ExpeditionsCategory, 3, &CheatOptions::Expeditions_City_Load},
        {"Level_1", LevelsCategory, std::nullopt, &CheatOptions::Level_1},
        {"Level_2", LevelsCategory, std::nullopt, &CheatOptions::Level_2},
        {"Liveops_ActivatePack", LiveopsCategory, 1, &CheatOptions::Liveops_ActivatePack},
        {"Liveops_Activate_AllPacks", LiveopsCategory, 2, &CheatOptions::Liveops_Activate_AllPacks},
        {"Filling_Persistence_Level", PersistenceCategory, 1, &CheatOptions::Filling_Persistence_Level},
        {"Add_All_Consumables_Shared", PersistenceCategory, 2, &CheatOptions::Add_All_Consumables_Shared},
        {"Auto", SaveCategory, std::nullopt, &CheatOptions::Auto},
        {"Manual", SaveCategory, std::nullopt, &CheatOptions::Manual},
        {"Save", SaveCategory, std::nullopt, &CheatOptions::Save},
        {"CopySaveFile", SaveCategory, std::nullopt, &CheatOptions::CopySaveFile},
        {"CopySaveFileClipboard", SaveCategory, std::nullopt, &CheatOptions::CopySaveFileClipboard},
        {"Tutorial_Change", TutorialCategory, 1, &CheatOptions::Tutorial_Change},
        {"TutorialNext_Change", TutorialCategory, 2, &CheatOptions::TutorialNext_Change},
        {"TutorialPrev_Change", TutorialCategory, 3, &CheatOptions::TutorialPrev_Change},
        {"TutorialUnlockAll_Change", TutorialCategory, 4, &CheatOptions::TutorialUnlockAll_Change},
        {"StartPoint_Change", TutorialCategory, 5, &CheatOptions::StartPoint_Change},
        {"FeaturePoint_Change", TutorialCategory, 6, &CheatOptions::FeaturePoint_Change},
        {"EndPoint_Change", TutorialCategory, 7, &CheatOptions::EndPoint_Change},
        {"TimeScale_Change", TutorialCategory, 7, &CheatOptions::TimeScale_Change},
    };
    // The method pointer is copied into the lambda, since the table is local and gone once the
    // constructor returns; a captured reference to the row would dangle at the first press.
    for (const Button& button : buttons)
        AddButton(button.name, button.category, button.sort, [this, press = button.press] { (this->*press)(); });
}

// Checks for handlers itself because Raise accepts only events without arguments. The id is sent
// as typed and is not compared with kAllPacks.
void CheatOptions::Liveops_ActivatePack() {
    if (LiveopsActivatePackRequested.Count() > 0)
        LiveopsActivatePackRequested.Raise(_liveopsPackId);
}

void CheatOptions::Liveops_Activate_AllPacks() {
    for (std::string_view pack : kAllPacks) {
        // Tested on every pass since a handler may unsubscribe while it runs: if the last one
        // leaves during the third pack, the other nine are not sent.
        if (LiveopsActivatePackRequested.Count() == 0)
            return;
        // The event carries a std::string, and a string_view does not convert to one implicitly.
        LiveopsActivatePackRequested.Raise(std::string(pack));
    }
}

} // namespace Tarnvale::Project::Cheats
