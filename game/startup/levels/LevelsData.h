#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/startup/levels/LevelData.h"

namespace Tarnvale::Levels {

/// Every level of the game, base levels and expeditions ("type": "LevelsData").
class LevelsData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "LevelsData";

    const std::vector<std::shared_ptr<LevelData>>& GetLevels() const { return _levels; }
    /// Authoring, for levels made by code.
    void SetLevels(std::vector<std::shared_ptr<LevelData>> levels) { _levels = std::move(levels); }

    static const Engine::FieldList<LevelsData>& Fields();

private:
    std::vector<std::shared_ptr<LevelData>> _levels;
};

} // namespace Tarnvale::Levels
