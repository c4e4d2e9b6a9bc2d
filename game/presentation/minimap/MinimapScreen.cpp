/*
 * Runs the open map on the camera, the world registry and the marker service that Run is handed
 * and keeps. Run finds the player, switches the map camera on, puts the markers up and then
 * subscribes to the slider and to drags. Slider changes set the camera's size through CalcZoom,
 * and drags move it through UpdateCameraPosition, which holds it within the bounds. Stop undoes
 * this but keeps the stored pointers. The marker and camera helpers read those pointers, so before
 * the first Run they do nothing.
 */
#include "game/presentation/minimap/MinimapScreen.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Camera.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/presentation/minimap/IMinimapCameraSource.h"
#include "game/presentation/minimap/MinimapIndicator.h"
#include "game/presentation/minimap/MinimapIndicatorTarget.h"
#include "game/presentation/minimap/MinimapIndicatorsService.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Minimap {

namespace {

// Subscribing drops the observer and returns an empty disposable, so the stream neither emits nor
// completes. Callers can subscribe to it without testing for a missing widget.
template <typename T>
Engine::Observable<T> Never() {
    return Engine::Observable<T>::Create([](const std::shared_ptr<Engine::IObserver<T>>&) { return Engine::Disposable::Empty(); });
}

} // namespace

const Engine::FieldList<MinimapSlider>& MinimapSlider::Fields() {
    static const Engine::FieldList<MinimapSlider> fields =
        Engine::FieldList<MinimapSlider>("MinimapSlider").Field("_zoomSlider", &MinimapSlider::_zoomSlider);
    return fields;
}

Engine::Observable<float> MinimapSlider::OnZoomSliderChangeAsObserver() const {
    return _zoomSlider ? _zoomSlider->OnValueChangedAsObservable() : Never<float>();
}

