#pragma once

#include "engine/scene/Transform.h"

namespace Tarnvale::Utils::TransformExtension {

/// Each operation changes `t` and returns it, so calls chain.
Engine::Transform& LocalResetPosition(Engine::Transform& t);
Engine::Transform& LocalResetRotation(Engine::Transform& t);
Engine::Transform& LocalResetScale(Engine::Transform& t);
/// Local position zero, rotation identity, scale one, in that order.
Engine::Transform& LocalResetAll(Engine::Transform& t);
/// Re-parents under `parent` (null: a scene root), keeping the world placement when
/// `worldPositionStays` is set and the local values otherwise.
Engine::Transform& SetParentChained(Engine::Transform& t, Engine::Transform* parent, bool worldPositionStays);

} // namespace Tarnvale::Utils::TransformExtension
