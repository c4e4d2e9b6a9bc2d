#pragma once

#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Image;
}

namespace Tarnvale::Gameplay::Ui {

/// One image over a one-time resource; the resource sets its sprite through Image().
class ResourcePopupScreen : public PopupScreenBase {
public:
    ResourcePopupScreen() = default;
    ResourcePopupScreen(const ResourcePopupScreen& other) = default;

    std::string_view Name() const override { return ScreenName::ResourcePopup; }

    Engine::Image* Image() const { return _image; }
    void SetImage(Engine::Image* image) { _image = image; }

    static const Engine::FieldList<ResourcePopupScreen>& Fields();

private:
    Engine::Image* _image = nullptr;
};

/// Runs a ResourcePopupScreen; the world object fills it through Screen().
class ResourcePopupScreenPresenter : public ScreenPresenterBase<ResourcePopupScreen> {
public:
    explicit ResourcePopupScreenPresenter(ScreenFactory& factory) : ScreenPresenterBase(factory) {}
};

} // namespace Tarnvale::Gameplay::Ui