const Engine::FieldList<MinimapScreen>& MinimapScreen::Fields() {
    using S = MinimapScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("MinimapScreen")
                                                   .Base(Ui::ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_zoomSlider", &S::_zoomSlider)
                                                   .Field("_zoomIn", &S::_zoomIn)
                                                   .Field("_zoomOut", &S::_zoomOut)
                                                   .Field("_minimapImage", &S::_minimapImage)
                                                   .Field("_dragMultiplier", &S::_dragMultiplier)
                                                   .Field("_handAnimator", &S::_handAnimator)
                                                   .Field("TitleText", &S::_titleText)
                                                   .Field("TutorialText", &S::_tutorialText);
    return fields;
}

// Either button emits on the one merged stream, so whoever watches for closing needs no knowledge
// of the background.
Engine::Observable<Engine::Unit> MinimapScreen::OnCloseButtonClickAsObservable() {
    return Ui::ScreenBase::OnCloseButtonClickAsObservable().Merge(Ui::ClickStreams::Of(_backgroundButton));
}

Engine::Observable<Engine::PointerEventData> MinimapScreen::OnDragAsObservable() const {
    // The trigger is looked up on the image's own object at each call. Without the image or the
    // trigger the stream stays silent.
    auto* trigger = _minimapImage ? _minimapImage->GetGameObject()->GetComponent<Engine::PointerEventTrigger>() : nullptr;
    return trigger ? trigger->OnDragAsObservable() : Never<Engine::PointerEventData>();
}

bool MinimapScreen::Run(IMinimapCameraSource& cameras, World::WorldObjectsService& world,
                        MinimapIndicatorsService& indicators) {
    _cameras = &cameras;
    _world = &world;
    _indicators = &indicators;
    // The transform comes from WorldObjectFlow, not from IPlayerFlow, hence the cast. A missing
    // player and a player of another type both end as null.
    auto* flow = dynamic_cast<World::WorldObjectFlow*>(world.FindFirstOrDefault<World::IPlayerFlow>());
    _player = flow ? flow->GetTransform() : nullptr;
    _titleText.SetLocalizedText();
    Engine::Camera* camera = cameras.MinimapCamera();
    // Leaving here comes before the camera is switched on, markers are added or anything is
    // subscribed.
    if (!_player || !camera) {
        if (_backgroundButton)
            _backgroundButton->InvokeClick();
        return false;
    }
    Engine::Slider* slider = _zoomSlider ? _zoomSlider->Slider() : nullptr;
    // The range goes first so that 0.5 lies inside it. With the default zooms of 13 and 20 the map
    // opens at size 16.5.
    if (slider) {
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(1.0f);
        slider->SetValueWithoutNotify(0.5f);
    }
    // Ends the subscriptions of an earlier run, so that a second Run does not leave two sets of
    // handlers moving the camera.
    if (_runDisposable)
        _runDisposable->Dispose();
    _runDisposable = std::make_shared<Engine::CompositeDisposable>();
    camera->GetGameObject()->SetActive(true);
    const glm::vec3 at = _player->Position();
    UpdateCameraPosition(at.x, at.z);
    camera->SetOrthographicSize(CalcZoom());
    ShowIndicators();
    // The emitted value is ignored because CalcZoom reads the slider itself.
    if (_zoomSlider)
        _runDisposable->Add(_zoomSlider->OnZoomSliderChangeAsObserver().Subscribe([this, camera](float) {
            camera->SetOrthographicSize(CalcZoom());
        }));
    // Vertical drags move the camera along x and horizontal ones along -z. With multiplier 0.25
    // and the slider at 0.5, a delta of (0, 6) adds 0.25 * 6 / 1.5 = 1 to x. At slider 1, the
    // closest zoom, a step is half of that at 0. Each step starts from the camera's held position,
    // so dragging past the edge builds up no offset.
    _runDisposable->Add(OnDragAsObservable().Subscribe([this, camera, slider](const Engine::PointerEventData& drag) {
        const float v = slider ? slider->Value() : 0.5f;
        const glm::vec3 position = camera->GetTransform()->Position();
        UpdateCameraPosition(position.x + _dragMultiplier * drag.delta.y / (v + 1.0f),
                             position.z - _dragMultiplier * drag.delta.x / (v + 1.0f));
    }));
    return true;
}

void MinimapScreen::Stop() {
    HideIndicators();
    if (_cameras)
        if (Engine::Camera* camera = _cameras->MinimapCamera())
            camera->GetGameObject()->SetActive(false);
    // The move empties the member before disposal, so a repeated Stop finds nothing left to end.
    if (auto bag = std::move(_runDisposable))
        bag->Dispose();
}

void MinimapScreen::ShowIndicators() {
    if (!_world || !_indicators)
        return;
    for (World::WorldObjectFlow* flow : _world->GetObjects()) {
        // Objects without a target component, or whose target has no id asset, get no marker.
        MinimapIndicatorTarget* target = nullptr;
        if (!flow || !flow->TryGet(target) || !target->MinimapIndicatorId())
            continue;
        // The result needs no null test, as Add reports an unbound id or a template without a
        // marker by throwing.
        MinimapIndicator* indicator = _indicators->Add(target->MinimapIndicatorId()->Id(), target->GetTransform());
        target->UpdateIndicator(*indicator);
    }
}

void MinimapScreen::HideIndicators() {
    if (_indicators)
        _indicators->RemoveAll();
}

// Linear in the slider: with zooms 13 and 20, a value of 0.25 gives 13 + 0.75 * 7 = 18.25. The
// distance from the maximum is not divided by the range, so `_zoomOut` is met at the minimum only
// because Run sets the range to 0..1.
float MinimapScreen::CalcZoom() const {
    Engine::Slider* slider = _zoomSlider ? _zoomSlider->Slider() : nullptr;
    const float max = slider ? slider->MaxValue() : 1.0f;
    const float value = slider ? slider->Value() : 0.5f;
    return _zoomIn + (max - value) * (_zoomOut - _zoomIn);
}

void MinimapScreen::UpdateCameraPosition(float x, float z) {
    Engine::Camera* camera = _cameras ? _cameras->MinimapCamera() : nullptr;
    if (!camera)
        return;
    if (!_cameras->CheckBounds(x, z)) {
        const glm::vec2 closest = _cameras->ClosestPointOnBounds(x, z);
        // The returned point is two-dimensional: its y holds the world z.
        x = closest.x;
        z = closest.y;
    }
    Engine::Transform* transform = camera->GetTransform();
    transform->SetPosition({x, transform->Position().y, z});
}

void MinimapScreen::PlayHandAnimation(bool play) {
    if (_handAnimator)
        _handAnimator->SetTrigger(play ? "Drag" : "Idle");
}

void MinimapScreen::TutorialSetText(const std::optional<std::string>& text) {
    // Only emptiness counts; the string itself is not written to the label.
    const bool show = !text || !text->empty();
    if (_tutorialText.Text)
        _tutorialText.Text->GetGameObject()->SetActive(show);
    if (show)
        _tutorialText.SetLocalizedText();
}

} // namespace Tarnvale::Gameplay::Minimap
