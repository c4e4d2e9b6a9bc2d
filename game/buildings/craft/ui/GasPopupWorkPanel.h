#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine
namespace Tarnvale::Gameplay::Ui {
class TimeProgressPanel;
}

namespace Tarnvale::Gameplay::Buildings {

class CraftBuildingFlow;

/// The gas popup's panel while the player stands at the building: units ready out of the batch,
/// the time left of the unit in production, the collect button (enabled with a unit ready) and
/// the button to the "get" screen.
class GasPopupWorkPanel : public Engine::Component {
public:
    /// Colours of the ready count: none ready, some ready.
    static constexpr const char* kNoneReadyColor = "#EB6046";
    static constexpr const char* kReadyColor = "#64D772";

    GasPopupWorkPanel() = default;
    /// The authored fields only.
    GasPopupWorkPanel(const GasPopupWorkPanel& other);

    /// Follows `flow`'s countdown: the count ready, the unit in production, the collect button.
    void ShowWork(CraftBuildingFlow& flow);
    /// The label's format filled with {0} = amount, {1} = max (short forms) and {2} = the colour.
    void SetAmount(int amount, int max);
    /// Enabled when the flow has a zone with the player in it and `amount` is above 0.
    void CollectButton(CraftBuildingFlow& flow, int amount);
    /// Hides the time, the complete panel and both collect looks; ends the subscription.
    void Clear();
    Engine::Observable<Engine::Unit> OnCollectButtonClickAsObservable() const;
    Engine::Observable<Engine::Unit> OnGetConsumablesButtonClickAsObservable() const;

    Engine::Button* GetConsumablesButton() const { return _getConsumablesButton; }
    Engine::Button* CollectButtonEnabled() const { return _collectButtonEnabled; }
    Engine::GameObject* CollectButtonDisabled() const { return _collectButtonDisabled; }
    Engine::GameObject* TimeContainer() const { return _timeContainer; }
    Engine::GameObject* CompletePanel() const { return _completePanel; }
    Engine::Text* AmountLabel() const { return _amountLabel; }
    Ui::TimeProgressPanel* ProgressPanel() const { return _progressPanel; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<GasPopupWorkPanel>& Fields();

private:
    Engine::GameObject* _timeContainer = nullptr;
    Ui::TimeProgressPanel* _progressPanel = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _amountLabel = nullptr;
    Engine::GameObject* _completePanel = nullptr;
    Engine::Button* _collectButtonEnabled = nullptr;
    Engine::GameObject* _collectButtonDisabled = nullptr;
    Engine::Button* _getConsumablesButton = nullptr;

    std::string _amountLabelFormat;
    int _shownAmount = -1;
    int _shownMax = -1;
    std::shared_ptr<Engine::CompositeDisposable> _showWorkDisposable;
};

} // namespace Tarnvale::Gameplay::Buildings
