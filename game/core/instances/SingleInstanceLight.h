#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/render/Light.h"
#include "game/core/instances/SingleInstanceBehaviour.h"

namespace Tarnvale::Utils {

/// Keeps one the scene's main light enabled across scenes loaded on top of each other (the last started);
/// authored as {"type": "SingleInstanceLight", "_component": "<object path of the Light>"}.
class SingleInstanceLight final : public SingleInstanceBehaviour<Engine::Light> {
public:
    static const Engine::FieldList<SingleInstanceLight>& Fields();
};

} // namespace Tarnvale::Utils
