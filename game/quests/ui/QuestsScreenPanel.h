#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"

namespace Engine {
class Button;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace Tarnvale::Consumables {
class ConsumablesData;
}

namespace Tarnvale::Pools {
class ISceneObjectPool;
}

namespace Tarnvale::Gameplay::Config {
struct QuestConfig;
}

namespace Tarnvale::Gameplay::Quests {
class QuestId;
class QuestsService;
} // namespace Tarnvale::Gameplay::Quests

namespace Tarnvale::Gameplay::Ui {

class UiConsumableItemInfo;

/// One quest row of the quests screen: title, reward items, progress bar and "{0}/{1}", and the
/// go button (not yet done) or the claim button (done, not claimed); a claimed row shows neither.
/// Calling order: Init, Run, Clear before it goes back to its pool. Main thread.
class QuestsScreenPanel : public Engine::Component {
public:
    QuestsScreenPanel() = default;
    /// The authored fields only.
    QuestsScreenPanel(const QuestsScreenPanel& other);

    void Init(Pools::ISceneObjectPool* pool, std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData,
              Quests::QuestsService& questsService);
    void Run(const Config::QuestConfig& config, const Localization::DynamicLocalizationBinding& localizedTitle,
             const Quests::QuestId& id);
    void SetRewards(const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards);
    /// The bar and the label show min(progress, max) of max.
    void SetProgress(int maxProgress, float progress);
    void Clear();

    Engine::Observable<Engine::Unit> OnClickClaimButton() const;
    Engine::Observable<Engine::Unit> OnClickGoButton() const;
    Engine::Transform* ClaimButtonTransform() const;

    Engine::Button* GoButton() const { return _goButton; }
    Engine::Button* ClaimButton() const { return _claimButton; }
    Engine::Text* ProgressText() const { return _progressText; }
    Engine::Image* ProgressImage() const { return _progressImage; }
    const std::vector<UiConsumableItemInfo*>& ItemInfos() const { return _itemInfos; }
    static const Engine::FieldList<QuestsScreenPanel>& Fields();

    Localization::DynamicLocalizedField ClaimButtonText;
    Localization::DynamicLocalizedField GoButtonText;

private:
    Engine::Button* _goButton = nullptr;
    Engine::Button* _claimButton = nullptr;
    Engine::Text* _titleText = nullptr;
    Engine::Transform* _consumableItemsStorage = nullptr;
    Engine::Image* _progressImage = nullptr;
    Engine::Text* _progressText = nullptr;

    std::vector<UiConsumableItemInfo*> _itemInfos;
    Pools::ISceneObjectPool* _pool = nullptr;
    std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> _consumablesData;
    Quests::QuestsService* _questsService = nullptr;
    // The row's own copy: a look-up still pending when the row is reused fills this row only.
    Localization::DynamicLocalizationBinding _title;
};

} // namespace Tarnvale::Gameplay::Ui
