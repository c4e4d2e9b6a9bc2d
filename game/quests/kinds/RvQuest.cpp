#include "game/quests/kinds/RvQuest.h"

#include "engine/core/Resolver.h"
#include "engine/reflect/FieldList.h"
#include "game/quests/QuestsService.h"
#include "game/services/ads/RewardedAdsService.h"

namespace Tarnvale::Gameplay::Quests {

const Engine::FieldList<RvQuest>& RvQuest::Fields() {
    static const Engine::FieldList<RvQuest> fields = Engine::FieldList<RvQuest>("RvQuest");
    return fields;
}

void RvQuest::Construct(std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService,
                        std::shared_ptr<QuestsService> questsService) {
    _rewardedAdsService = std::move(rewardedAdsService);
    _questsService = std::move(questsService);
}

void RvQuest::OnResolve(Engine::IResolver& resolver) {
    Construct(resolver.TryResolve<Services::Ads::RewardedAdsService>(), resolver.TryResolve<QuestsService>());
}

void RvQuest::OnRun(const QuestId& id) {
    _disposables = std::make_shared<Engine::CompositeDisposable>();
    if (!_rewardedAdsService || !_questsService)
        return;
    QuestsService* quests = _questsService.get();
    const QuestId* quest = &id;
    _disposables->Add(_rewardedAdsService->OnRewardedAdResultShownAsObservable().Subscribe(
        [quests, quest](const Services::Ads::RewardedAdResult&) { quests->GiveQuestProgress(*quest); }));
}

void RvQuest::OnClear() {
    if (_disposables)
        _disposables->Dispose();
    _disposables.reset();
}

} // namespace Tarnvale::Gameplay::Quests
