#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/combat/creatures/CreatureId.h"

namespace Tarnvale::Gameplay::Combat {

/// One enemy kind of the creature catalogue: its id and the id of its config records.
class CreatureData {
public:
    CreatureData() = default;
    CreatureData(std::shared_ptr<CreatureId> id, std::string configId) : _id(std::move(id)), _configId(std::move(configId)) {}

    const std::shared_ptr<CreatureId>& Id() const { return _id; }
    const std::string& ConfigId() const { return _configId; }

    static const Engine::FieldList<CreatureData>& Fields();

private:
    std::shared_ptr<CreatureId> _id;
    std::string _configId;
};

/// The catalogue of enemy kinds ("type": "CreaturesData"), in authored order.
class CreaturesData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "CreaturesData";

    CreaturesData() = default;
    explicit CreaturesData(std::vector<CreatureData> creatures) : _creatures(std::move(creatures)) {}

    const std::vector<CreatureData>& GetData() const { return _creatures; }
    /// The first record of `id`; throws InvalidOperationException "Sequence contains no matching
    /// element" when no record has it.
    const CreatureData& GetData(const CreatureId& id) const;

    static const Engine::FieldList<CreaturesData>& Fields();

private:
    std::vector<CreatureData> _creatures;
};

} // namespace Tarnvale::Gameplay::Combat
