#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"

namespace Engine {
class Animator;
class Button;
class Image;
class Slider;
class Transform;
} // namespace Engine
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Minimap {

class IMinimapCameraSource;
class MinimapIndicatorsService;

/// The map's zoom slider and the stream of its values.
class MinimapSlider : public Engine::Component {
public:
    MinimapSlider() = default;
    MinimapSlider(const MinimapSlider& other) = default;

    Engine::Slider* Slider() const { return _zoomSlider; }
    /// Never emits without a slider.
    Engine::Observable<float> OnZoomSliderChangeAsObserver() const;
    void SetSlider(Engine::Slider* slider) { _zoomSlider = slider; }

    static const Engine::FieldList<MinimapSlider>& Fields();

private:
    Engine::Slider* _zoomSlider = nullptr;
};

/// The full-screen "minimap" of a base level: the map camera's picture, panned by dragging and
/// zoomed by the slider, with a marker over each target present when it opened. The background
/// closes it as the close button does. Game time runs on under it.
class MinimapScreen : public Ui::ScreenBase {
public:
    MinimapScreen() = default;
    MinimapScreen(const MinimapScreen& other) = default;

    std::string_view Name() const override { return Ui::ScreenName::Minimap; }
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;

    /// Opens the map over the first player: slider at 0.5, camera over the player's x and z,
    /// markers shown, zoom and drags followed. Without a player, raises the background's click
    /// (closing the screen) and returns false.
    bool Run(IMinimapCameraSource& cameras, World::WorldObjectsService& world, MinimapIndicatorsService& indicators);
    /// Takes the markers down, switches the map camera off and ends the run's subscriptions.
    void Stop();
    /// A marker over every world object with a minimap target, in registry order.
    void ShowIndicators();
    void HideIndicators();
    /// The camera's size for the slider's value: `_zoomIn` at the maximum, `_zoomOut` at the minimum.
    float CalcZoom() const;
    /// Moves the map camera over (x, z), held within its bounds; its height is kept.
    void UpdateCameraPosition(float x, float z);

    // For the guided map step.
    Engine::Observable<Engine::PointerEventData> OnDragAsObservable() const;
    MinimapSlider* MinimapZoomSlider() const { return _zoomSlider; }
    /// "Drag" while `play`, else "Idle", on the hand's animator.
    void PlayHandAnimation(bool play);
    /// Shows the tutorial label (its own text) unless `text` is the empty text; an absent text shows it.
    void TutorialSetText(const std::optional<std::string>& text);

    Engine::Button* BackgroundButton() const { return _backgroundButton; }
    Engine::Image* MinimapImage() const { return _minimapImage; }
    const Localization::DynamicLocalizedField& TutorialText() const { return _tutorialText; }

    static const Engine::FieldList<MinimapScreen>& Fields();

private:
    Engine::Button* _backgroundButton = nullptr;
    MinimapSlider* _zoomSlider = nullptr;
    float _zoomIn = 13.0f;
    float _zoomOut = 20.0f;
    Engine::Image* _minimapImage = nullptr;
    float _dragMultiplier = 0.25f;
    Engine::Animator* _handAnimator = nullptr;
    Localization::DynamicLocalizedField _titleText;
    Localization::DynamicLocalizedField _tutorialText;

    IMinimapCameraSource* _cameras = nullptr;
    World::WorldObjectsService* _world = nullptr;
    MinimapIndicatorsService* _indicators = nullptr;
    Engine::Transform* _player = nullptr;
    std::shared_ptr<Engine::CompositeDisposable> _runDisposable;
};

} // namespace Tarnvale::Gameplay::Minimap
