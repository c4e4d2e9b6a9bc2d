#pragma once

namespace Engine {
class DiContainer;
}

namespace Tarnvale::Startup {

/// Binds the level's expedition screens (selection, list, requirement) and hands them to the HUD
/// presenter when the container starts, before the HUD runs.
void BindExpeditionScreens(Engine::DiContainer& container);

} // namespace Tarnvale::Startup
