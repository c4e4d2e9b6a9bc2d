/*
 * Describes the cutscene data to the engine's field lists and looks up single cutscenes in it. The
 * lookups by id go through the start list and then the further list, while the lookup by index
 * sees the further list alone. Results are pointers or references into those vectors, so they hold
 * only as long as the vectors are not changed.
 */
#include "game/progression/cutscenes/CutsceneArgs.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/PlayableDirector.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::Cutscene {

const Engine::FieldList<CutsceneInfo>& CutsceneInfo::Fields() {
    static const Engine::FieldList<CutsceneInfo> fields = Engine::FieldList<CutsceneInfo>("CutsceneInfo")
                                                              .Field("Id", &CutsceneInfo::Id)
                                                              .Field("Cutscene", &CutsceneInfo::Cutscene)
                                                              .Field("DontSave", &CutsceneInfo::DontSave)
                                                              .Field("ObjectsDeactivate", &CutsceneInfo::ObjectsDeactivate)
                                                              .Field("SkyBox", &CutsceneInfo::SkyBox)
                                                              .Field("DisableGameCameraBrain",
                                                                     &CutsceneInfo::DisableGameCameraBrain);
    return fields;
}

const Engine::FieldList<CutsceneGoingExpeditionsInfo>& CutsceneGoingExpeditionsInfo::Fields() {
    static const Engine::FieldList<CutsceneGoingExpeditionsInfo> fields =
        Engine::FieldList<CutsceneGoingExpeditionsInfo>("CutsceneGoingExpeditionsInfo")
            .Field("CutSceneId", &CutsceneGoingExpeditionsInfo::CutSceneId)
            .Field("CutSceneTarget", &CutsceneGoingExpeditionsInfo::CutSceneTarget);
    return fields;
}

// Built on the first call and shared by later ones. The string names are separate from the C++
// member names, so renaming a member does not rename its entry here.
const Engine::FieldList<CutsceneArgs>& CutsceneArgs::Fields() {
    static const Engine::FieldList<CutsceneArgs> fields =
        Engine::FieldList<CutsceneArgs>("CutsceneArgs")
            .Field("_startCutsceneInfos", &CutsceneArgs::_startCutsceneInfos)
            .Field("_startCutsceneWeaponCollectId", &CutsceneArgs::_startCutsceneWeaponCollectId)
            .Field("_cutsceneInfos", &CutsceneArgs::_cutsceneInfos)
            .Field("CutsceneGoingExpeditions", &CutsceneArgs::CutsceneGoingExpeditions)
            .Field("CutSceneInteraction", &CutsceneArgs::CutSceneInteraction)
            .Field("ZoneRoofs", &CutsceneArgs::ZoneRoofs);
    return fields;
}

namespace {
// Scans in authored order and returns the first match, so a duplicate id further down the list is
// not reached. Entries without an id asset are passed over instead of being dereferenced.
const CutsceneInfo* FindIn(const std::vector<CutsceneInfo>& infos, const Persistence::PersistenceId& id) {
    for (const auto& info : infos)
        if (info.Id && info.Id->Id().Equals(id))
            return &info;
    return nullptr;
}
} // namespace

// An id present in both lists resolves to the start entry, with that entry's director and objects.
const CutsceneInfo* CutsceneArgs::GetCutsceneInfo(const Persistence::PersistenceId& id) const {
    if (const CutsceneInfo* info = FindIn(_startCutsceneInfos, id))
        return info;
    return FindIn(_cutsceneInfos, id);
}

// Start cutscenes do not count towards the index. With two start and three further cutscenes, 0 to
// 2 are valid and 3 throws; with an empty further list every index throws. The negative check
// comes before the cast to size_t, which would turn -1 into a huge number.
const CutsceneInfo& CutsceneArgs::GetCutsceneInfoByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_cutsceneInfos.size()))
        throw Engine::ArgumentOutOfRangeException("Index was out of range. (Parameter 'index')");
    return _cutsceneInfos[static_cast<size_t>(index)];
}

} // namespace Tarnvale::Cutscene
