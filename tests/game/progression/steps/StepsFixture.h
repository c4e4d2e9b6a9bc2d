#pragma once

#include <memory>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/RecordingHaptics.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/combat/equipment/EquipmentId.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/core/services/vibration/VibrationService.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/progression/IHighlightInfoComponent.h"
#include "game/progression/TutorialStepContext.h"
#include "game/services/analytics/AnalyticsMessage.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/world/WorldObjectIdAsset.h"
#include "tests/game/progression/ProgressionFixture.h"
#include "tests/support/NoHud.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {

/// The world arrows as handles: which targets have one up now, and how many were ever shown.
class RecordingHighlight : public IHighlightInfoComponent {
public:
    std::set<const Engine::Transform*> live;
    int shown = 0;
    /// Where "Arrow" is written at each show, beside the screen's calls.
    std::vector<std::string>* calls = nullptr;

    std::shared_ptr<Engine::IDisposable> SetHighlightInfoIcon(World::WorldObjectFlow*, const std::string&,
                                                              Engine::CancellationToken) override;
    std::shared_ptr<Engine::IDisposable> SetHighlightInfoIcon(const std::string&, Engine::CancellationToken) override;
    Engine::Task<> HighlightInfoIcon(World::WorldObjectFlow*, const std::string&, Engine::CancellationToken) override;
    Indicators::IArrowHandle* ShowTargetArrow(Engine::Transform* target, float) override;
    Indicators::IArrowHandle* ShowTargetUiArrow(Engine::Transform*, float, bool) override { return nullptr; }
    void HideTargetArrow(Indicators::IArrowHandle* handle) override;
    Engine::Task<> HideTargetArrowAsync(Indicators::IArrowHandle* handle) override;
    void HideTargetUIArrow(Indicators::IArrowHandle*, bool) override {}
    Engine::Task<> HideTargetUIArrowAsync(Indicators::IArrowHandle*) override;
};

/// Every event as "key name,amount,level" (the parameters present, in their order).
class RecordingAnalytics : public Services::Analytics::IAnalyticsService {
public:
    std::vector<std::string> events;
    void ReportEvent(const std::string& key, const Services::Analytics::AnalyticsMessage* message) override;
    void SendEventsBuffer() override {}
    std::vector<std::string> Of(const std::string& key) const;
};


/// The runner's level with real step kinds: a recording highlight, the off-screen indicators of
/// the runner's kind, recorded analytics, plots "Plot" (Wood 5, 30 s), "Paid" (Wood 5), "Gate"
/// (Wood 10) and "Free", the craft record "Sawmill" (Wood 4 -> Stone 1, 30 s a unit),
/// an Axe of four levels (to 2: Wood 20; to 3: Wood 40; to 4: Wood 60, 30 s each) with its bench,
/// pickups "Pickup_Wood" (Wood 10) and a Backpack in the equipment catalogue.
class StepsFixture : public ProgressionFixture {
protected:
    StepsFixture();
    ~StepsFixture() override;

    /// A kind in a new slot under the runner, injected with the fixture's services.
    template <typename K>
    K* AddStep(const std::string& name) {
        auto* object = flow->GetGameObject()->CreateChild(name);
        auto* step = object->template AddComponent<K>();
        step->SetIdProvider(runnerIdProvider);
        ConstructBase(*step);
        auto* slot = object->template AddComponent<Utils::Tutorial::TutorialStepContext>();
        slot->Construct(step);
        auto slots = flow->Steps();
        slots.push_back(slot);
        flow->SetSteps(std::move(slots));
        return step;
    }
    /// The authored asset of an id.
    static std::shared_ptr<World::WorldObjectIdAsset> Asset(const World::WorldObjectId& id);
    static std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> Asset(const Consumables::ConsumablePersistenceId& id);
    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> ConsumableAsset(const std::string& name) const;
    static TutorialInfo Info(const std::string& text, const std::string& json = "{}");

    Buildings::UnlockBuildingFlow* Plot(const std::string& name, const std::string& config);
    /// The Axe and its bench, the weapon saved at `stored`.
    void MakeBench(int stored = 0);
    Pickup::PickupFlow* MakePickup(const std::string& name);
    /// A craft building "Sawmill" on the "Sawmill" record, cleared at the fixture's end.
    Buildings::CraftBuildingFlow* Sawmill();
    /// The last "Show <text>" and "SetCollectedAmount <n>" the screen was told; empty for none.
    std::string LastShow() const { return LastCall("Show "); }
    std::string LastCount() const { return LastCall("SetCollectedAmount "); }
    std::string LastCall(const std::string& prefix) const;
    /// A marker for offers.
    World::WorldObjectFlow* Marker(const std::string& name, float x);

    int Indicators() const { return static_cast<int>(indicators->Count()); }
    int Arrows() const { return static_cast<int>(highlight->live.size()); }
    /// Haptic pulses played so far, and the service that plays them.
    int Pulses() const { return static_cast<int>(_haptics->Played().size()); }
    const std::shared_ptr<Core::VibrationService>& Vibration() const { return _vibration; }
    /// Sends the runner's debug skip of the running step and steps a few frames.
    void Skip(std::function<void(World::WorldObjectFlow*)> next = {});

    std::shared_ptr<RecordingHighlight> highlight = std::make_shared<RecordingHighlight>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<Indicators::OffscreenIndicatorsService> indicators;
    std::shared_ptr<Combat::EquipmentsService> equipments;
    std::shared_ptr<Combat::EquipmentId> backpackId;
    std::shared_ptr<World::WorldObjectId> axeId;
    Combat::UpgradeFlow* axe = nullptr;
    Buildings::UpgradeBuildingFlow* bench = nullptr;
    std::vector<Buildings::CraftBuildingFlow*> crafts;

private:
    void ConstructBase(TutorialStepBase& step);

    Tarnvale::Testing::NoHudWorld _hudWorld;
    Tarnvale::Testing::NoHudExpeditions _hudExpeditions;
    std::shared_ptr<Core::ScriptableIdAsset> _indicatorKind;
    std::shared_ptr<Engine::RecordingHaptics> _haptics = std::make_shared<Engine::RecordingHaptics>();
    std::shared_ptr<Core::VibrationService> _vibration;
};

} // namespace Tarnvale::Gameplay::Tutorial::Testing
