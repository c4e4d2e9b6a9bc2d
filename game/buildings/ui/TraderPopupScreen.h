#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
} // namespace Engine
namespace Tarnvale::Gameplay::Ui {
class TimeProgressPanel;
}

namespace Tarnvale::Gameplay::Buildings {

/// The "trader_popup" world popup over a trade building: the time left of its first running trade
/// with a fill, or the done look while a result waits.
class TraderPopupScreen : public Gameplay::Ui::PopupScreenBase {
public:
    TraderPopupScreen() = default;
    TraderPopupScreen(const TraderPopupScreen& other) = default;

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::TraderPopup; }

    /// Localizes the title and lays the popup out.
    void Init();
    /// The in-progress look with the time left; the text and fill are rewritten only when the
    /// whole seconds shown change, so a frame's call costs nothing otherwise.
    void SetInProgress(float timeLeft, float duration);
    /// The done look.
    void SetDone();
    bool IsDoneShown() const { return _doneShown; }
    /// The whole seconds last written, or -1.
    long long ShownSeconds() const { return _shownSeconds; }

    static const Engine::FieldList<TraderPopupScreen>& Fields();

private:
    void ShowLook(bool done);

    Engine::RectTransform* _root = nullptr;
    std::vector<Engine::GameObject*> _inProgressState;
    std::vector<Engine::GameObject*> _doneState;
    Engine::Image* _image = nullptr;
    std::string _inProgressIcon;
    std::string _doneIcon;
    Gameplay::Ui::TimeProgressPanel* _timeProgressPanel = nullptr;
    Localization::DynamicLocalizedField _titleField;

    bool _lookSet = false;
    bool _doneShown = false;
    long long _shownSeconds = -1;
    float _shownDuration = -1.0f;
};

/// Runs a TraderPopupScreen; the building's view fills it.
class TraderPopupScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<TraderPopupScreen> {
public:
    explicit TraderPopupScreenPresenter(Gameplay::Ui::ScreenFactory& factory) : ScreenPresenterBase(factory) {}

protected:
    void OnRun(Engine::CancellationToken ct) override;
};

} // namespace Tarnvale::Gameplay::Buildings
