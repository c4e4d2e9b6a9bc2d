#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "game/quests/QuestConfigs.h"

namespace Engine {
class Image;
class Transform;
} // namespace Engine

namespace Tarnvale::Consumables {
class ConsumablesData;
}

namespace Tarnvale::Pools {
class ISceneObjectPool;
}

namespace Tarnvale::Gameplay::Ui {

class QuestsScreenProgressPanelReward;

/// The quests screen's milestone track: the period's progress as a 0 to 100 bar and one chest view
/// per milestone along it. It grants nothing: a claimed chest's threshold goes out on the claim
/// stream, every button use to the screen as an action. Main thread.
class QuestsScreenProgressPanel : public Engine::Component {
public:
    QuestsScreenProgressPanel() = default;
    /// The authored fields only.
    QuestsScreenProgressPanel(const QuestsScreenProgressPanel& other);
    ~QuestsScreenProgressPanel() override;

    void Init(Pools::ISceneObjectPool* consumableItemsPool, std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData);
    /// Fills the track for one period; `clickAction` publishes the screen's actions.
    void SetInfo(int progress, const std::vector<int>& questsLooted, const std::vector<Config::QuestProgressConfig>& progressRewardList,
                 std::function<void(std::string_view)> clickAction);
    void SetProgress(int progress);
    void HideRewardContents();
    void Clear();
    Engine::Observable<int> OnClaimQuestsProgressRewardAsObservable() const { return _onClaimQuestsProgressReward.AsObservable(); }
    /// The threshold of view `index` on a track of ShownCount views.
    int GetRequiredProgress(int index) const;
    Engine::Transform* GetItemsFlyerTarget() const { return _itemsFlyerTarget; }
    Engine::Image* GetProgressStarImage() const { return _progressStarImage; }

    /// How many views a period of `milestones` entries shows: no view past the list's end, and
    /// none at all past 100 (a threshold step of 0).
    int ShownCount(std::size_t milestones) const;
    int ViewCount() const { return static_cast<int>(_rewardInfos.size()); }
    const std::vector<QuestsScreenProgressPanelReward*>& RewardInfos() const { return _rewardInfos; }
    Engine::Image* ProgressImage() const { return _progressImage; }
    /// Authoring, for tracks made by code.
    void SetParts(std::vector<QuestsScreenProgressPanelReward*> rewardInfos, Engine::Image* progressImage) {
        _rewardInfos = std::move(rewardInfos);
        _progressImage = progressImage;
    }
    static const Engine::FieldList<QuestsScreenProgressPanel>& Fields();

private:
    void InitRewardPanels(const std::vector<int>& questsLooted, const std::vector<Config::QuestProgressConfig>& progressRewardList,
                          std::function<void(std::string_view)> clickAction);

    std::vector<QuestsScreenProgressPanelReward*> _rewardInfos;
    Engine::Image* _progressImage = nullptr;
    Engine::Image* _progressStarImage = nullptr;
    Engine::Transform* _itemsFlyerTarget = nullptr;

    int _currentProgress = 0;
    int _shownCount = 0;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    Engine::Subject<int> _onClaimQuestsProgressReward;
};

} // namespace Tarnvale::Gameplay::Ui
