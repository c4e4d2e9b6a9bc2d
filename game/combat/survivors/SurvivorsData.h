#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Combat {

/// One survivor's entry: its id and the sprite of its off-screen indicator.
class SurvivorInfo {
public:
    SurvivorInfo() = default;
    SurvivorInfo(std::shared_ptr<World::WorldObjectId> id, std::string icon)
        : _survivorId(std::move(id)), _survivorIcon(std::move(icon)) {}

    const std::shared_ptr<World::WorldObjectId>& SurvivorId() const { return _survivorId; }
    const std::string& SurvivorIcon() const { return _survivorIcon; }

    static const Engine::FieldList<SurvivorInfo>& Fields();

private:
    std::shared_ptr<World::WorldObjectId> _survivorId;
    std::string _survivorIcon;
};

/// The survivors' icons ("type": "SurvivorsData"), in authored order.
class SurvivorsData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "SurvivorsData";

    SurvivorsData() = default;
    explicit SurvivorsData(std::vector<SurvivorInfo> infos) : _survivorInfos(std::move(infos)) {}

    const std::vector<SurvivorInfo>& SurvivorInfos() const { return _survivorInfos; }
    /// The icon of the first entry of `id` (GUID comparison). Throws InvalidOperationException
    /// naming the id when no entry has it.
    const std::string& GetIcon(const World::WorldObjectId& id) const;

    static const Engine::FieldList<SurvivorsData>& Fields();

private:
    std::vector<SurvivorInfo> _survivorInfos;
};

} // namespace Tarnvale::Gameplay::Combat
