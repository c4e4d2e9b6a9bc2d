/*
 * Fills and clears the view that shows a weapon's new level. Construct hands over the blocker and
 * the weapon source, Run reads the weapon once and passes its level to the setters, and Stop
 * undoes what a run holds: the pooled items and the input block. Construct has to come before Run,
 * since without a weapon source Run only sets the three localized texts. Setters skip parts that
 * are not assigned, so a partly built view still runs.
 */
#include "game/presentation/upgrades/WeaponUpgradeScreenResult.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/NumberText.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/items/UiWorldItemInfo.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/upgrades/IUpgradeResultWeapons.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::Gameplay::Upgrades {

const Engine::FieldList<WeaponUpgradeScreenResult>& WeaponUpgradeScreenResult::Fields() {
    using S = WeaponUpgradeScreenResult;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("WeaponUpgradeScreenResult")
                                                   .Base(Ui::ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_weaponIcon", &S::_weaponIcon)
                                                   .Field("_levelLabel", &S::_levelLabel)
                                                   .Field("_weaponInfoBreakableItemPool", &S::_weaponInfoBreakableItemPool)
                                                   .Field("_weaponBreakableItemsRoot", &S::_weaponBreakableItemsRoot)
                                                   .Field("_oldDamageText", &S::_oldDamageText)
                                                   .Field("_newDamageText", &S::_newDamageText)
                                                   .Field("_meleeWeaponTypeId", &S::_meleeWeaponTypeId)
                                                   .Field("_titleText", &S::_titleText)
                                                   .Field("_damageText", &S::_damageText)
                                                   .Field("_objectsText", &S::_objectsText);
    return fields;
}

// A copy (a pooled view made from the template) takes the authored parts, never a run's state.
WeaponUpgradeScreenResult::WeaponUpgradeScreenResult(const WeaponUpgradeScreenResult& other)
    : Ui::ScreenBase(other), _backgroundButton(other._backgroundButton), _weaponIcon(other._weaponIcon),
      _levelLabel(other._levelLabel), _weaponInfoBreakableItemPool(other._weaponInfoBreakableItemPool),
      _weaponBreakableItemsRoot(other._weaponBreakableItemsRoot), _oldDamageText(other._oldDamageText),
      _newDamageText(other._newDamageText), _meleeWeaponTypeId(other._meleeWeaponTypeId), _titleText(other._titleText),
      _damageText(other._damageText), _objectsText(other._objectsText) {}

// Leaves the title, damage and objects texts alone: Parts has no entry for them, and in this class
// they are bound through the field list.
void WeaponUpgradeScreenResult::SetParts(Parts parts) {
    _backgroundButton = parts.Background;
    _weaponIcon = parts.WeaponIcon;
    _levelLabel = parts.LevelLabel;
    _weaponInfoBreakableItemPool = parts.ItemsPool;
    _weaponBreakableItemsRoot = parts.ItemsRoot;
    _oldDamageText = parts.OldDamage;
    _newDamageText = parts.NewDamage;
    _meleeWeaponTypeId = std::move(parts.MeleeWeaponTypeId);
}

// Merges both sources into one stream, so a subscriber closes the screen the same way for either
// and can't tell which was clicked.
Engine::Observable<Engine::Unit> WeaponUpgradeScreenResult::OnCloseButtonClickAsObservable() {
    return Ui::ScreenBase::OnCloseButtonClickAsObservable().Merge(Ui::ClickStreams::Of(_backgroundButton));
}

void WeaponUpgradeScreenResult::Construct(Ui::IPlayerInputBlocker* input, const IUpgradeResultWeapons* weapons) {
    _input = input;
    _weapons = weapons;
}

void WeaponUpgradeScreenResult::Run() {
    _titleText.SetLocalizedText();
    _damageText.SetLocalizedText();
    _objectsText.SetLocalizedText();
    // Checked after the localized texts are set, so those are filled even when there is no weapon
    // to show.
    if (!_weapons || !_meleeWeaponTypeId)
        return;
    const std::optional<UpgradeResultWeapon> weapon = _weapons->GetPlayerWeapon(*_meleeWeaponTypeId);
    if (!weapon)
        return;
    // A second run without a stop between keeps the one block it holds.
    if (_input && !_blockInput)
        _blockInput = _input->BlockInput();
    // Levels count from 1 but table entries from 0, so the shown level's entry is level - 1 and
    // the previous one is level - 2. At level 3 the old damage is entry 1 and the new damage entry
    // 2. At level 1 there is no previous entry, so the old damage is 0 and the new one is entry 0.
    const int level = weapon->Level;
    SetLevelText(level);
    SetIcon(weapon->WeaponId ? _weapons->GetWeaponLevelSprite(*weapon->WeaponId, level - 1) : std::string());
    const float oldDamage = level >= 2 ? _weapons->GetWeaponDamage(weapon->ConfigId, level - 2) : 0.0f;
    const float newDamage = _weapons->GetWeaponDamage(weapon->ConfigId, level - 1);
    SetDamageText(oldDamage, newDamage);
    SetItems(level);
}

void WeaponUpgradeScreenResult::Stop() {
    ClearItems();
    // Moving the handle out empties the member before Dispose runs, so a repeated Stop finds
    // nothing to release, IsInputBlocked is already false during the call, and the next Run can
    // take a new block.
    if (auto block = std::move(_blockInput))
        block->Dispose();
}

void WeaponUpgradeScreenResult::SetLevelText(int level) {
    // SetText overwrites the authored text that holds the format, so the format is kept in
    // _levelLabelFormat and later levels are written from that rather than from the label's
    // current text.
    if (_levelLabel)
        _levelLabel->SetText(Engine::TextFormat::Format(_levelLabelFormat.Capture(*_levelLabel), level));
}

void WeaponUpgradeScreenResult::SetIcon(const std::string& sprite) {
    if (_weaponIcon)
        _weaponIcon->SetSpriteName(sprite);
}

void WeaponUpgradeScreenResult::SetDamageText(float oldDamage, float newDamage) {
    if (_oldDamageText)
        _oldDamageText->SetText(Engine::NumberText::Format(oldDamage, ""));
    if (_newDamageText)
        _newDamageText->SetText(Engine::NumberText::Format(newDamage, ""));
}

void WeaponUpgradeScreenResult::SetItems(int level) {
    // Comes before the early return and before any Pop, so the previous items are back in the pool
    // and can serve this fill.
    ClearItems();
    if (!_weapons || !_weaponInfoBreakableItemPool)
        return;
    for (const std::string& sprite : _weapons->GetItemSpritesByWeaponLevel(level)) {
        Engine::GameObject* object = _weaponInfoBreakableItemPool->Pop(true);
        auto* view = object->GetComponent<Ui::UiWorldItemInfo>();
        // An object without the item component can't show an icon. It goes straight back to the
        // pool and is not recorded in _items, which holds just the views ClearItems has to return.
        if (!view) {
            _weaponInfoBreakableItemPool->Push(object);
            continue;
        }
        view->SetIcon(sprite);
        object->GetTransform()->SetParent(_weaponBreakableItemsRoot, false);
        _items.push_back(view);
    }
    // Done once after the loop, so the layout is computed with the whole set of items in place. A
    // root that is not a RectTransform has no layout to rebuild and is skipped.
    if (auto* root = dynamic_cast<Engine::RectTransform*>(_weaponBreakableItemsRoot))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}

// The views are borrowed from the pool, so they are pushed back and not destroyed. Emptying the
// list afterwards keeps a second call, such as Stop after Stop, from pushing the same object
// twice.
void WeaponUpgradeScreenResult::ClearItems() {
    for (Ui::UiWorldItemInfo* item : _items)
        if (_weaponInfoBreakableItemPool && item)
            _weaponInfoBreakableItemPool->Push(item->GetGameObject());
    _items.clear();
}

} // namespace Tarnvale::Gameplay::Upgrades
