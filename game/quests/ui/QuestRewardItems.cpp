#include "game/quests/ui/QuestRewardItems.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/pools/ISceneObjectPool.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/items/UiConsumableItemInfo.h"

namespace Tarnvale::Gameplay::Ui::QuestRewardItems {

void Show(Pools::ISceneObjectPool& pool, Engine::Transform* storage, const ::Tarnvale::Consumables::ConsumablesData& data,
          const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards, std::vector<UiConsumableItemInfo*>& shown) {
    for (const auto& reward : rewards) {
        const auto* consumable = data.GetData(reward.Name);
        if (!consumable) {
            Engine::Log::Error("Quests: the reward '{}' is not in the level's catalogue.", reward.Name);
            continue;
        }
        UiConsumableItemInfo* info = Ads::AdOfferScreenRewardPanel::TakeItemView(pool, storage);
        if (!info)
            continue;
        info->SetAmount(reward.Amount);
        info->SetIcon(consumable->Sprite());
        shown.push_back(info);
    }
}

void SetShown(Engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void SetShown(Engine::Button* button, bool shown) {
    if (button)
        button->GetGameObject()->SetActive(shown);
}

void Release(Pools::ISceneObjectPool* pool, std::vector<UiConsumableItemInfo*>& shown) {
    if (pool)
        for (UiConsumableItemInfo* info : shown)
            if (info)
                pool->Push(info->GetGameObject());
    shown.clear();
}

} // namespace Tarnvale::Gameplay::Ui::QuestRewardItems
