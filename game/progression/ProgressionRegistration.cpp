#include "game/progression/ProgressionRegistration.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialNotificationComponent.h"
#include "game/progression/dialogs/CraftBuildingDialogInteractable.h"
#include "game/progression/dialogs/CraftDialogView.h"
#include "game/progression/dialogs/DialogFlow.h"
#include "game/progression/dialogs/DialogFlowView.h"
#include "game/progression/dialogs/DialogPopupScreen.h"
#include "game/progression/dialogs/DialogScreen.h"
#include "game/progression/dialogs/DialogueRewardView.h"
#include "game/progression/dialogs/UnlockDialogView.h"
#include "game/progression/dialogs/DialogView.h"
#include "game/progression/TutorialInstaller.h"
#include "game/progression/TutorialStepContext.h"
#include "game/progression/offers/TargetResourceFlow.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenFocus.h"
#include "game/progression/screen/TutorialScreenFocusButton.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "game/progression/screen/TutorialUiInstaller.h"
#include "game/progression/screen/TutorialView.h"
#include "game/progression/screen/required/TutorialScreenRequiredConsumables.h"
#include "game/progression/screen/required/TutorialScreenRequiredCraft.h"
#include "game/progression/screen/required/TutorialScreenRequiredExpedition.h"
#include "game/progression/screen/required/TutorialScreenRequredTrade.h"
#include "game/progression/screen/required/TutorialScreenRequiredUnlock.h"
#include "game/progression/screen/required/TutorialScreenRequiredUpgrade.h"
#include "game/progression/screen/required/TutorialScreenRequiredWeapon.h"
#include "game/progression/steps/StepsRegistration.h"
#include "game/progression/cutscenes/CutsceneInstaller.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Tutorial {

void RegisterProgressionTypes(Engine::ComponentTypeRegistry& components) {
    components.RegisterOnce<Utils::Tutorial::TutorialFlow>("TutorialFlow");
    components.RegisterOnce<Utils::Tutorial::TutorialStepContext>("TutorialStepContext");
    components.RegisterOnce<TutorialInstaller>("TutorialInstaller");
    components.RegisterOnce<Cutscene::CutsceneInstaller>("CutsceneInstaller");
    components.RegisterOnce<OneTimeResource::Consumable::TargetResourceFlow>("TargetResourceFlow");
    components.RegisterOnce<TutorialScreen>("TutorialScreen");
    components.RegisterOnce<TutorialScreenFocusButton>("TutorialScreenFocusButton");
    components.RegisterOnce<TutorialUiInstaller>("TutorialUiInstaller");
    components.RegisterOnce<TutorialView>("TutorialView");
    components.RegisterOnce<Utils::Tutorial::TutorialNotificationComponent>("TutorialNotificationComponent");
    components.RegisterOnce<TutorialScreenRequiredConsumables>("TutorialScreenRequiredConsumables");
    components.RegisterOnce<TutorialScreenRequiredCraft>("TutorialScreenRequiredCraft");
    components.RegisterOnce<TutorialScreenRequiredExpedition>("TutorialScreenRequiredExpedition");
    components.RegisterOnce<TutorialScreenRequiredUnlock>("TutorialScreenRequiredUnlock");
    components.RegisterOnce<TutorialScreenRequredTrade>("TutorialScreenRequredTrade");
    components.RegisterOnce<TutorialScreenRequiredUpgrade>("TutorialScreenRequiredUpgrade");
    components.RegisterOnce<TutorialScreenRequiredWeapon>("TutorialScreenRequiredWeapon");
    components.RegisterOnce<DialogRequests::DialogView>("DialogView");
    components.RegisterOnce<DialogRequests::DialogScreen>("DialogScreen");
    components.RegisterOnce<DialogRequests::DialogPopupScreen>("DialogPopupScreen");
    components.RegisterOnce<DialogRequests::DialogFlow>("DialogFlow");
    components.RegisterOnce<DialogRequests::DialogFlowView>("DialogFlowView");
    components.RegisterOnce<DialogRequests::CraftBuildingDialogInteractable>("CraftBuildingDialogInteractable");
    components.RegisterOnce<DialogRequests::CraftDialogView>("CraftDialogView");
    components.RegisterOnce<DialogRequests::UnlockDialogView>("UnlockDialogView");
    components.RegisterOnce<DialogRequests::DialogueRewardView>("DialogueRewardView");
    RegisterStepKinds(components);
    // The running slot's index (from 0); none before the first step or in a level without a runner.
    Utils::ScriptProbes::Register("TutorialSlot", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        auto* flow = world ? world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
        if (!flow || flow->CurrentTutorialStepIndex() < 0)
            return std::nullopt;
        return nlohmann::json(flow->CurrentTutorialStepIndex());
    });
    // The running slot's step object by name, which stays right as slots are added before it.
    Utils::ScriptProbes::Register("TutorialStep", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        auto* flow = world ? world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
        const Utils::Tutorial::TutorialStepContext* step = flow ? flow->CurrentTutorialStepContext() : nullptr;
        if (!step || !step->GetGameObject())
            return std::nullopt;
        return nlohmann::json(step->GetGameObject()->Name());
    });
    // The task card's text while it shows, the counter while it shows, and whether a focus runs.
    Utils::ScriptProbes::Register("TutorialTask", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto presenter = level ? level->TryResolve<TutorialScreenPresenter>() : nullptr;
        const TutorialScreen* screen = presenter ? &presenter->Screen() : nullptr;
        if (!screen || !screen->Task().TaskActivePanel->ActiveInHierarchy())
            return std::nullopt;
        return nlohmann::json(screen->Task().TaskText->GetText());
    });
    Utils::ScriptProbes::Register("TutorialCounter", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto presenter = level ? level->TryResolve<TutorialScreenPresenter>() : nullptr;
        const TutorialScreen* screen = presenter ? &presenter->Screen() : nullptr;
        if (!screen || !screen->Task().TaskActivePanel->ActiveInHierarchy() || !screen->Task().CollectTaskPanel ||
            !screen->Task().CollectTaskPanel->ActiveSelf())
            return std::nullopt;
        return nlohmann::json(screen->Task().TaskAmountText->GetText());
    });
    Utils::ScriptProbes::Register("TutorialFocus", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto presenter = level ? level->TryResolve<TutorialScreenPresenter>() : nullptr;
        if (!presenter)
            return std::nullopt;
        return nlohmann::json(presenter->ScreenFocus() && presenter->ScreenFocus()->IsFocused());
    });
}

} // namespace Tarnvale::Gameplay::Tutorial
