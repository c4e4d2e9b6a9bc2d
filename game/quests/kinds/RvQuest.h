#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/quests/BaseQuest.h"

namespace Tarnvale::Services::Ads {
class RewardedAdsService;
}

namespace Tarnvale::Gameplay::Quests {

class QuestsService;

/// Counts every rewarded advert's outcome, a failed or unavailable one as well as a rewarded one.
class RvQuest : public BaseQuest {
public:
    RvQuest() = default;
    RvQuest(const RvQuest& other) : BaseQuest(other) {}

    void Construct(std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService,
                   std::shared_ptr<QuestsService> questsService);

    void OnClickGo() override {}
    bool CanPerform() override { return true; }

    static const Engine::FieldList<RvQuest>& Fields();

protected:
    void OnResolve(Engine::IResolver& resolver) override;
    void OnRun(const QuestId& id) override;
    void OnClear() override;

private:
    std::shared_ptr<Services::Ads::RewardedAdsService> _rewardedAdsService;
    std::shared_ptr<QuestsService> _questsService;
    std::shared_ptr<Engine::CompositeDisposable> _disposables;
};

} // namespace Tarnvale::Gameplay::Quests
