/*
 * Puts sprites on the image components of a world item row. The base class drives one icon, and
 * the derived class adds a list of images, registering the base's fields ahead of its own. An
 * unset image pointer is skipped.
 */
#include "game/presentation/items/UiWorldItemInfo.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<UiWorldItemInfo>& UiWorldItemInfo::Fields() {
    static const Engine::FieldList<UiWorldItemInfo> fields =
        Engine::FieldList<UiWorldItemInfo>("UiWorldItemInfo").Field("_icon", &UiWorldItemInfo::_icon);
    return fields;
}

const Engine::FieldList<UiWorldItemConsumablesInfo>& UiWorldItemConsumablesInfo::Fields() {
    static const Engine::FieldList<UiWorldItemConsumablesInfo> fields =
        Engine::FieldList<UiWorldItemConsumablesInfo>("UiWorldItemConsumablesInfo")
            .Base(UiWorldItemInfo::Fields())
            .Field("_icons", &UiWorldItemConsumablesInfo::_icons);
    return fields;
}

void UiWorldItemInfo::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

void UiWorldItemConsumablesInfo::AddConsumableIcons(const std::vector<std::string>& sprites) {
    for (std::size_t i = 0; i < _icons.size(); ++i) {
        Engine::Image* image = _icons[i];
        if (!image)
            continue;
        const bool has = i < sprites.size();
        if (has)
            image->SetSpriteName(sprites[i]);
        // Set in both directions, so a row can be filled again: with three images, two sprites
        // show images 0 and 1 and hide 2, and a later call with three sprites shows it again.
        image->GetGameObject()->SetActive(has);
    }
}

} // namespace Tarnvale::Gameplay::Ui
