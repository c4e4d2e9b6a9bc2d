#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"

namespace Engine {
class GameObject;
class Material;
class PlayableDirector;
class Transform;
} // namespace Engine
namespace Tarnvale::Persistence {
class PersistenceId;
class PersistenceIdAsset;
} // namespace Tarnvale::Persistence
namespace Tarnvale::World {
class WorldObjectFlow;
class WorldObjectId;
} // namespace Tarnvale::World

namespace Tarnvale::Cutscene {

/// One cutscene of a level as the template authors it.
struct CutsceneInfo {
    /// The cutscene's id and the id of its saved "played" record.
    std::shared_ptr<Persistence::PersistenceIdAsset> Id;
    /// Its object is active only while it plays.
    Engine::PlayableDirector* Cutscene = nullptr;
    /// Not recorded as played: it plays again on every load.
    bool DontSave = false;
    /// Off while it plays, on again afterwards.
    std::vector<Engine::GameObject*> ObjectsDeactivate;
    /// A start cutscene's sky while it plays; none keeps the level's.
    std::shared_ptr<Engine::Material> SkyBox;
    /// A start cutscene holds the game camera where it stands while it plays.
    bool DisableGameCameraBrain = false;

    static const Engine::FieldList<CutsceneInfo>& Fields();
};

/// The cutscene on the way to the expeditions and what the camera looks at first.
struct CutsceneGoingExpeditionsInfo {
    std::shared_ptr<Persistence::PersistenceIdAsset> CutSceneId;
    Engine::Transform* CutSceneTarget = nullptr;

    static const Engine::FieldList<CutsceneGoingExpeditionsInfo>& Fields();
};

/// The level's cutscenes, authored on its CutsceneInstaller.
class CutsceneArgs {
public:
    const std::vector<CutsceneInfo>& StartCutsceneInfos() const { return _startCutsceneInfos; }
    const std::shared_ptr<World::WorldObjectId>& StartCutsceneWeaponCollectId() const {
        return _startCutsceneWeaponCollectId;
    }
    const std::vector<CutsceneInfo>& CutsceneInfos() const { return _cutsceneInfos; }

    /// The start cutscene of the id, else the further one, else null.
    const CutsceneInfo* GetCutsceneInfo(const Persistence::PersistenceId& id) const;
    /// Throws ArgumentOutOfRangeException past the list.
    const CutsceneInfo& GetCutsceneInfoByIndex(int index) const;

    std::vector<CutsceneInfo> _startCutsceneInfos;
    std::shared_ptr<World::WorldObjectId> _startCutsceneWeaponCollectId;
    std::vector<CutsceneInfo> _cutsceneInfos;
    CutsceneGoingExpeditionsInfo CutsceneGoingExpeditions;
    World::WorldObjectFlow* CutSceneInteraction = nullptr;
    World::WorldObjectFlow* ZoneRoofs = nullptr;

    static const Engine::FieldList<CutsceneArgs>& Fields();
};

} // namespace Tarnvale::Cutscene
