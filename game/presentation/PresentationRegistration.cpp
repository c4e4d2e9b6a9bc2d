/*
 * Connects the names written in content to the C++ classes of the user interface: screens, panels,
 * buttons, popups, the minimap, indicators and small motion helpers. Component types go into the
 * registry the caller passes in, while animator state behaviours go into a registry reached
 * through static calls, and the HUD probes register themselves last. Nothing is looked up or
 * returned, so the whole effect is the filled registries. A class left out here still compiles,
 * but content cannot reach it by name through this function.
 */
#include "game/presentation/PresentationRegistration.h"

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "game/presentation/health/HealthBarScreen.h"
#include "game/presentation/health/HealthBarView.h"
#include "game/presentation/indicators/ArrowStateBehaviours.h"
#include "game/presentation/hud/HudProbes.h"
#include "game/presentation/hud/HandStateBehaviours.h"
#include "game/presentation/status/StatusStateBehaviours.h"
#include "game/presentation/indicators/ArrowView.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsInstaller.h"
#include "game/presentation/indicators/OffscreenIndicatorsPool.h"
#include "game/presentation/indicators/PointingArrowView.h"
#include "game/presentation/indicators/UiArrowView.h"
#include "game/presentation/inventory/EquipmentUpgradePanel.h"
#include "game/presentation/info/CombatPowerRequirementScreen.h"
#include "game/presentation/upgrades/WeaponUpgradeScreenResult.h"
#include "game/presentation/info/FindsScreen.h"
#include "game/presentation/info/TutorialStepScreen.h"
#include "game/presentation/inventory/PlayerInventoryButton.h"
#include "game/presentation/inventory/WeaponInfoPanel.h"
#include "game/presentation/inventory/PlayerInventoryConsumablesPanel.h"
#include "game/presentation/inventory/PlayerInventoryPanel.h"
#include "game/presentation/inventory/PlayerInventoryScreen.h"
#include "game/presentation/inventory/UIEquipmentsSlotInfo.h"
#include "game/presentation/inventory/UiWeaponItemPanel.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/tweens/ItemsFlyer.h"
#include "game/presentation/items/UiWorldItemInfo.h"
#include "game/presentation/menus/CustomTextDropdown.h"
#include "game/presentation/menus/PauseScreen.h"
#include "game/presentation/minimap/MinimapIndicator.h"
#include "game/presentation/minimap/MinimapIndicatorTarget.h"
#include "game/presentation/minimap/MinimapIndicatorsService.h"
#include "game/presentation/minimap/MinimapScreen.h"
#include "game/presentation/popups/HealthPopupScreenScreen.h"
#include "game/presentation/popups/ProgressScreen.h"
#include "game/presentation/popups/ResourcePopupScreen.h"
#include "game/presentation/popups/SpeechScreen.h"
#include "game/presentation/popups/SpeechScreenAnimation.h"
#include "game/presentation/popups/RewardOptionPopupScreen.h"
#include "game/presentation/popups/TimeSkipPopupScreen.h"
#include "game/presentation/ui/JoystickInputView.h"
#include "game/presentation/ui/PlayerInputBlock.h"
#include "game/presentation/ui/PopupAnimation.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/presentation/ui/Billboard.h"
#include "game/presentation/ui/PickupPopupView.h"
#include "game/presentation/utils/AlignByTransform.h"
#include "game/presentation/utils/AnimatorTools.h"
#include "game/presentation/utils/ButtonTween.h"
#include "game/presentation/utils/MaxWidthLimiter.h"
#include "game/presentation/utils/RotateShaft.h"
#include "game/presentation/utils/ScaleInteractionView.h"
#include "game/presentation/widgets/AmountPanel.h"
#include "game/presentation/widgets/ButtonTween.h"
#include "game/presentation/widgets/ConfirmationPopup.h"
#include "game/presentation/widgets/ConsumablesButton.h"
#include "game/presentation/widgets/HardCurrencyView.h"
#include "game/presentation/widgets/LoadingSpinnerView.h"
#include "game/presentation/widgets/ProgressView.h"
#include "game/presentation/widgets/AmountProgressPanel.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/ads/ErrorMessageScreen.h"
#include "game/presentation/ads/RateUsScreen.h"
#include "game/presentation/ads/RewardCodeScreen.h"
#include "game/presentation/ads/ConsumablesRewardedAdButton.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/presentation/widgets/TimePanel.h"
#include "game/presentation/widgets/TimeProgressPanel.h"

