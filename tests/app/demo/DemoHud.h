#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace Engine {
class Text;
class Transform;
} // namespace Engine

namespace Tarnvale::App {

class DemoJoystick;

/// The demo scene's screen, built in code when the component starts: a dark panel with the camp's
/// name and a rich-text resource line, a finger-sized "BUILD" button that counts its presses,
/// an on-screen joystick that walks the player object, and a corner map showing a camera's
/// render texture. Stands in until the game's own screens arrive.
class DemoHud : public Engine::Component {
public:
    DemoHud() = default;
    DemoHud(const DemoHud& other);

    /// The joystick made at start (null before).
    DemoJoystick* Joystick() const { return _joystick; }
    int BuildCount() const { return _buildCount; }

    static const Engine::FieldList<DemoHud>& Fields();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::string _title = "Camp";
    std::string _resources;
    std::string _buttonLabel = "BUILD";
    Engine::Transform* _player = nullptr;
    /// The render texture shown in the corner map; empty: no map.
    std::string _minimap;
    DemoJoystick* _joystick = nullptr;
    Engine::Text* _status = nullptr;
    int _buildCount = 0;
    Engine::CompositeDisposable _subscriptions;
};

} // namespace Tarnvale::App
