/*
 * Shows the one of a weapon's skins that fits the upgrade level published by its WeaponFlow.
 * OnInit stores the starting parent and subscribes to the level, each new level goes to
 * UpdateSkin, and OnClear ends the subscription. SetSlot is separate from this path and only moves
 * the visual.
 */
#include "game/combat/weapons/WeaponView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/weapons/WeaponFlow.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<WeaponView>& WeaponView::Fields() {
    static const Engine::FieldList<WeaponView> fields =
        Engine::FieldList<WeaponView>("WeaponView").Field("_skins", &WeaponView::_skins);
    return fields;
}

// Copies only the skin list. The parent, flow and subscription start empty in the copy until its
// own OnInit fills them.
WeaponView::WeaponView(const WeaponView& other) : World::WorldObjectComponentBase(other), _skins(other._skins) {}

void WeaponView::OnInit() {
    // Must be stored before SetSlot moves the view, because a null slot sends it back to this
    // parent.
    _initialParent = GetTransform()->Parent();
    _flow = GetFlow<WeaponFlow>();
    _subscription = _flow->UpgradeLevel().AsObservable().Subscribe([this](const int& level) { UpdateSkin(level); });
}

void WeaponView::OnClear() {
    if (_subscription)
        _subscription->Dispose();
    _subscription.reset();
}

void WeaponView::SetSlot(Engine::Transform* slot) {
    auto* transform = GetTransform();
    transform->SetParent(slot ? slot : _initialParent, false);
    transform->SetLocalPosition(glm::vec3(0));
    transform->SetLocalRotation(glm::quat(1, 0, 0, 0));
    transform->SetLocalScale(glm::vec3(1));
}

void WeaponView::UpdateSkin(int upgradeLevel) {
    if (_skins.empty())
        return;
    const int count = static_cast<int>(_skins.size());
    // Null entries are skipped, so a null at the chosen index leaves no skin showing.
    for (auto* skin : _skins)
        if (skin)
            skin->GetGameObject()->SetActive(false);
    // With 3 skins, level 5 shows index 2 and logs required 6, current 3. Level -1 shows index 0
    // and logs nothing.
    const int index = std::clamp(upgradeLevel, 0, count - 1);
    if (_skins[static_cast<size_t>(index)])
        _skins[static_cast<size_t>(index)]->GetGameObject()->SetActive(true);
    if (upgradeLevel > count - 1)
        Engine::Log::Error("Safe Error check skin amount on weapon: {} required: {} current: {}",
                           _flow ? _flow->GetGameObject()->Name() : GetGameObject()->Name(), upgradeLevel + 1, count);
}

} // namespace Tarnvale::Gameplay::Combat
