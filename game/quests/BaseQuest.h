#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/quests/QuestConfigs.h"

namespace Tarnvale::Core {
class IConfigsService;
}

namespace Tarnvale::Gameplay::Quests {

class QuestId;

/// The behaviour behind one entry of a quest pool: what it counts, whether it may be drawn now
/// and where its go button leads. The quests service initialises it once per level, starts it
/// (Run) for each drawn period and stops it (Clear) before every redraw and at the level's end,
/// so a kind builds its subscriptions anew in each OnRun and holds none after OnClear. Progress
/// lives in the quest's saved record, which the service owns. Main thread only.
class BaseQuest : public Engine::Component {
public:
    BaseQuest() = default;
    BaseQuest(const BaseQuest& other) : Engine::Component(other) {}

    /// Reads the quest's config record; ArgumentException "Can not resolve ID = <id>" when none.
    void Init(const Core::IConfigsService& configsService, const std::string& configId,
              const Localization::DynamicLocalizationBinding& tileLocalized);
    void Run(const QuestId& id) { OnRun(id); }
    void Clear() { OnClear(); }

    const Config::QuestConfig& Config() const { return _config; }
    const Localization::DynamicLocalizationBinding& TileLocalized() const { return _tileLocalized; }

    /// The quests screen's go button of an active quest: points the camera at something to do.
    virtual void OnClickGo() = 0;
    /// Asked only when a new quest is drawn into a pool: false passes this one over.
    virtual bool CanPerform() = 0;

protected:
    virtual void OnRun(const QuestId& id) { (void)id; }
    virtual void OnClear() {}

private:
    Config::QuestConfig _config;
    Localization::DynamicLocalizationBinding _tileLocalized;
};

} // namespace Tarnvale::Gameplay::Quests
