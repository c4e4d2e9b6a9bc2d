/*
 * Pairs a popup that carries one icon image with the view that supplies such popups from a pool.
 * The view adds nothing to its template base but the choice of pool.
 */
#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/core/pools/level/PickupPopupsPool.h"
#include "game/presentation/ui/PopupBase.h"
#include "game/presentation/ui/PopupViewBase.h"

namespace Engine {
class Image;
}

namespace Tarnvale::Gameplay::Ui {

/// The popup over a pickup: the reward's icon.
class PickupPopup : public PopupBase {
public:
    PickupPopup() = default;
    PickupPopup(const PickupPopup& other) = default;

    Engine::Image* Image() const { return _image; }
    void SetImage(Engine::Image* image) { _image = image; }
    static const Engine::FieldList<PickupPopup>& Fields();

protected:
    // Deliberately empty: showing needs no step of its own here.
    void OnShowing() override {}

private:
    Engine::Image* _image = nullptr;
};

/// Shows pickup popups from the level's pickup-popups pool.
class PickupPopupView : public PopupViewBase<PickupPopup> {
public:
    PickupPopupView() = default;
    PickupPopupView(const PickupPopupView& other) = default;

protected:
    // Looked up by type on each call, so no pool reference is kept in the view.
    Pools::ISceneObjectPool& GetPool() override { return Pools().Get<Pools::PickupPopupsPool>(); }
};

} // namespace Tarnvale::Gameplay::Ui
