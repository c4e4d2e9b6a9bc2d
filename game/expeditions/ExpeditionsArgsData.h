#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/ExpeditionLocalizedData.h"
#include "game/persistence/PersistenceId.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Expeditions {

/// One group entry: the id of its config record, the id of its saved object (also its identity)
/// and its texts.
class ExpeditionsInfoArgs {
public:
    const std::string& ConfigId() const { return _configId; }
    /// The entry's saved-object id; empty when the asset names none.
    std::optional<Persistence::PersistenceId> PersistenceId() const;
    const std::shared_ptr<Localization::ExpeditionLocalizedData>& ExpeditionLocalizedData() const {
        return _expeditionLocalizedData;
    }

    /// Authoring, for entries made by code.
    void Set(std::string configId, std::shared_ptr<Persistence::PersistenceIdAsset> persistenceId,
             std::shared_ptr<Localization::ExpeditionLocalizedData> localizedData = nullptr) {
        _configId = std::move(configId);
        _persistenceId = std::move(persistenceId);
        _expeditionLocalizedData = std::move(localizedData);
    }

    static const Engine::FieldList<ExpeditionsInfoArgs>& Fields();

private:
    std::string _configId;
    std::shared_ptr<Persistence::PersistenceIdAsset> _persistenceId;
    std::shared_ptr<Localization::ExpeditionLocalizedData> _expeditionLocalizedData;
};

/// One expedition group: its entries, its HUD icon, the car and expeditions buildings it belongs
/// to, and the world objects that must be unlocked before it opens.
class ExpeditionsInfoArgsList {
public:
    struct RequirementInfo {
        std::shared_ptr<World::WorldObjectIdAsset> RequirementId;
        std::string RequirementText;
        Localization::DynamicLocalizationBinding RequirementLocalized;
        std::string RequirementSprite;

        static const Engine::FieldList<RequirementInfo>& Fields();
    };

    std::string Name;
    std::vector<ExpeditionsInfoArgs> ExpeditionsInfoArgsArray;
    std::string ExpeditionIcon;
    std::shared_ptr<World::WorldObjectIdAsset> CarBuildingUnlock;
    std::shared_ptr<World::WorldObjectIdAsset> ExpeditionBuildingUnlock;

    /// The requirements' ids in order (a requirement naming no id gives null).
    std::vector<std::shared_ptr<World::WorldObjectId>> RequirementIds() const;
    /// The localized and plain text of the first requirement with that id; (null, null) when none.
    std::pair<const Localization::DynamicLocalizationBinding*, const std::string*> GetRequirementText(
        const World::WorldObjectId& id) const;
    /// The sprite of the first requirement with that id; null when none.
    const std::string* GetRequirementSprite(const World::WorldObjectId& id) const;

    std::vector<RequirementInfo>& Requirements() { return _requirements; }
    static const Engine::FieldList<ExpeditionsInfoArgsList>& Fields();

private:
    const RequirementInfo* FindRequirement(const World::WorldObjectId& id) const;

    std::vector<RequirementInfo> _requirements;
};

/// Every expedition group of a level, in order ("type": "ExpeditionsArgsData").
class ExpeditionsArgsData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "ExpeditionsArgsData";

    const std::vector<ExpeditionsInfoArgsList>& ExpeditionsInfoArgsListArray() const { return _expeditionsInfoArgsListArray; }
    std::vector<ExpeditionsInfoArgsList>& ExpeditionsInfoArgsListArray() { return _expeditionsInfoArgsListArray; }

    /// The first group of that name (ordinal), or null.
    const ExpeditionsInfoArgsList* GetExpeditionsInfoArgsListByName(const std::string& infoName) const;
    /// The first group holding an entry with that saved-object id, or null.
    const ExpeditionsInfoArgsList* GetExpeditionsInfoArgsListById(const Core::ScriptableId& id) const;
    /// The first group whose car building is that id, or null.
    const ExpeditionsInfoArgsList* GetExpeditionsInfoArgsListByCarId(const World::WorldObjectId& id) const;

    static const Engine::FieldList<ExpeditionsArgsData>& Fields();

private:
    std::vector<ExpeditionsInfoArgsList> _expeditionsInfoArgsListArray;
};

} // namespace Tarnvale::Gameplay::Expeditions