namespace Tarnvale::Gameplay::Ui {

// Almost all entries use plain Register, not the once-only form seen in RegisterFeedbackTypes, so
// the caller has to keep to one call per registry. To add a component, include its header above
// and add one line here; the template argument needs the class declared, and the string must match
// the content letter for letter.
void RegisterPresentationTypes(Engine::ComponentTypeRegistry& components) {
    // Unqualified classes are found in Tarnvale::Gameplay::Ui or a namespace around it, and the
    // others need their nested qualifier. The string usually carries no namespace, so classes that
    // share a short name need different strings, as the two ButtonTween entries further down show.
    components.Register<PopupAnimation>("PopupAnimation");
    components.Register<Menus::CustomTextDropdown>("CustomTextDropdown");
    components.Register<Menus::PauseScreen>("PauseScreen");
    components.Register<Ads::RewardCodeScreen>("RewardCodeScreen");
    components.Register<Ads::RateUsScreen>("RateUsScreen");
    components.Register<Ads::ErrorMessageScreen>("ErrorMessageScreen");
    components.Register<Inventory::PlayerInventoryScreen>("PlayerInventoryScreen");
    components.Register<Inventory::PlayerInventoryPanel>("PlayerInventoryPanel");
    components.Register<Inventory::PlayerInventoryConsumablesPanel>("PlayerInventoryConsumablesPanel");
    components.Register<Inventory::EquipmentUpgradePanel>("EquipmentUpgradePanel");
    // The capital "UI" here and the "Ui" of the next entry are both deliberate parts of the keys.
    // Evening out the spelling in the string would break content that uses the present one.
    components.Register<Inventory::UIEquipmentsSlotInfo>("UIEquipmentsSlotInfo");
    components.Register<Inventory::UiWeaponItemPanel>("UiWeaponItemPanel");
    components.Register<Inventory::PlayerInventoryButton>("PlayerInventoryButton");
    components.Register<Inventory::WeaponInfoPanel>("WeaponInfoPanel");
    components.Register<Info::FindsScreen>("FindsScreen");
    // No include above is named after this class; it arrives through another included header. The
    // same goes for several later entries, such as MinimapSlider, PickupPopup and
    // RotateSubmarineBlades, so search for the class and not for a file of that name.
    components.Register<Info::FindsScreenVideo>("FindsScreenVideo");
    components.Register<Info::CombatPowerRequirementScreen>("CombatPowerRequirementScreen");
    components.Register<Info::TutorialStepScreen>("TutorialStepScreen");
    components.Register<Upgrades::WeaponUpgradeScreenResult>("WeaponUpgradeScreenResult");
    components.Register<Minimap::MinimapSlider>("MinimapSlider");
    components.Register<Minimap::MinimapScreen>("MinimapScreen");
    components.Register<Minimap::MinimapIndicator>("MinimapIndicator");
    components.Register<Minimap::MinimapIndicatorTarget>("MinimapIndicatorTarget");
    // Registered apart from MinimapIndicatorTarget because a key stands for exactly one class;
    // content picks the player's variant by its own name.
    components.Register<Minimap::PlayerMinimapIndicatorTarget>("PlayerMinimapIndicatorTarget");
    components.Register<Minimap::MinimapIndicatorsPool>("MinimapIndicatorsPool");
    components.Register<Minimap::MinimapIndicatorsInstaller>("MinimapIndicatorsInstaller");
    // The two input views and the three input blocks after them also come from headers with other
    // names. Each block has its own key, so an object can be given the one that suits its kind of
    // control.
    components.Register<PlayerInputView>("PlayerInputView");
    components.Register<GameInputView>("GameInputView");
    components.Register<ButtonsPlayerInputBlock>("ButtonsPlayerInputBlock");
    components.Register<ScrollRectPlayerInputBlock>("ScrollRectPlayerInputBlock");
    components.Register<SlidersPlayerInputBlock>("SlidersPlayerInputBlock");
    components.Register<SimplePopupScreen>("SimplePopupScreen");
    components.Register<SpeechScreen>("SpeechScreen");
    components.Register<SpeechScreenAnimation>("SpeechScreenAnimation");
    // The doubled "Screen" is in the class name, the header name and the key alike. Renaming the
    // class is a code change only, but changing the string also means changing the content that
    // holds it.
    components.Register<HealthPopupScreenScreen>("HealthPopupScreenScreen");
    components.Register<ProgressScreen>("ProgressScreen");
    components.Register<ResourcePopupScreen>("ResourcePopupScreen");
    components.Register<TimeSkipPopupScreen>("TimeSkipPopupScreen");
    components.Register<RewardOptionPopupScreen>("RewardOptionPopupScreen");
    components.Register<HealthBarView>("HealthBarView");
    components.Register<HealthBarScreen>("HealthBarScreen");
    // The amount and time panels come in plain and progress forms, each under its own key, so
    // swapping one for the other in content is a change of name there and needs nothing here.
    components.Register<AmountPanel>("AmountPanel");
    components.Register<AmountProgressPanel>("AmountProgressPanel");
    components.Register<TimePanel>("TimePanel");
    components.Register<TimeProgressPanel>("TimeProgressPanel");
    components.Register<ConsumablesAmountPanel>("ConsumablesAmountPanel");
    components.Register<UiConsumableItemInfo>("UiConsumableItemInfo");
    components.Register<UIItemInfoWithCheckMark>("UIItemInfoWithCheckMark");
    components.Register<UiWorldItemInfo>("UiWorldItemInfo");
    components.Register<UiWorldItemConsumablesInfo>("UiWorldItemConsumablesInfo");
    components.Register<ConfirmationPopup>("ConfirmationPopup");
    // Consumables is looked up from the innermost namespace outwards, so the nearest one around
    // this function wins. The ad files write ::Tarnvale::Consumables from the root when they mean
    // the catalogue and reward types.
    components.Register<Consumables::ConsumablesButton>("ConsumablesButton");
    // The only once-only entry in this function: it has no effect if the type is already in the
    // registry, so another registration function may add it first.
    components.RegisterOnce<Ui::HardCurrencyView>("HardCurrencyView");
    components.Register<ProgressView>("ProgressView");
    components.Register<Ollavine::Ui::LoadingSpinnerView>("LoadingSpinnerView");
    // The consumables variant on the next line derives from this class and takes over its authored
    // fields through Base in its field list. Both still need an entry, since content names the
    // concrete class.
    components.Register<Ads::RewardedAdButton>("RewardedAdButton");
    components.Register<Ads::ConsumablesRewardedAdButton>("ConsumablesRewardedAdButton");
    // The panel's field list carries this same string as its type name, so a rename has to change
    // both places together.
    components.Register<Ads::AdOfferScreenRewardPanel>("AdOfferScreenRewardPanel");
    // This is the widgets' ButtonTween and holds the bare key. The unrelated class of the same
    // short name from the utils folder is registered below with a prefix.
    components.Register<Marrowick::Ui::ButtonTween>("ButtonTween");
    components.Register<Billboard>("Billboard");
    components.Register<PickupPopup>("PickupPopup");
    components.Register<PickupPopupView>("PickupPopupView");
    // The "Extensions." prefix keeps this key apart from the plain "ButtonTween" above. Dropping
    // it would make two different classes claim one name; the neighbours from the same namespace
    // have no such clash and go without it.
    components.Register<Utils::Extensions::ButtonTween>("Extensions.ButtonTween");
    components.Register<Utils::Extensions::ScaleInteractionView>("ScaleInteractionView");
    components.Register<Utils::Extensions::AlignByTransform>("AlignByTransform");
    components.Register<Utils::Extensions::MaxWidthLimiter>("MaxWidthLimiter");
    components.Register<Utils::Extensions::AnimatorUpdatePrewarm>("AnimatorUpdatePrewarm");
    components.Register<Utils::Extensions::RotateShaft>("RotateShaft");
    components.Register<Utils::Extensions::RotateSubmarineBlades>("RotateSubmarineBlades");
    components.Register<Indicators::ArrowView>("ArrowView");
    components.Register<Indicators::UiArrowView>("UiArrowView");
    components.Register<Indicators::PointingArrowView>("PointingArrowView");
    components.Register<Indicators::OffscreenIndicator>("OffscreenIndicator");
    components.Register<Indicators::OffscreenIndicatorsPool>("OffscreenIndicatorsPool");
    components.Register<Indicators::OffscreenIndicatorsInstaller>("OffscreenIndicatorsInstaller");
    components.Register<Tweening::ItemsFlyer>("ItemsFlyer");
    // From here on the calls no longer use `components`. State behaviours live in a registry of
    // their own, reached through a static call, so passing a fresh component registry does not
    // give a fresh set of these.
    Engine::StateMachineBehaviourRegistry::Register<Indicators::ArrowShownBob>("ArrowShownBob");
    Engine::StateMachineBehaviourRegistry::Register<Indicators::ArrowHideShrink>("ArrowHideShrink");
    Engine::StateMachineBehaviourRegistry::Register<Hud::HandFocusBob>("HandFocusBob");
    Engine::StateMachineBehaviourRegistry::Register<Hud::HandIdleHide>("HandIdleHide");
    // The status looks are one behaviour each for idle, work and done. They need no nested
    // qualifier, unlike the arrow and hand behaviours, because they are visible from this
    // namespace directly.
    Engine::StateMachineBehaviourRegistry::Register<StatusIdleLook>("StatusIdleLook");
    Engine::StateMachineBehaviourRegistry::Register<StatusWorkLook>("StatusWorkLook");
    Engine::StateMachineBehaviourRegistry::Register<StatusDoneLook>("StatusDoneLook");
    // Takes no registry, so what the probes add is kept outside `components` too.
    Hud::HudProbes::Register();
}

} // namespace Tarnvale::Gameplay::Ui
