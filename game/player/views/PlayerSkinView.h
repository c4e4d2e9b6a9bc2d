#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/world/WorldObjectComponentBase.h"
#include "game/world/WorldObjectId.h"

namespace Engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablePersistenceId;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::World {
class EquipmentsPool;
class IEquipmentLevels;
class IPlayerBoosters;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Player {

/// A body look unlocked by owning a consumable. The engine draws simple shapes, so the "mesh" is a
/// renderer whose shape, material and colour the body takes over; the listed objects (a hood, ...)
/// show while this look is the body's.
class ModelSkinInfo {
public:
    const std::shared_ptr<Consumables::ConsumablePersistenceId>& RequiredConsumableId() const { return _requiredConsumableId; }
    Engine::MeshRenderer* SkinMesh() const { return _skinMesh; }
    const std::vector<Engine::GameObject*>& SkinObjects() const { return _skinObjects; }

    /// Authoring, for objects built by code.
    void Set(std::shared_ptr<Consumables::ConsumablePersistenceId> id, Engine::MeshRenderer* mesh,
             std::vector<Engine::GameObject*> objects = {}) {
        _requiredConsumableId = std::move(id);
        _skinMesh = mesh;
        _skinObjects = std::move(objects);
    }

    static const Engine::FieldList<ModelSkinInfo>& Fields();

private:
    std::shared_ptr<Consumables::ConsumablePersistenceId> _requiredConsumableId;
    Engine::MeshRenderer* _skinMesh = nullptr;
    std::vector<Engine::GameObject*> _skinObjects;
};

/// One wearable item: its id (also the key of its model in the equipments pool), the body slot
/// its model goes to, an optional mirror slot for a mirrored second model, and the body parts it
/// hides while worn.
class EquipmentSkinInfo {
public:
    const std::shared_ptr<World::WorldObjectId>& Id() const { return _id; }
    Engine::Transform* Slot() const { return _slot; }
    Engine::Transform* MirrorSlot() const { return _mirrorSlot; }
    const std::vector<Engine::GameObject*>& DeactiveSceneObjects() const { return _deactiveSceneObjects; }
    /// The models attached now: none, one, or two with a mirror slot.
    std::vector<Engine::GameObject*> EquipmentsObjects;

    /// Authoring, for objects built by code.
    void Set(std::shared_ptr<World::WorldObjectId> id, Engine::Transform* slot, Engine::Transform* mirrorSlot = nullptr,
             std::vector<Engine::GameObject*> hidden = {}) {
        _id = std::move(id);
        _slot = slot;
        _mirrorSlot = mirrorSlot;
        _deactiveSceneObjects = std::move(hidden);
    }

    static const Engine::FieldList<EquipmentSkinInfo>& Fields();

private:
    std::shared_ptr<World::WorldObjectId> _id;
    Engine::Transform* _slot = nullptr;
    Engine::Transform* _mirrorSlot = nullptr;
    std::vector<Engine::GameObject*> _deactiveSceneObjects;
};

/// Dresses the player from its init to its clear: a pooled model at its slot for every owned
/// equipment item, the speed gear from a speed boost's on edge to its off edge, the damage-boost
/// particles likewise, and the body look of an owned skin consumable (the last one notified
/// wins). Redressed from the saved levels at every spawn. The speed gear is not returned at
/// clear: a player who dies during a boost wears it again after respawning until the off edge.
class PlayerSkinView : public World::WorldObjectComponentBase {
public:
    PlayerSkinView() = default;
    /// The authored fields; nothing of a life.
    PlayerSkinView(const PlayerSkinView& other);
    ~PlayerSkinView() override;

    Engine::Transform* DeformationSystem() const { return _deformationSystem; }
    Engine::MeshRenderer* Mesh() const { return _mesh; }
    const std::vector<EquipmentSkinInfo>& SkinInfos() const { return _skinInfos; }
    const EquipmentSkinInfo& SpeedUpEquipment() const { return _speedUpEquipment; }

    /// Authoring, for objects built by code.
    void SetMesh(Engine::MeshRenderer* mesh) { _mesh = mesh; }
    void SetModelSkinInfo(std::vector<ModelSkinInfo> value) { _modelSkinInfo = std::move(value); }
    void SetSkinInfos(std::vector<EquipmentSkinInfo> value) { _skinInfos = std::move(value); }
    void SetVfxDamageBoost(Engine::ParticleSystem* value) { _vfxDamageBoost = value; }
    void SetSpeedUpEquipment(EquipmentSkinInfo value) { _speedUpEquipment = std::move(value); }

    static const Engine::FieldList<PlayerSkinView>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;

private:
    void SkinUpdate(const World::WorldObjectId& id);
    void SpeedUpBoostSkinActive(bool isActive);
    void VfxDamageBoostActive(bool active);
    void SkinActive(EquipmentSkinInfo& info, bool isActive);
    void SetSkin(const ModelSkinInfo& skin);
    static void EquipmentSetParent(Engine::GameObject& equipment, Engine::Transform* parent, bool inverted, bool firstSibling);

    Engine::MeshRenderer* _mesh = nullptr;
    Engine::Transform* _deformationSystem = nullptr;
    std::vector<ModelSkinInfo> _modelSkinInfo;
    std::vector<EquipmentSkinInfo> _skinInfos;
    Engine::ParticleSystem* _vfxDamageBoost = nullptr;
    EquipmentSkinInfo _speedUpEquipment;
    World::EquipmentsPool* _equipmentsPool = nullptr;
    std::shared_ptr<World::IEquipmentLevels> _equipmentsService;
    std::shared_ptr<World::IPlayerBoosters> _boosterService;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Player
