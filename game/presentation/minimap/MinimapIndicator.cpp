/*
 * Places a pooled map marker over a target and keeps it facing the map camera through a billboard
 * helper. Init stores its inputs and calls Show, which builds a new helper. Hide and the
 * destructor dispose that helper, and Clear also resets the inputs so the object can be pooled
 * again.
 */
#include "game/presentation/minimap/MinimapIndicator.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/presentation/ui/BillboardPresenter.h"

namespace Tarnvale::Gameplay::Minimap {

const Engine::FieldList<MinimapIndicator>& MinimapIndicator::Fields() {
    static const Engine::FieldList<MinimapIndicator> fields = Engine::FieldList<MinimapIndicator>("MinimapIndicator")
                                                                  .Field("_offset", &MinimapIndicator::_offset)
                                                                  .Field("_icon", &MinimapIndicator::_icon);
    return fields;
}

MinimapIndicator::~MinimapIndicator() {
    if (_billboard)
        _billboard->Dispose();
}

void MinimapIndicator::Init(const Core::ScriptableId& id, Engine::Transform* target, Engine::Camera* minimapCamera) {
    _id = id;
    // Kept as a handle, so a target destroyed later reads as null and Show then leaves the marker
    // where it is.
    _target = target ? target->GetHandleAs<Engine::Transform>() : Engine::Handle<Engine::Transform>();
    _minimapCamera = minimapCamera;
    Show();
}

void MinimapIndicator::Show() {
    if (_billboard)
        _billboard->Dispose();
    _billboard = std::make_shared<Ui::BillboardPresenter>(GetTransform(), _minimapCamera, Ui::BillboardAxis::All);
    if (_minimapCamera)
        _billboard->Run();
    // The default offset puts the marker for a target at (10, 0, 5) at (10, 8, 5).
    if (Engine::Transform* target = _target.Get())
        GetTransform()->SetPosition(target->Position() + _offset);
    GetGameObject()->SetActive(true);
}

void MinimapIndicator::Hide() {
    GetGameObject()->SetActive(false);
    if (auto billboard = std::move(_billboard))
        billboard->Dispose();
}

void MinimapIndicator::Clear() {
    Hide();
    _id = Core::ScriptableId();
    _target = {};
    _minimapCamera = nullptr;
}

void MinimapIndicator::SetIcon(const std::string& sprite) {
    if (_icon)
        _icon->SetSpriteName(sprite);
}

void MinimapIndicator::SetAxis(Ui::BillboardAxis axis) {
    // Applies to the current billboard only: Show builds each new one with all axes, so a narrower
    // axis must be set after Show.
    if (_billboard) {
        _billboard->SetAxis(axis);
        _billboard->RefreshRotation();
    }
}

} // namespace Tarnvale::Gameplay::Minimap
