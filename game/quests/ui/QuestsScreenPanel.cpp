/*
 * Fills one row of the quest list from a quest's config and the progress held by the quests
 * service. Init stores the pool, the consumables data and the service; Run then reads the service
 * and pushes title, rewards, bar and buttons to the widgets. The row does not watch the service,
 * so later progress appears only after another Run or SetProgress. Clicks are only exposed as
 * streams, and whoever subscribes does the claiming or navigation.
 */
#include "game/quests/ui/QuestsScreenPanel.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/quests/QuestConfigs.h"
#include "game/quests/QuestId.h"
#include "game/quests/QuestsService.h"
#include "game/quests/ui/QuestRewardItems.h"

namespace Tarnvale::Gameplay::Ui {

using QuestRewardItems::SetShown;

// The pool, data, service, title binding and reward items are not copied, so a copy needs its own
// Init before Run and never holds items that the source row has taken.
QuestsScreenPanel::QuestsScreenPanel(const QuestsScreenPanel& other)
    : Engine::Component(other), ClaimButtonText(other.ClaimButtonText), GoButtonText(other.GoButtonText),
      _goButton(other._goButton), _claimButton(other._claimButton), _titleText(other._titleText),
      _consumableItemsStorage(other._consumableItemsStorage), _progressImage(other._progressImage),
      _progressText(other._progressText) {}

const Engine::FieldList<QuestsScreenPanel>& QuestsScreenPanel::Fields() {
    using S = QuestsScreenPanel;
    // Lists the same eight members that the copy constructor copies; a new authored field belongs
    // in both places.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("QuestsScreenPanel")
                                                   .Field("_goButton", &S::_goButton)
                                                   .Field("_claimButton", &S::_claimButton)
                                                   .Field("_titleText", &S::_titleText)
                                                   .Field("_consumableItemsStorage", &S::_consumableItemsStorage)
                                                   .Field("_progressImage", &S::_progressImage)
                                                   .Field("_progressText", &S::_progressText)
                                                   .Field("ClaimButtonText", &S::ClaimButtonText)
                                                   .Field("GoButtonText", &S::GoButtonText);
    return fields;
}

void QuestsScreenPanel::Init(Pools::ISceneObjectPool* pool,
                             std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData,
                             Quests::QuestsService& questsService) {
    _pool = pool;
    _consumablesData = std::move(consumablesData);
    // Kept as a plain pointer without ownership, so the service must outlive the row's use. Run
    // dereferences it unchecked.
    _questsService = &questsService;
    ClaimButtonText.SetLocalizedText();
    GoButtonText.SetLocalizedText();
}

void QuestsScreenPanel::Run(const Config::QuestConfig& config, const Localization::DynamicLocalizationBinding& localizedTitle,
                            const Quests::QuestId& id) {
    _title = localizedTitle;
    Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(_title, _titleText, config.Title);
    const int progress = _questsService->GetQuestProgress(id);
    SetRewards(config.Rewards);
    SetProgress(config.MaxProgress, static_cast<float>(progress));
    const bool completed = _questsService->QuestIsCompleted(id);
    // Progress alone cannot tell a claimable quest from a claimed one, hence the completed flag.
    // With a maximum of 5, progress 3 shows go and progress 5 shows claim, until completed hides
    // both.
    SetShown(_goButton, progress < config.MaxProgress && !completed);
    SetShown(_claimButton, progress >= config.MaxProgress && !completed);
}

void QuestsScreenPanel::SetRewards(const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards) {
    if (_pool && _consumablesData)
        QuestRewardItems::Show(*_pool, _consumableItemsStorage, *_consumablesData, rewards, _itemInfos);
}

void QuestsScreenPanel::SetProgress(int maxProgress, float progress) {
    // Caps overshoot only: 7 of 5 is shown as 5 and fills the bar to 1.0.
    const float shown = std::min(progress, static_cast<float>(maxProgress));
    // A maximum of zero or less gives an empty bar instead of a division by zero.
    if (_progressImage)
        _progressImage->SetFillAmount(maxProgress > 0 ? shown / static_cast<float>(maxProgress) : 0.0f);
    if (_progressText)
        _progressText->SetText(Engine::TextFormat::Format("{0}/{1}", shown, maxProgress));
}

// Only the reward items are given up; texts and button states stay until the next Run overwrites
// them.
void QuestsScreenPanel::Clear() { QuestRewardItems::Release(_pool, _itemInfos); }

Engine::Observable<Engine::Unit> QuestsScreenPanel::OnClickClaimButton() const { return ClickStreams::Of(_claimButton); }
Engine::Observable<Engine::Unit> QuestsScreenPanel::OnClickGoButton() const { return ClickStreams::Of(_goButton); }
// Null when no claim button is assigned, so callers must check.
Engine::Transform* QuestsScreenPanel::ClaimButtonTransform() const {
    return _claimButton ? _claimButton->GetGameObject()->GetTransform() : nullptr;
}

} // namespace Tarnvale::Gameplay::Ui
