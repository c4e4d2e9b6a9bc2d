/*
 * Puts the level's identity into the payload shared by all events. Run registers the object with
 * the storage, which then calls AddPayload with the message to fill, and Dispose takes it out
 * again. The values are read at each call from the level and the tutorial tracker, so they follow
 * the current progress.
 */
#include "game/services/analytics/GameplayPayloadAnalytics.h"

#include <utility>

#include "game/services/analytics/AnalyticsMessage.h"
#include "game/services/analytics/CommonAnalytics.h"

namespace Tarnvale::Services::Analytics {

GameplayPayloadAnalytics::GameplayPayloadAnalytics(std::shared_ptr<CommonPayloadProvidersStorage> commonPayloadProvidersStorage,
                                                   std::shared_ptr<IAnalyticsLevel> level,
                                                   std::shared_ptr<TutorialAnalyticsTracker> tutorialTracker)
    : _commonPayloadProvidersStorage(std::move(commonPayloadProvidersStorage)), _level(std::move(level)),
      _tutorialTracker(std::move(tutorialTracker)) {}

void GameplayPayloadAnalytics::Run() {
    // shared_from_this needs the object to be owned by a shared_ptr already, as a container-made
    // tracker is.
    _commonPayloadProvidersStorage->AddPayloadProvider(shared_from_this());
}

void GameplayPayloadAnalytics::Dispose() {
    // The storage holds the provider itself, so a level that never ran has nothing to remove.
    if (auto self = weak_from_this().lock())
        _commonPayloadProvidersStorage->RemovePayloadProvider(self);
}

void GameplayPayloadAnalytics::AddPayload(AnalyticsMessage& commonPayload) {
    using Messages = CommonAnalytics::Messages;
    commonPayload.Add(Messages::LevelType, _level->IsExpedition() ? Messages::Expedition : Messages::Main);
    commonPayload.Add(Messages::World, _level->SceneName());
    if (_level->IsExpedition()) {
        // Here "expedition" is a key, while above it is the value of the level type. The check
        // must come first, because the index throws outside an expedition.
        commonPayload.Add(Messages::Expedition, _level->GetExpeditionIndex());
        return;
    }
    commonPayload.Add(Messages::LevelName, _tutorialTracker->LastMission());
    commonPayload.Add(Messages::LevelNumber, _tutorialTracker->LastIndex());
}

} // namespace Tarnvale::Services::Analytics
