#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Core {
class ScriptableIdAsset;
}

namespace Tarnvale::Gameplay::Minimap {

class MinimapIndicator;

/// Marks a world object on the minimap: which marker template stands over it and, optionally,
/// the icon that marker shows.
class MinimapIndicatorTarget : public World::WorldObjectComponentBase {
public:
    MinimapIndicatorTarget() = default;
    MinimapIndicatorTarget(const MinimapIndicatorTarget& other) = default;

    /// The marker template's id asset; null when none is authored.
    const std::shared_ptr<Core::ScriptableIdAsset>& MinimapIndicatorId() const { return _minimapIndicatorId; }
    /// Gives the marker the icon (when one is set), then lets the kind of target finish it.
    void UpdateIndicator(MinimapIndicator& indicator);

    void SetMinimapIndicatorId(std::shared_ptr<Core::ScriptableIdAsset> id) { _minimapIndicatorId = std::move(id); }

    static const Engine::FieldList<MinimapIndicatorTarget>& Fields();

protected:
    virtual void OnUpdateIndicator(MinimapIndicator& indicator) { (void)indicator; }

private:
    std::shared_ptr<Core::ScriptableIdAsset> _minimapIndicatorId;
    std::string _icon;
};

/// The player's marker: it keeps its own heading (billboard on X and Z only) and points where the
/// player faced when the map was opened.
class PlayerMinimapIndicatorTarget final : public MinimapIndicatorTarget {
public:
    PlayerMinimapIndicatorTarget() = default;
    PlayerMinimapIndicatorTarget(const PlayerMinimapIndicatorTarget& other) = default;

    static const Engine::FieldList<PlayerMinimapIndicatorTarget>& Fields();

protected:
    void OnUpdateIndicator(MinimapIndicator& indicator) override;
};

} // namespace Tarnvale::Gameplay::Minimap
