#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/quests/QuestConfigs.h"

namespace Engine {
class IResolver;
}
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

    /// Keeps the level's container: the kind takes its services at Init, once the level's other
    /// services stand, so resolving them here does not change the order they are made in.
    void Inject(Engine::IResolver& resolver) override { _resolver = &resolver; }
    /// Takes the kind's services, then reads the quest's config record; ArgumentException
    /// "Can not resolve ID = <id>" when none.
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
    /// Takes the kind's services from the level's container (kinds built by code get Construct).
    virtual void OnResolve(Engine::IResolver& resolver) { (void)resolver; }
    virtual void OnRun(const QuestId& id) { (void)id; }
    virtual void OnClear() {}

private:
    Engine::IResolver* _resolver = nullptr;
    Config::QuestConfig _config;
    Localization::DynamicLocalizationBinding _tileLocalized;
};

} // namespace Tarnvale::Gameplay::Quests
