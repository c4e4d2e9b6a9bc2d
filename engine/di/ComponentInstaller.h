#pragma once

#include "engine/di/IInstaller.h"
#include "engine/scene/Component.h"

namespace Engine {

/// An installer that sits on a scene object, so it can hold authored fields (a data asset, a
/// template, a scene object to bind as an instance). The context on the same object runs it.
class ComponentInstaller : public Component, public IInstaller {
protected:
    ComponentInstaller() = default;
    ComponentInstaller(const ComponentInstaller&) = default;
};

} // namespace Engine
