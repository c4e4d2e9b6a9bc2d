#pragma once

#include <cstddef>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablePersistenceId;
}

namespace Tarnvale::Gameplay::Buildings {

class UnlockBuildingFlow;
class UnlockConsumablesAmountPanel;

/// The price rows of the unlock popup, one authored row panel per price row (extra panels
/// hide), and the complete-use button shown once every row is paid.
class UnlockConsumablesPopupPanel : public Engine::Component {
public:
    UnlockConsumablesPopupPanel() = default;
    /// A copy keeps the authored parts, not the row cache or the subscriptions.
    UnlockConsumablesPopupPanel(const UnlockConsumablesPopupPanel& other);

    /// Fills the rows from `flow` (brought amounts, the player's stock for the use buttons).
    void Show(UnlockBuildingFlow& flow);
    void Hide();
    /// The row index of each use-button click.
    Engine::Observable<int> OnUseButtonClickAsObservable() const { return _useButtonClickSubject.AsObservable(); }
    Engine::Observable<Engine::Unit> OnCompleteUseButtonClickAsObservable() const;
    /// The active row panels under the root, in hierarchy order, found on first use.
    const std::vector<UnlockConsumablesAmountPanel*>& GetConsumablePanels();
    /// The panel of the first shown price row paying `id`, or null (also before Show).
    UnlockConsumablesAmountPanel* GetConsumablePanelsRoot(const Consumables::ConsumablePersistenceId& id);
    Engine::Button* CompleteUseButton() const { return _completeUseButton; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UnlockConsumablesPopupPanel>& Fields();

private:
    /// Moves the shown rows and the complete button up over the hidden rows' room and shrinks the
    /// popup's frame by it; `shown` as many rows as authored puts everything back as authored.
    void FitRows(std::size_t shown);

    Engine::Transform* _consumablePanelsRoot = nullptr;
    Engine::GameObject* _completeUseButtonContainer = nullptr;
    Engine::Button* _completeUseButton = nullptr;
    std::vector<UnlockConsumablesAmountPanel*> _consumablePanels;
    bool _panelsFound = false;
    // As authored, read on the first fit: each row's height, the complete button's, the frame's.
    std::vector<float> _authoredRowY;
    float _authoredCompleteY = 0.0f;
    float _authoredFrameHeight = 0.0f;
    bool _authoredKept = false;
    Engine::Subject<int> _useButtonClickSubject;
    Engine::CompositeDisposable _disposable;
    UnlockBuildingFlow* _flow = nullptr;
};

} // namespace Tarnvale::Gameplay::Buildings
