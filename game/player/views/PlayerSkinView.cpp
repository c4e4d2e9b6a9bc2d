/*
 * Keeps the player's visible outfit in step with equipment levels, boosts and owned consumables.
 * OnInit subscribes to these sources and dresses the owned equipment; the handlers then go through
 * SkinActive for worn models and SetSkin for the body look. Each equipment entry records the
 * models it took from the pool, and that record decides whether to take or return any. OnClear
 * ends the subscriptions and hands the equipment models back.
 */
#include "game/player/views/PlayerSkinView.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/ConsumablePersistenceIdCodec.h"
#include "game/consumables/ConsumablesService.h"
#include "game/world/IEquipmentLevels.h"
#include "game/world/IPlayerBoosters.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdCodec.h"
#include "game/world/pools/EquipmentsPool.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Player {

const Engine::FieldList<ModelSkinInfo>& ModelSkinInfo::Fields() {
    using S = ModelSkinInfo;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ModelSkinInfo")
                                                   .Field("_requiredConsumableId", &S::_requiredConsumableId)
                                                   .Field("_skinMesh", &S::_skinMesh)
                                                   .Field("_skinObjects", &S::_skinObjects);
    return fields;
}

const Engine::FieldList<EquipmentSkinInfo>& EquipmentSkinInfo::Fields() {
    using S = EquipmentSkinInfo;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("EquipmentSkinInfo")
                                                   .Field("_id", &S::_id)
                                                   .Field("_slot", &S::_slot)
                                                   .Field("_mirrorSlot", &S::_mirrorSlot)
                                                   .Field("_deactiveSceneObjects", &S::_deactiveSceneObjects);
    return fields;
}

const Engine::FieldList<PlayerSkinView>& PlayerSkinView::Fields() {
    using S = PlayerSkinView;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerSkinView")
                                                   .Field("_mesh", &S::_mesh)
                                                   .Field("_deformationSystem", &S::_deformationSystem)
                                                   .Field("_modelSkinInfo", &S::_modelSkinInfo)
                                                   .Field("_skinInfos", &S::_skinInfos)
                                                   .Field("_vfxDamageBoost", &S::_vfxDamageBoost)
                                                   .Field("_speedUpEquipment", &S::_speedUpEquipment);
    return fields;
}

PlayerSkinView::PlayerSkinView(const PlayerSkinView& other)
    : WorldObjectComponentBase(other), _mesh(other._mesh), _deformationSystem(other._deformationSystem),
      _modelSkinInfo(other._modelSkinInfo), _skinInfos(other._skinInfos), _vfxDamageBoost(other._vfxDamageBoost),
      _speedUpEquipment(other._speedUpEquipment) {
    // Attached models belong to the source view. Had the copy kept them in its lists, it would
    // take the items for already worn and could push the source's models to the pool.
    for (auto& info : _skinInfos)
        info.EquipmentsObjects.clear();
    _speedUpEquipment.EquipmentsObjects.clear();
}

// Covers a view destroyed without OnClear: the handlers capture this view and must not outlive it.
// After OnClear the pointer is null and nothing is left to do.
PlayerSkinView::~PlayerSkinView() {
    if (_disposable)
        _disposable->Dispose();
}

void PlayerSkinView::OnInit() {
    World::WorldObjectFlow* flow = GetFlow();
    _equipmentsService = flow->Resolve<World::IEquipmentLevels>();
    _equipmentsPool = &flow->Resolve<World::GameplayPoolsService>()->Get<World::EquipmentsPool>();
    _boosterService = flow->Resolve<World::IPlayerBoosters>();
    _consumablesService = flow->Resolve<Consumables::ConsumablesService>();
    _disposable = std::make_unique<Engine::CompositeDisposable>();

    _disposable->Add(_equipmentsService->OnLevelChangeAsObservable().Subscribe(
        [this](const std::shared_ptr<const World::WorldObjectId>& id) {
            if (id)
                SkinUpdate(*id);
        }));
    // Dresses from the levels as they stand now, without waiting for one to change.
    for (const auto& info : _skinInfos)
        if (info.Id())
            SkinUpdate(*info.Id());
    _disposable->Add(_boosterService->OnDamageBoostedAsObservable().Subscribe([this](bool active) { VfxDamageBoostActive(active); }));
    _disposable->Add(_boosterService->OnSpeedUpBoostedAsObservable().Subscribe([this](bool active) { SpeedUpBoostSkinActive(active); }));
    for (const auto& skin : _modelSkinInfo) {
        if (!skin.RequiredConsumableId())
            continue;
        // Amounts of zero are filtered out, so running out does not take the look off: 0, 1, 0
        // calls SetSkin once, for the 1. The handler holds a reference into _modelSkinInfo, so
        // that vector must not be replaced while subscribed.
        _disposable->Add(_consumablesService->GetAmountProp(*skin.RequiredConsumableId())
                             .AsObservable()
                             .Where([](int amount) { return amount > 0; })
                             .Subscribe([this, &skin](int) { SetSkin(skin); }));
    }
}

