#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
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
}

namespace Tarnvale::Gameplay::Ui::Ads {

/// The shared panel that shows what was just earned: a row of item views from a pool with a
/// claim button; a press on the background counts as a claim too. It only shows and reports: the
/// owner gives the rewards. Calling order: Init per screen run, SetInfo or SetRewards, Clear when
/// the screen closes. Main thread.
class AdOfferScreenRewardPanel : public Engine::Component {
public:
    /// The side of every item view, in canvas units.
    static constexpr float kItemSize = 150.0f;

    AdOfferScreenRewardPanel() = default;
    /// The authored fields only.
    AdOfferScreenRewardPanel(const AdOfferScreenRewardPanel& other);

    /// Stores the item-view pool (its objects carry a UiConsumableItemInfo) and the catalogue,
    /// and localizes both captions.
    void Init(Pools::ISceneObjectPool* pool, std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData);
    /// None hides the panel; a reward shows it as a one-row list.
    void SetInfo(const std::optional<::Tarnvale::Consumables::RewardAmountConfig>& reward);
    /// Adds the rows' views in order (empty names skipped; an unknown name is logged and skipped);
    /// an empty list hides the panel.
    void SetRewards(const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards);
    /// Hides the panel and gives every shown view back to the pool.
    void Clear();
    /// The claim button's clicks merged with the background's. The caller disposes its subscription.
    Engine::Observable<Engine::Unit> OnClickButtonAsObservable() const;

    /// Takes an item view from `pool`, active, placed under `parent` at scale one and kItemSize
    /// square; a view without a UiConsumableItemInfo goes back to the pool and gives null.
    static UiConsumableItemInfo* TakeItemView(Pools::ISceneObjectPool& pool, Engine::Transform* parent);

    const std::vector<UiConsumableItemInfo*>& ItemInfos() const { return _itemInfos; }
    Engine::Button* ClaimButton() const { return _button; }

    /// Authoring, for views made by code.
    void SetParts(Engine::GameObject* root, Engine::Button* button, Engine::Button* backgroundButton,
                  Engine::Transform* consumableItemsStorage, Engine::Text* title);
    static const Engine::FieldList<AdOfferScreenRewardPanel>& Fields();

    Localization::DynamicLocalizedField TitleText;
    Localization::DynamicLocalizedField ButtonText;

private:
    void ShowRoot(bool shown);

    Engine::GameObject* _root = nullptr;
    Engine::Button* _button = nullptr;
    Engine::Button* _backgroundButton = nullptr;
    Engine::Transform* _consumableItemsStorage = nullptr;
    Engine::Text* _title = nullptr;

    Pools::ISceneObjectPool* _pool = nullptr;
    std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> _consumablesData;
    std::vector<UiConsumableItemInfo*> _itemInfos;
};

} // namespace Tarnvale::Gameplay::Ui::Ads
