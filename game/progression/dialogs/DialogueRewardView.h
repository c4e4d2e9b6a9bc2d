#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/progression/dialogs/IDialogueFlowView.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class CopyMap;
}

namespace Tarnvale::Consumables {
class ConsumablesService;
}

namespace Tarnvale::Gameplay::Toasts {
class ToastsService;
}

namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::DialogRequests {

class DialogFlow;
class DialogView;

/// A dialog that grants its record's rewards when the player closes it. Story steps run it
/// (`ShowDialogue`) and may offer it again (`Refresh`). Each reward row is drawn from 1 to 99
/// against its chance (-1: always). Main thread.
class DialogueRewardView : public World::WorldObjectComponentBase, public IDialogueFlowView {
public:
    /// Fly toasts shown per granted row at most.
    static constexpr int kMaxFlyups = 5;

    DialogueRewardView() = default;
    /// The authored fields only.
    DialogueRewardView(const DialogueRewardView& other) : WorldObjectComponentBase(other), _dialogView(other._dialogView) {}

    void ShowDialogue();
    /// Clears both flags, so the dialog can be offered again.
    void Refresh();

    Gameplay::Buildings::CraftBuildingFlow* CraftBuildingFlow() const override { return nullptr; }
    bool IsFirstInteraction() const override;
    bool IsCompleted() const override;

    /// Called after the rewards are granted (the scene event of the level's story).
    void SetOnCompleteEvent(std::function<void()> event) { _onCompleteEvent = std::move(event); }
    /// Where the draws come from (from 1 to 99); the engine's random numbers when unset.
    void SetRollSource(std::function<int()> roll) { _roll = std::move(roll); }
    DialogView* View() const { return _dialogView; }
    void SetDialogView(DialogView* view) { _dialogView = view; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<DialogueRewardView>& Fields();

protected:
    /// Throws InvalidOperationException without a DialogFlow owner or a DialogView.
    void OnInit() override;

private:
    void GiveRewards(const std::vector<Consumables::RewardAmountConfig>& rewards, int maxFlyups);

    DialogView* _dialogView = nullptr;
    std::function<void()> _onCompleteEvent;
    std::function<int()> _roll;
    DialogFlow* _flow = nullptr;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Gameplay::Toasts::ToastsService> _toastsService;
    std::shared_ptr<World::WorldObjectsService> _world;
};

} // namespace Tarnvale::DialogRequests