void PlayerSkinView::OnClear() {
    // The subscriptions end before the models go back, so no handler can dress the player again
    // during the clear.
    if (_disposable) {
        _disposable->Clear();
        _disposable->Dispose();
        _disposable.reset();
    }
    for (auto& info : _skinInfos) {
        // The pool is null when OnInit has not run.
        if (_equipmentsPool && info.Id())
            for (Engine::GameObject* model : info.EquipmentsObjects)
                _equipmentsPool->Get(*info.Id()).Push(model);
        info.EquipmentsObjects.clear();
    }
}

void PlayerSkinView::SkinUpdate(const World::WorldObjectId& id) {
    for (auto& info : _skinInfos) {
        if (!World::SameWorldObjectId(info.Id().get(), &id))
            continue;
        // Level 0 already counts as worn; a missing or negative level does not. HasLevel is asked
        // first, so LevelOf runs only for an item that has a level.
        const bool worn = _equipmentsService->HasLevel(&id) && _equipmentsService->LevelOf(id) >= 0;
        SkinActive(info, worn);
        // Only the first entry with this id is updated, so ids should be unique in the list.
        return;
    }
}

// The speed gear sits outside _skinInfos, so level changes and OnClear do not reach it.
void PlayerSkinView::SpeedUpBoostSkinActive(bool isActive) { SkinActive(_speedUpEquipment, isActive); }

void PlayerSkinView::VfxDamageBoostActive(bool active) {
    if (!_vfxDamageBoost)
        return;
    if (active)
        _vfxDamageBoost->Play();
    else
        _vfxDamageBoost->Stop();
}

void PlayerSkinView::SkinActive(EquipmentSkinInfo& info, bool isActive) {
    // Body parts are switched before the id is checked, so an entry without an id can still hide
    // parts although it has no model.
    for (Engine::GameObject* part : info.DeactiveSceneObjects())
        if (part)
            part->SetActive(!isActive);
    if (!info.Id() || !_equipmentsPool)
        return;
    if (isActive) {
        // Repeated calls are harmless: an item going from level 1 to 2 asks for its model again,
        // and the attached one stays.
        if (!info.EquipmentsObjects.empty())
            return;
        auto& pool = _equipmentsPool->Get(*info.Id());
        Engine::GameObject* model = pool.Pop(true);
        info.EquipmentsObjects.push_back(model);
        EquipmentSetParent(*model, info.Slot(), false, true);
        if (info.MirrorSlot()) {
            // The mirrored model is a second instance from the same pool, so an item with a mirror
            // slot holds two.
            Engine::GameObject* mirrored = pool.Pop(true);
            info.EquipmentsObjects.push_back(mirrored);
            EquipmentSetParent(*mirrored, info.MirrorSlot(), true, true);
        }
        return;
    }
    if (info.EquipmentsObjects.empty())
        return;
    auto& pool = _equipmentsPool->Get(*info.Id());
    for (Engine::GameObject* model : info.EquipmentsObjects)
        pool.Push(model);
    // Forgetting the returned models lets the next wearing take new ones and keeps a model from
    // being pushed twice.
    info.EquipmentsObjects.clear();
}

// The skin is told apart from the others by address, so it must be an element of _modelSkinInfo,
// not a copy. Without a body mesh or a skin mesh the shape stays, and only the listed parts
// change.
void PlayerSkinView::SetSkin(const ModelSkinInfo& skin) {
    if (_mesh && skin.SkinMesh()) {
        const Engine::MeshRenderer& look = *skin.SkinMesh();
        _mesh->SetShape(look.Shape());
        _mesh->SetSharedMaterial(look.SharedMaterial());
        _mesh->SetColor(look.GetColor());
    }
    // Only the winning look's own parts show.
    for (const auto& other : _modelSkinInfo)
        if (&other != &skin)
            for (Engine::GameObject* part : other.SkinObjects())
                if (part)
                    part->SetActive(false);
    // Runs after the hiding loop, so a part shared by two looks ends up visible.
    for (Engine::GameObject* part : skin.SkinObjects())
        if (part)
            part->SetActive(true);
}

void PlayerSkinView::EquipmentSetParent(Engine::GameObject& equipment, Engine::Transform* parent, bool inverted,
                                        bool firstSibling) {
    Engine::Transform* transform = equipment.GetTransform();
    transform->SetParent(parent, false);
    // The pose is reset in full because a pooled model may come back with the one from its last
    // use, such as the flipped scale of a mirrored model.
    transform->SetLocalPosition(glm::vec3(0.0f));
    // The quaternion takes w first, so this is the identity rotation.
    transform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A mirrored model is flipped along x: its point at x 0.2 lands at -0.2 in the slot's space.
    transform->SetLocalScale(inverted ? glm::vec3(-1.0f, 1.0f, 1.0f) : glm::vec3(1.0f));
    if (firstSibling)
        transform->SetAsFirstSibling();
}

} // namespace Tarnvale::Gameplay::Player
