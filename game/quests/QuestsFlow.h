#pragma once

#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/quests/QuestInfo.h"

namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Persistence {
class PersistenceIdProvider;
}
namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Quests {

/// The level's quest data, somewhere under its objects root: the all-progress config id, the
/// saved object of the period records and the two pools. The quests service drives it. Main
/// thread only.
class QuestsFlow : public Engine::Component {
public:
    QuestsFlow() = default;
    QuestsFlow(const QuestsFlow& other)
        : Engine::Component(other), _configId(other._configId), _id(other._id), _dailyQuests(other._dailyQuests),
          _weeklyQuests(other._weeklyQuests) {}

    World::ConfigIdProvider* ConfigId() const { return _configId; }
    Persistence::PersistenceIdProvider* Id() const { return _id; }
    const QuestsInfos& DailyQuests() const { return _dailyQuests; }
    const QuestsInfos& WeeklyQuests() const { return _weeklyQuests; }

    /// Initialises the behaviour of every entry, daily pool first; a missing QuestConfig throws
    /// "Can not resolve ID = <id>".
    void Init(const Core::IConfigsService& configsService);
    /// Starts the behaviours of the entries whose ids the list holds, daily pool first.
    void Run(const std::vector<const QuestId*>& ids);
    /// Stops the behaviour of every entry of both pools, drawn or not.
    void Clear();
    /// The first entry of that id, daily pool first; InvalidOperationException "QuestIndo is not
    /// found" when none.
    const QuestInfo& GetQuestInfo(const QuestId& id) const;

    /// Authoring, for levels made by code.
    void Set(World::ConfigIdProvider* configId, Persistence::PersistenceIdProvider* id, QuestsInfos daily, QuestsInfos weekly) {
        _configId = configId;
        _id = id;
        _dailyQuests = std::move(daily);
        _weeklyQuests = std::move(weekly);
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<QuestsFlow>& Fields();

private:
    World::ConfigIdProvider* _configId = nullptr;
    Persistence::PersistenceIdProvider* _id = nullptr;
    QuestsInfos _dailyQuests;
    QuestsInfos _weeklyQuests;
};

} // namespace Tarnvale::Gameplay::Quests
