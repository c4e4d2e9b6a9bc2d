#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/ui/BillboardPresenter.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Ui {

/// Turns the authored roots of a world object with the camera (all axes) from its init to its
/// clear; the factory is resolved through the world object.
class Billboard : public World::WorldObjectComponentBase {
public:
    Billboard() = default;
    Billboard(const Billboard& other) : WorldObjectComponentBase(other), _roots(other._roots) {}

    void SetRoots(std::vector<Engine::Transform*> roots) { _roots = std::move(roots); }
    static const Engine::FieldList<Billboard>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;
    void OnDestroy() override { OnClear(); }

private:
    std::vector<Engine::Transform*> _roots;
    std::shared_ptr<BillboardPresenterFactory> _factory;
    std::vector<std::shared_ptr<BillboardPresenter>> _billboards;
};

} // namespace Tarnvale::Gameplay::Ui
