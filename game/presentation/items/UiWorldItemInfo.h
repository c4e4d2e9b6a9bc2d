#pragma once

#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
}

namespace Tarnvale::Gameplay::Ui {

/// A breakable world object in a screen's list: its icon.
class UiWorldItemInfo : public Engine::Component {
public:
    UiWorldItemInfo() = default;
    UiWorldItemInfo(const UiWorldItemInfo& other) = default;

    void SetIcon(const std::string& sprite);

    void SetIconImage(Engine::Image* icon) { _icon = icon; }
    static const Engine::FieldList<UiWorldItemInfo>& Fields();

private:
    Engine::Image* _icon = nullptr;
};

/// A world item with the icons of what it gives, in display order.
class UiWorldItemConsumablesInfo : public UiWorldItemInfo {
public:
    UiWorldItemConsumablesInfo() = default;
    UiWorldItemConsumablesInfo(const UiWorldItemConsumablesInfo& other) = default;

    /// Image i shows sprite i and is shown when there is one; otherwise it is hidden. Sprites
    /// beyond the images are not shown.
    void AddConsumableIcons(const std::vector<std::string>& sprites);

    void SetIcons(std::vector<Engine::Image*> icons) { _icons = std::move(icons); }
    static const Engine::FieldList<UiWorldItemConsumablesInfo>& Fields();

private:
    std::vector<Engine::Image*> _icons;
};

} // namespace Tarnvale::Gameplay::Ui
