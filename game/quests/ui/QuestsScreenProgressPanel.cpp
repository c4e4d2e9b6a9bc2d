/*
 * Spreads a period's milestones over the authored chest views and turns their clicks into
 * previews, action names and claimed thresholds. SetInfo drops the old subscriptions, stores the
 * progress, closes the previews and then sets up the views, in that order. The stored progress and
 * the shown count decide each chest's threshold and whether it is reached. The click subscriptions
 * share one bag, replaced on every fill.
 */
#include "game/quests/ui/QuestsScreenProgressPanel.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/quests/QuestsService.h"
#include "game/quests/ui/QuestsScreenProgressPanelReward.h"

namespace Tarnvale::Gameplay::Ui {

// Progress, shown count, bag and subject start fresh: the click handlers capture the source's
// `this`, so a copy needs its own SetInfo before its chests react.
QuestsScreenProgressPanel::QuestsScreenProgressPanel(const QuestsScreenProgressPanel& other)
    : Engine::Component(other), _rewardInfos(other._rewardInfos), _progressImage(other._progressImage),
      _progressStarImage(other._progressStarImage), _itemsFlyerTarget(other._itemsFlyerTarget) {}

QuestsScreenProgressPanel::~QuestsScreenProgressPanel() {
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

const Engine::FieldList<QuestsScreenProgressPanel>& QuestsScreenProgressPanel::Fields() {
    using S = QuestsScreenProgressPanel;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("QuestsScreenProgressPanel")
                                                   .Field("_rewardInfos", &S::_rewardInfos)
                                                   .Field("_progressImage", &S::_progressImage)
                                                   .Field("_progressStarImage", &S::_progressStarImage)
                                                   .Field("_itemsFlyerTarget", &S::_itemsFlyerTarget);
    return fields;
}

void QuestsScreenProgressPanel::Init(Pools::ISceneObjectPool* consumableItemsPool,
                                     std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData) {
    // Slots in the authored list may be null; every loop over the views skips them.
    for (QuestsScreenProgressPanelReward* view : _rewardInfos)
        if (view)
            view->Init(consumableItemsPool, consumablesData);
}

// The smaller of the milestone count and the view count: 5 milestones on 3 views show 3, and 2
// milestones on 3 views show 2. The upper limit is tested first, so 101 milestones give 0 however
// many views there are.
int QuestsScreenProgressPanel::ShownCount(std::size_t milestones) const {
    if (milestones > static_cast<std::size_t>(Quests::QuestsService::MaxAllProgress))
        return 0;
    return static_cast<int>(std::min(milestones, _rewardInfos.size()));
}

void QuestsScreenProgressPanel::SetInfo(int progress, const std::vector<int>& questsLooted,
                                        const std::vector<Config::QuestProgressConfig>& progressRewardList,
                                        std::function<void(std::string_view)> clickAction) {
    Clear();
    // Has to come before InitRewardPanels, which compares each threshold with the stored progress.
    SetProgress(progress);
    HideRewardContents();
    InitRewardPanels(questsLooted, progressRewardList, std::move(clickAction));
}

// Updates the bar and the stored value only; chests already set up keep their complete flag until
// the next SetInfo. The casts avoid integer division: 45 of 100 fills 0.45, not 0.
void QuestsScreenProgressPanel::SetProgress(int progress) {
    _currentProgress = progress;
    if (_progressImage)
        _progressImage->SetFillAmount(static_cast<float>(progress) / static_cast<float>(Quests::QuestsService::MaxAllProgress));
}

void QuestsScreenProgressPanel::HideRewardContents() {
    for (QuestsScreenProgressPanelReward* view : _rewardInfos)
        if (view)
            view->HideRewardContent();
}

void QuestsScreenProgressPanel::Clear() {
    // Ends the click subscriptions before the views are emptied. The stored progress and shown
    // count stay as they were.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    for (QuestsScreenProgressPanelReward* view : _rewardInfos)
        if (view)
            view->Clear();
}

int QuestsScreenProgressPanel::GetRequiredProgress(int index) const {
    // Thresholds are spaced by the views shown, not by the length of the config list. The floor of
    // 1 keeps the count passed on above zero before the first fill or on an empty track.
    return Quests::QuestsService::MilestoneThreshold(std::max(_shownCount, 1), index);
}

void QuestsScreenProgressPanel::InitRewardPanels(const std::vector<int>& questsLooted,
                                                 const std::vector<Config::QuestProgressConfig>& progressRewardList,
                                                 std::function<void(std::string_view)> clickAction) {
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    for (QuestsScreenProgressPanelReward* view : _rewardInfos)
        if (view)
            view->Clear();
    // Set before the loop because GetRequiredProgress reads it; with a count of 0 the whole track
    // is switched off.
    _shownCount = ShownCount(progressRewardList.size());
    GetGameObject()->SetActive(_shownCount > 0);
    for (int i = 0; i < static_cast<int>(_rewardInfos.size()); ++i) {
        QuestsScreenProgressPanelReward* view = _rewardInfos[static_cast<std::size_t>(i)];
        if (!view)
            continue;
        view->GetGameObject()->SetActive(i < _shownCount);
        // Spare views are hidden and get no subscriptions. This check also keeps the index into
        // `progressRewardList` in range.
        if (i >= _shownCount)
            continue;
        const int threshold = GetRequiredProgress(i);
        // The looted list holds threshold values, not chest indexes, so a chest counts as taken
        // only on an exact match. Both flags must be set before SetInfo, which picks the visible
        // buttons from them.
        view->SetIsLooted(std::find(questsLooted.begin(), questsLooted.end(), threshold) != questsLooted.end());
        view->SetIsComplete(_currentProgress >= threshold);
        const auto& rewards = progressRewardList[static_cast<std::size_t>(i)].Rewards;
        view->SetInfo(static_cast<float>(threshold), rewards);
        _disposable->Add(view->OnClickButtonAsObservable().Subscribe([this, view, clickAction](const Engine::Unit&) {
            if (clickAction)
                clickAction("chest");
            // Closes every preview first, so at most one chest stays open after a tap.
            HideRewardContents();
            view->ShowRewardContent();
        }));
        // Capturing `rewards` by value copies the list itself, although the name is a reference,
        // so the handler does not depend on the caller's config staying alive.
        _disposable->Add(view->OnClickClaimButtonAsObservable().Subscribe([this, view, clickAction, threshold, rewards](const Engine::Unit&) {
            if (clickAction)
                clickAction("claim_chest");
            // The flags are read at click time: a second click after a claim still publishes its
            // action but sends no second threshold.
            if (!view->IsComplete() || view->IsLooted())
                return;
            _onClaimQuestsProgressReward.OnNext(threshold);
            // The flag goes first so that SetInfo redraws the chest as taken; Clear drops the
            // stored rewards, and SetInfo stores none for a taken chest.
            view->SetIsLooted(true);
            view->Clear();
            view->SetInfo(static_cast<float>(threshold), rewards);
        }));
    }
}

} // namespace Tarnvale::Gameplay::Ui
