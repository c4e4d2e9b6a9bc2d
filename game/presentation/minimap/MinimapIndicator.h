#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/core/ids/ScriptableId.h"
#include "game/presentation/ui/BillboardAxis.h"

namespace Engine {
class Camera;
class Image;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Ui {
class BillboardPresenter;
}

namespace Tarnvale::Gameplay::Minimap {

/// A marker the map camera sees: a pooled object placed once over its target, turned to the map
/// camera while shown. It does not follow a target that moves.
class MinimapIndicator : public Engine::Component {
public:
    MinimapIndicator() = default;
    MinimapIndicator(const MinimapIndicator& other) : Engine::Component(other), _offset(other._offset), _icon(other._icon) {}
    ~MinimapIndicator() override;

    /// Stores the three, then shows.
    void Init(const Core::ScriptableId& id, Engine::Transform* target, Engine::Camera* minimapCamera);
    /// Faces the map camera on all axes, stands at the target plus the offset, activates.
    void Show();
    /// Deactivates and stops facing the camera.
    void Hide();
    /// Hide, then forgets id, target and camera.
    void Clear();
    /// The icon image's sprite; nothing without an icon image.
    void SetIcon(const std::string& sprite);
    void SetAxis(Ui::BillboardAxis axis);

    const Core::ScriptableId& Id() const { return _id; }
    Engine::Transform* Target() const { return _target.Get(); }

    static const Engine::FieldList<MinimapIndicator>& Fields();

private:
    glm::vec3 _offset{0.0f, 8.0f, 0.0f};
    Engine::Image* _icon = nullptr;
    Core::ScriptableId _id;
    Engine::Handle<Engine::Transform> _target;
    Engine::Camera* _minimapCamera = nullptr;
    std::shared_ptr<Ui::BillboardPresenter> _billboard;
};

} // namespace Tarnvale::Gameplay::Minimap
