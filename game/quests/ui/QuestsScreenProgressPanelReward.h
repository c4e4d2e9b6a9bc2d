#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/localization/DynamicLocalizedField.h"

namespace Engine {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace Engine

namespace Tarnvale::Consumables {
class ConsumablesData;
}

namespace Tarnvale::Pools {
class ISceneObjectPool;
}

namespace Tarnvale::Gameplay::Ui {

class UiConsumableItemInfo;

/// One milestone chest of the quests track: its threshold, the preview button (the chest's
/// rewards on a tap) or, while reached and not taken, the claim button, and the taken mark.
/// Main thread.
class QuestsScreenProgressPanelReward : public Engine::Component {
public:
    QuestsScreenProgressPanelReward() = default;
    /// The authored fields only.
    QuestsScreenProgressPanelReward(const QuestsScreenProgressPanelReward& other);

    void Init(Pools::ISceneObjectPool* pool, std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData);
    /// Shows the threshold and the state of IsComplete and IsLooted; keeps a copy of the rewards
    /// while not taken.
    void SetInfo(float amount, const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards);
    void Clear();
    /// Nothing while taken.
    void ShowRewardContent();
    void HideRewardContent();
    void SetRewards(const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards);

    Engine::Observable<Engine::Unit> OnClickButtonAsObservable() const;
    Engine::Observable<Engine::Unit> OnClickClaimButtonAsObservable() const;

    bool IsComplete() const { return _isComplete; }
    void SetIsComplete(bool value) { _isComplete = value; }
    bool IsLooted() const { return _isLooted; }
    void SetIsLooted(bool value) { _isLooted = value; }

    Engine::Button* Button() const { return _button; }
    Engine::Button* ClaimButton() const { return _claimButton; }
    Engine::GameObject* DisabledButton() const { return _disabledButton; }
    Engine::GameObject* RewardContent() const { return _rewardContent; }
    Engine::Text* AmountText() const { return _amountText; }
    const std::vector<UiConsumableItemInfo*>& ItemInfos() const { return _itemInfos; }
    static const Engine::FieldList<QuestsScreenProgressPanelReward>& Fields();

    Localization::DynamicLocalizedField TitleText;

private:
    Engine::Button* _button = nullptr;
    Engine::Button* _claimButton = nullptr;
    Engine::GameObject* _disabledButton = nullptr;
    Engine::GameObject* _rewardContent = nullptr;
    Engine::Transform* _rewardContentStorage = nullptr;
    Engine::Text* _amountText = nullptr;

    Pools::ISceneObjectPool* _pool = nullptr;
    std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> _consumablesData;
    std::vector<::Tarnvale::Consumables::RewardAmountConfig> _rewards;
    std::vector<UiConsumableItemInfo*> _itemInfos;
    Engine::Color _amountTextIsLootedColor = Engine::Color::White();
    bool _colorTaken = false;
    bool _isComplete = false;
    bool _isLooted = false;
};

} // namespace Tarnvale::Gameplay::Ui
