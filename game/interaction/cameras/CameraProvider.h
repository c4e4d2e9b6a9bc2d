#pragma once

#include "engine/reflect/FieldListFwd.h"

namespace Engine {
class Camera;
class VirtualCamera;
} // namespace Engine

namespace Tarnvale::Gameplay::Interaction {

class CompoundBounds;

/// The cameras of a level scene, authored on its CameraInstaller and bound into the scene's
/// container. Everything here lives as long as the scene.
class CameraProvider {
public:
    /// The camera that draws the game (the brain's camera).
    Engine::Camera* GameCamera() const { return _gameCamera; }
    /// The player's virtual camera; the prototype of the camera requests.
    Engine::VirtualCamera* PlayerCamera() const { return _playerCamera; }
    /// The top-down camera that draws the minimap into its render texture.
    Engine::Camera* MinimapCamera() const { return _minimapCamera; }
    /// The ground the minimap may show.
    CompoundBounds* MinimapCameraBounds() const { return _minimapCameraBounds; }

    void Set(Engine::Camera* gameCamera, Engine::VirtualCamera* playerCamera, Engine::Camera* minimapCamera,
             CompoundBounds* minimapCameraBounds);

    static const Engine::FieldList<CameraProvider>& Fields();

private:
    Engine::Camera* _gameCamera = nullptr;
    Engine::VirtualCamera* _playerCamera = nullptr;
    Engine::Camera* _minimapCamera = nullptr;
    CompoundBounds* _minimapCameraBounds = nullptr;
};

} // namespace Tarnvale::Gameplay::Interaction
