/*
 * Keeps the values a tester edits beside the events that the panel's buttons fire. A press runs
 * one of the small methods, which raises its event if anyone listens; the handler then reads the
 * values back through the getters. Values and events are therefore separate: editing a field
 * triggers nothing, and a press changes no field here. Subscribers must use the same container the
 * panel shows, which is what Current hands out.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Callbacks.h"
#include "engine/platform/DebugOptions.h"

namespace Tarnvale::Project::Cheats {

/// The debug panel's one option container: the values a tester edits and one event per button.
/// It acts on nothing itself: the cheat classes subscribe to its events (removing their handlers
/// in Dispose) and read its values when a button runs. A button raises its event only when a
/// handler is subscribed. Main thread only.
class CheatOptions : public Engine::DebugOptionContainer {
public:
    // Group names passed with each entry in the constructor. Entries with the same text belong to
    // one category, so values and buttons that go together must share a constant.
    static constexpr const char* ConsumablesCategory = "Consumables";
    static constexpr const char* CreativesCategory = "Creatives";
    static constexpr const char* EquipmentsCategory = "Equipments";
    static constexpr const char* ExpeditionsCategory = "Expeditions";
    static constexpr const char* LevelsCategory = "Levels";
    static constexpr const char* LiveopsCategory = "Liveops";
    static constexpr const char* PersistenceCategory = "Persistence";
    static constexpr const char* SaveCategory = "Save";
    static constexpr const char* TutorialCategory = "Tutorial";

    // Registers every entry with the base class, so a new value or button also needs its line in
    // the constructor to appear in the panel.
    CheatOptions();

    /// The run's container; made with the defaults on first use.
    static const std::shared_ptr<CheatOptions>& Current();
    /// Makes a new container with the defaults as the current one: once per run, at its start.
    static const std::shared_ptr<CheatOptions>& CreateCurrent();

    const std::string& ConsumableName() const { return _consumableName; }
    // The setters write the same members as the panel's fields, so code and tester see each
    // other's changes and the last write wins.
    void SetConsumableName(std::string value) { _consumableName = std::move(value); }
    int ConsumableAmount() const { return _consumableAmount; }
    void SetConsumableAmount(int value) { _consumableAmount = value; }
    const std::string& EquipmentName() const { return _equipmentName; }
    void SetEquipmentName(std::string value) { _equipmentName = std::move(value); }
    int EquipmentUpgradeLevel() const { return _equipmentUpgradeLevel; }
    void SetEquipmentUpgradeLevel(int value) { _equipmentUpgradeLevel = value; }
    const std::string& LiveopsPackId() const { return _liveopsPackId; }
    void SetLiveopsPackId(std::string value) { _liveopsPackId = std::move(value); }
    int FillingAmount() const { return _fillingAmount; }
    void SetFillingAmount(int value) { _fillingAmount = value; }
    int Tutorial() const { return _tutorial; }
    void SetTutorial(int value) { _tutorial = value; }
    bool TutorialInfoEnable() const { return _tutorialInfoEnable; }
    void SetTutorialInfoEnable(bool value) { _tutorialInfoEnable = value; }

    // Carries no name or amount; ConsumablesCheat reads both from the container when the event
    // arrives, so they must be set before the press.
    void Consumable_Add() { Raise(ConsumablesAddRequested); }
    void Consumable_Reset_All() { Raise(ConsumablesResetAllRequested); }
    void UI_Disable() { Raise(UIDisableRequested); }
    void AD_Disable() { Raise(AdDisableRequested); }
    void EquipmentsLevel_Change() { Raise(EquipmentsChangeRequested); }
    void RateUs() { Raise(RateUsRequest); }
    void Expeditions_Selection_Screen() { Raise(ExpeditionsSelectionScreenRequested); }
    void Expeditions_Mines_Load() { Raise(ExpeditionsMinesRequested); }
    void Expeditions_City_Load() { Raise(ExpeditionsCityRequested); }
    void Level_1() { Raise(Level1Requested); }
    void Level_2() { Raise(Level2Requested); }
    void Liveops_ActivatePack();
    /// The twelve packs in their fixed order; stops at the first send that finds no handler.
    void Liveops_Activate_AllPacks();
    // FillingAmount is not passed along with this event, nor does the press alter it.
    void Filling_Persistence_Level() { Raise(FillingPersistenceLevel); }
    void Add_All_Consumables_Shared() { Raise(AddAllConsumables); }
    void Auto() { Raise(AutoRequested); }
    void Manual() { Raise(ManualRequested); }
    void Save() { Raise(SaveRequested); }
    void CopySaveFile() { Raise(CopySaveFileRequested); }
    void CopySaveFileClipboard() { Raise(CopySaveFileClipboardRequested); }
    // Raises the request only. The Tutorial value stays as typed here, and likewise for the next
    // and previous buttons below.
    void Tutorial_Change() { Raise(TutorialChangeRequest); }
    void TutorialNext_Change() { Raise(TutorialNextRequest); }
    void TutorialPrev_Change() { Raise(TutorialPrevRequest); }
    void TutorialUnlockAll_Change() { Raise(TutorialUnlockAll); }
    void StartPoint_Change() { Raise(StartPoint); }
    void FeaturePoint_Change() { Raise(FeaturePoint); }
    void EndPoint_Change() { Raise(EndPoint); }
    void TimeScale_Change() { Raise(TimeScale); }

    // Public so that cheat classes can add handlers directly. CheatSubscriptions keeps a reference
    // to each event for the later removal, so the container has to outlive those subscriptions.
    Engine::Callbacks<> ConsumablesAddRequested;
    Engine::Callbacks<> ConsumablesResetAllRequested;
    Engine::Callbacks<> UIDisableRequested;
    Engine::Callbacks<> AdDisableRequested;
    Engine::Callbacks<> EquipmentsChangeRequested;
    Engine::Callbacks<> RateUsRequest;
    Engine::Callbacks<> ExpeditionsSelectionScreenRequested;
    Engine::Callbacks<> ExpeditionsMinesRequested;
    Engine::Callbacks<> ExpeditionsCityRequested;
    Engine::Callbacks<> Level1Requested;
    Engine::Callbacks<> Level2Requested;
    // The one event with an argument: the pack id travels with it, which lets one press send many
    // packs without touching the tester's LiveopsPackId.
    Engine::Callbacks<std::string> LiveopsActivatePackRequested;
    Engine::Callbacks<> FillingPersistenceLevel;
    Engine::Callbacks<> AddAllConsumables;
    Engine::Callbacks<> AutoRequested;
    Engine::Callbacks<> ManualRequested;
    Engine::Callbacks<> SaveRequested;
    Engine::Callbacks<> CopySaveFileRequested;
    Engine::Callbacks<> CopySaveFileClipboardRequested;
    Engine::Callbacks<> TutorialChangeRequest;
    Engine::Callbacks<> TutorialNextRequest;
    Engine::Callbacks<> TutorialPrevRequest;
    Engine::Callbacks<> TutorialUnlockAll;
    Engine::Callbacks<> StartPoint;
    Engine::Callbacks<> FeaturePoint;
    Engine::Callbacks<> EndPoint;
    Engine::Callbacks<> TimeScale;

private:
    // Takes the event by reference so that the count and the call concern the member itself. With
    // no handler the press does nothing.
    static void Raise(Engine::Callbacks<>& event) {
        if (event.Count() > 0)
            event.Raise();
    }

    // These defaults make the buttons usable before anything is typed: an untouched Consumable_Add
    // asks for 10 of "Wood", provided the level's data has that name.
    std::string _consumableName = "Wood";
    // A change, not a target: with 25 held, the default 10 asks for 35 in total.
    int _consumableAmount = 10;
    std::string _equipmentName = "Backpack";
    int _equipmentUpgradeLevel = 1;
    // The same id as the first entry of the all-packs list.
    std::string _liveopsPackId = "firsttimebonus";
    int _fillingAmount = 100;
    int _tutorial = 1;
    bool _tutorialInfoEnable = false;
};

} // namespace Tarnvale::Project::Cheats
