/*
 * Runs one BillboardPresenter per authored root, created in OnInit and disposed in OnClear.
 */
#include "game/presentation/ui/Billboard.h"

#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<Billboard>& Billboard::Fields() {
    static const Engine::FieldList<Billboard> fields =
        Engine::FieldList<Billboard>("Billboard").Field("_roots", &Billboard::_roots);
    return fields;
}

void Billboard::OnInit() {
    _factory = GetFlow()->Resolve<BillboardPresenterFactory>();
    for (Engine::Transform* root : _roots) {
        auto presenter = _factory->Create(root, BillboardAxis::All);
        presenter->Run();
        _billboards.push_back(std::move(presenter));
    }
}

// OnDestroy calls this too, so it can run twice; the emptied list makes the second pass do
// nothing. Disposing first stops the per-frame updates before the presenters are released.
void Billboard::OnClear() {
    for (auto& billboard : _billboards)
        billboard->Dispose();
    _billboards.clear();
}

} // namespace Tarnvale::Gameplay::Ui
