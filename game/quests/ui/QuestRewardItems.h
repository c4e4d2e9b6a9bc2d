#pragma once

#include <vector>

#include "game/consumables/RewardAmountConfig.h"

namespace Engine {
class Button;
class GameObject;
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

/// The item views the quest rows and the milestone previews show for a reward list.
namespace QuestRewardItems {

/// One view per reward, in order, under `storage`, with its amount and its consumable's icon. A
/// pooled object without a UiConsumableItemInfo, or a reward the catalogue lacks (logged), goes
/// back to the pool and is left out.
void Show(Pools::ISceneObjectPool& pool, Engine::Transform* storage, const ::Tarnvale::Consumables::ConsumablesData& data,
          const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards, std::vector<UiConsumableItemInfo*>& shown);
/// Shows or hides the object (nothing when it is not set).
void SetShown(Engine::GameObject* object, bool shown);
void SetShown(Engine::Button* button, bool shown);
/// Gives every shown view back to the pool and empties the list.
void Release(Pools::ISceneObjectPool* pool, std::vector<UiConsumableItemInfo*>& shown);

} // namespace QuestRewardItems

} // namespace Tarnvale::Gameplay::Ui
