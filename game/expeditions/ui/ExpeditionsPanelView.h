#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/expeditions/ExpeditionState.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {
class ConsumablesAmountPanel;
}
namespace Tarnvale::Gameplay::Ui::Ads {
class RewardedAdButton;
}

namespace Tarnvale::Gameplay::Expeditions::Ui {

/// One row of the expeditions list: title, price and quest slots, and by state an enter button,
/// a locked overlay or a completed mark with a replay-by-advert button. The slots are authored
/// under two roots and reused; a row template holds a fixed number of them.
class ExpeditionsPanelView : public Engine::Component {
public:
    static constexpr float kOutlineGrow = 4.0f;
    static constexpr float kOutlineHalfPeriod = 0.5f;
    static constexpr int kOutlineLoops = 4;
    static constexpr float kLockedRise = 100.0f;
    static constexpr float kLockedDuration = 1.0f;

    ExpeditionsPanelView() = default;
    ExpeditionsPanelView(const ExpeditionsPanelView& other);

    /// Collects the active slots of each list not yet collected, in child order, and hides them.
    void Init();
    void SetTitle(Localization::DynamicLocalizationBinding* binding, const std::string& defaultText);
    /// Shows the parts of the state; a value outside the three changes nothing.
    void SetState(ExpeditionState state);
    /// The last still-hidden slot in child order, shown; null when every slot is taken.
    Gameplay::Ui::ConsumablesAmountPanel* AddRequiredConsumablesPanel();
    Gameplay::Ui::ConsumablesAmountPanel* AddQuestItemPanel();
    /// Shows every slot again and forgets the list, so the next Init collects afresh.
    void ClearRequredConsumablePanels();
    void ClearQuestItemPanels();
    /// Shows the outline, pulses its width for 2 s, then hides it.
    void Higlight();
    /// Raises the locked hint and puts it back; `onComplete` when it is down again.
    void LockedHiglight(std::function<void()> onComplete);

    Engine::Observable<Engine::Unit> OnEnterButtonClickAsObservable() const;
    Engine::Observable<Engine::Unit> OnLockEnterClickAsObservable() const;

    Engine::Button* EnterButton() const { return _enterButton; }
    Engine::Button* LockedButton() const { return _locked; }
    Gameplay::Ui::Ads::RewardedAdButton* RewardedAdButton() const { return _rewardedAdButton; }
    Localization::DynamicLocalizedField& EnterText() { return _enterText; }
    Engine::GameObject* Completed() const { return _completed; }
    Engine::GameObject* EnterButtonDisabled() const { return _enterButtonDisabled; }
    Engine::Image* Outline() const { return _outline; }
    Engine::Text* TitleLabel() const { return _titleLabel; }
    Engine::Text* LockedLabel() const { return _lockedLabel; }
    /// The outline's drawn width (the highlight pulses it).
    float OutlineWidth() const { return _outlineWidth; }
    /// Sets the width, drawn when the outline is an `Engine::OutlineImage`.
    void SetOutlineWidth(float width);
    bool IsHighlighting() const { return _highlight.IsActive(); }
    std::size_t RequiredSlotCount();
    std::size_t QuestSlotCount();

    /// Authoring, for rows made by code.
    struct Parts {
        Engine::Text* Title = nullptr;
        Engine::Button* Enter = nullptr;
        Gameplay::Ui::Ads::RewardedAdButton* RewardedAd = nullptr;
        Engine::GameObject* EnterDisabled = nullptr;
        Engine::Transform* RequiredRoot = nullptr;
        Engine::Transform* QuestRoot = nullptr;
        Engine::Button* Locked = nullptr;
        Engine::GameObject* Completed = nullptr;
        Engine::Image* Outline = nullptr;
        Engine::Text* LockedLabel = nullptr;
    };
    void SetParts(const Parts& parts);

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExpeditionsPanelView>& Fields();

protected:
    void OnDestroy() override;

private:
    static std::vector<Gameplay::Ui::ConsumablesAmountPanel*> Collect(Engine::Transform* root);
    static Gameplay::Ui::ConsumablesAmountPanel* TakeLastHidden(std::vector<Gameplay::Ui::ConsumablesAmountPanel*>& slots);
    static void ShowAll(std::vector<Gameplay::Ui::ConsumablesAmountPanel*>& slots);

    Engine::Text* _titleLabel = nullptr;
    Engine::Button* _enterButton = nullptr;
    Gameplay::Ui::Ads::RewardedAdButton* _rewardedAdButton = nullptr;
    Engine::GameObject* _enterButtonDisabled = nullptr;
    Engine::Transform* _requiredConsumablePanelsRoot = nullptr;
    Engine::Transform* _questItemPanelsRoot = nullptr;
    Engine::Button* _locked = nullptr;
    Engine::GameObject* _completed = nullptr;
    Engine::Image* _outline = nullptr;
    Engine::Text* _lockedLabel = nullptr;
    Localization::DynamicLocalizedField _enterText;
    Localization::DynamicLocalizedField _lockedText;
    float _outlineWidth = 4.0f;

    bool _requiredCollected = false;
    bool _questCollected = false;
    std::vector<Gameplay::Ui::ConsumablesAmountPanel*> _requiredConsumablePanels;
    std::vector<Gameplay::Ui::ConsumablesAmountPanel*> _questItemPanels;
    Localization::DynamicLocalizationBinding _titleBinding;
    Engine::Tween _highlight;
    Engine::Tween _lockedMove;
};

} // namespace Tarnvale::Gameplay::Expeditions::Ui
