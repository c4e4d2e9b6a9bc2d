#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/expeditions/ExpeditionLevelDataAdditional.h"
#include "game/startup/levels/LevelData.h"

namespace Tarnvale::Levels {

/// The level data of an expedition scene: a level with the icons and labels the expedition
/// screens show for it ("type": "ExpeditionLevelData").
class ExpeditionLevelData : public LevelData, public Gameplay::Expeditions::IExpeditionLevelData {
public:
    static constexpr const char* kAssetTypeName = "ExpeditionLevelData";
    using Additional = Gameplay::Expeditions::ExpeditionLevelDataAdditional;

    const std::string& ExpeditionSceneName() const override { return SceneName(); }
    const Additional* ExpeditionAdditional() const override { return _expeditionLevelDataAdditional.get(); }

    /// Authoring, for levels made by code.
    void SetExpeditionAdditional(std::shared_ptr<Additional> additional) {
        _expeditionLevelDataAdditional = std::move(additional);
    }

    static const Engine::FieldList<ExpeditionLevelData>& Fields();

private:
    std::shared_ptr<Additional> _expeditionLevelDataAdditional;
};

} // namespace Tarnvale::Levels
