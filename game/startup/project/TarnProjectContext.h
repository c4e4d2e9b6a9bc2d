#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/ProjectContext.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Startup {

/// The run-wide context as authored in the run-wide template: the registry names of its plain
/// installers ("_installers"); its installer components sit on the same object.
class TarnProjectContext : public Engine::ProjectContext {
public:
    TarnProjectContext() = default;
    TarnProjectContext(const TarnProjectContext&) = default;

    void Install(Engine::IResolver* parent) override;

    /// Keeps `anchor` (the engine services the run-wide container is made on) alive as long as
    /// this context, so the run-wide scope may outlive the object that started it.
    void AddLifetimeAnchor(std::shared_ptr<void> anchor) { _anchors.push_back(std::move(anchor)); }

    static const Engine::FieldList<TarnProjectContext>& Fields();

private:
    std::vector<std::string> _installers;
    std::vector<std::shared_ptr<void>> _anchors;
};

} // namespace Tarnvale::Startup
