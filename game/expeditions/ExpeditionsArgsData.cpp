/*
 * Finds expedition groups, entries and requirements in the authored data, and ties the members of
 * these types to their asset keys. ExpeditionsArgsData searches its groups in list order by name,
 * entry id or car building; the group it returns then answers for its own requirements by world
 * object id. Asset references may be null, so an id is fetched and tested before it is compared.
 * The lookups return raw pointers into the lists held by these objects, so adding or removing
 * elements can leave them dangling.
 */
#include "game/expeditions/ExpeditionsArgsData.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Expeditions {

const Engine::FieldList<ExpeditionsInfoArgs>& ExpeditionsInfoArgs::Fields() {
    // The key `ExpeditionLocalizedData` has no underscore, unlike the member
    // `_expeditionLocalizedData` it is bound to.
    static const Engine::FieldList<ExpeditionsInfoArgs> fields =
        Engine::FieldList<ExpeditionsInfoArgs>("ExpeditionsInfoArgs")
            .Field("_configId", &ExpeditionsInfoArgs::_configId)
            .Field("_persistenceId", &ExpeditionsInfoArgs::_persistenceId)
            .Field("ExpeditionLocalizedData", &ExpeditionsInfoArgs::_expeditionLocalizedData);
    return fields;
}

std::optional<Persistence::PersistenceId> ExpeditionsInfoArgs::PersistenceId() const {
    // An unset asset gives an empty optional, so the caller must test it; the flow's constructor
    // turns that case into an exception.
    if (!_persistenceId)
        return std::nullopt;
    return _persistenceId->Id();
}

const Engine::FieldList<ExpeditionsInfoArgsList::RequirementInfo>& ExpeditionsInfoArgsList::RequirementInfo::Fields() {
    using R = ExpeditionsInfoArgsList::RequirementInfo;
    static const Engine::FieldList<R> fields = Engine::FieldList<R>("RequirementInfo")
                                                   .Field("RequirementId", &R::RequirementId)
                                                   .Field("RequirementText", &R::RequirementText)
                                                   .Field("RequirementLocalized", &R::RequirementLocalized)
                                                   .Field("RequirementSprite", &R::RequirementSprite);
    return fields;
}

const Engine::FieldList<ExpeditionsInfoArgsList>& ExpeditionsInfoArgsList::Fields() {
    using L = ExpeditionsInfoArgsList;
    // `_requirements` is private, and its address can be taken here because Fields is a member of
    // the class.
    static const Engine::FieldList<L> fields = Engine::FieldList<L>("ExpeditionsInfoArgsList")
                                                   .Field("Name", &L::Name)
                                                   .Field("ExpeditionsInfoArgsArray", &L::ExpeditionsInfoArgsArray)
                                                   .Field("ExpeditionIcon", &L::ExpeditionIcon)
                                                   .Field("CarBuildingUnlock", &L::CarBuildingUnlock)
                                                   .Field("ExpeditionBuildingUnlock", &L::ExpeditionBuildingUnlock)
                                                   .Field("_requirements", &L::_requirements);
    return fields;
}

std::vector<std::shared_ptr<World::WorldObjectId>> ExpeditionsInfoArgsList::RequirementIds() const {
    std::vector<std::shared_ptr<World::WorldObjectId>> ids;
    ids.reserve(_requirements.size());
    // An unset requirement still adds an element, so ids[i] belongs to requirement i: with three
    // requirements and the second unset, the result is id, null, id.
    for (const auto& requirement : _requirements)
        ids.push_back(requirement.RequirementId ? requirement.RequirementId->Id() : nullptr);
    return ids;
}

const ExpeditionsInfoArgsList::RequirementInfo* ExpeditionsInfoArgsList::FindRequirement(const World::WorldObjectId& id) const {
    for (const auto& requirement : _requirements) {
        // Either the asset or the id it yields may be null; such a requirement is passed over and
        // can never match.
        auto requirementId = requirement.RequirementId ? requirement.RequirementId->Id() : nullptr;
        if (requirementId && requirementId->Equals(id))
            return &requirement;
    }
    return nullptr;
}

std::pair<const Localization::DynamicLocalizationBinding*, const std::string*> ExpeditionsInfoArgsList::GetRequirementText(
    const World::WorldObjectId& id) const {
    const RequirementInfo* requirement = FindRequirement(id);
    if (!requirement)
        return {nullptr, nullptr};
    // Both pointers are set once a requirement matches, even if its texts are empty; choosing
    // between the two is left to the caller.
    return {&requirement->RequirementLocalized, &requirement->RequirementText};
}

const std::string* ExpeditionsInfoArgsList::GetRequirementSprite(const World::WorldObjectId& id) const {
    const RequirementInfo* requirement = FindRequirement(id);
    // A requirement found without a sprite name gives a pointer to an empty string, which is
    // different from null.
    return requirement ? &requirement->RequirementSprite : nullptr;
}

const Engine::FieldList<ExpeditionsArgsData>& ExpeditionsArgsData::Fields() {
    static const Engine::FieldList<ExpeditionsArgsData> fields =
        Engine::FieldList<ExpeditionsArgsData>(kAssetTypeName)
            .Field("_expeditionsInfoArgsListArray", &ExpeditionsArgsData::_expeditionsInfoArgsListArray);
    return fields;
}

const ExpeditionsInfoArgsList* ExpeditionsArgsData::GetExpeditionsInfoArgsListByName(const std::string& infoName) const {
    for (const auto& group : _expeditionsInfoArgsListArray)
        if (group.Name == infoName)
            return &group;
    return nullptr;
}

const ExpeditionsInfoArgsList* ExpeditionsArgsData::GetExpeditionsInfoArgsListById(const Core::ScriptableId& id) const {
    // The match is made on an entry but the whole group is returned, so a caller that wants the
    // entry has to look through the group again.
    for (const auto& group : _expeditionsInfoArgsListArray)
        for (const auto& entry : group.ExpeditionsInfoArgsArray)
            if (auto entryId = entry.PersistenceId(); entryId && entryId->Equals(id))
                return &group;
    return nullptr;
}

const ExpeditionsInfoArgsList* ExpeditionsArgsData::GetExpeditionsInfoArgsListByCarId(const World::WorldObjectId& id) const {
    for (const auto& group : _expeditionsInfoArgsListArray) {
        // A group with no car building is skipped, so it can't be found this way.
        auto carId = group.CarBuildingUnlock ? group.CarBuildingUnlock->Id() : nullptr;
        if (carId && carId->Equals(id))
            return &group;
    }
    return nullptr;
}

} // namespace Tarnvale::Gameplay::Expeditions
