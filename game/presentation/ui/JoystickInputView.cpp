/*
 * Draws a floating joystick from a root, a ring image and a knob image. Init has to run before the
 * first PresentInput, since it records the colours that each showing restores and the travel that
 * scales the input. Fade and PresentInput share the component's address as tween id, which is how
 * a new showing finds the fade to stop.
 */
#include "game/presentation/ui/JoystickInputView.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tarnvale::Gameplay::Ui {

namespace {

// The radius of the largest circle that fits the rect, so a 200 by 160 image gives 80. A missing
// image or rect counts as 0.
float HalfShortSide(const Engine::Image* image) {
    if (!image || !image->GetRectTransform())
        return 0.0f;
    const Engine::Rect rect = image->GetRectTransform()->GetRect();
    return std::min(rect.width, rect.height) * 0.5f;
}

// The setter reads the colour again on each step, so only alpha changes. The lambdas keep the raw
// pointer: the image must outlive the tween.
Engine::Tween FadeImage(Engine::Image* image, float duration) {
    return Engine::Tweens::Fade(
        image, [image] { return image->GetColor().a; },
        [image](float alpha) {
            Engine::Color color = image->GetColor();
            color.a = alpha;
            image->SetColor(color);
        },
        0.0f, duration);
}

} // namespace

const Engine::FieldList<JoystickInputView>& JoystickInputView::Fields() {
    using S = JoystickInputView;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("JoystickInputView")
                                                   .Field("_root", &S::_root)
                                                   .Field("_backgroundImage", &S::_backgroundImage)
                                                   .Field("_stickImage", &S::_stickImage)
                                                   .Field("_fadeDuration", &S::_fadeDuration);
    return fields;
}

void JoystickInputView::Set(Engine::RectTransform* root, Engine::Image* background, Engine::Image* stick,
                            float fadeDuration) {
    _root = root;
    _backgroundImage = background;
    _stickImage = stick;
    _fadeDuration = fadeDuration;
}

void JoystickInputView::Init() {
    if (_backgroundImage)
        _backgroundImageInitialColor = _backgroundImage->GetColor();
    if (_stickImage)
        _stickImageInitialColor = _stickImage->GetColor();
    // The knob travels until its edge meets the ring's.
    _multiplier = HalfShortSide(_backgroundImage) - HalfShortSide(_stickImage);
    SetActive(false);
    _canvasGroup = GetGameObject()->GetComponent<Engine::CanvasGroup>();
}

void JoystickInputView::SetActive(bool active) {
    if (_root)
        _root->GetGameObject()->SetActive(active);
}

void JoystickInputView::PresentInput(glm::vec2 rootAnchoredPosition, glm::vec2 inputValue) {
    // Has to come before the colours are restored: a live fade would lower alpha again and its
    // callback would hide the root.
    Engine::Tweens::Kill(this);
    SetActive(true);
    if (_backgroundImage)
        _backgroundImage->SetColor(_backgroundImageInitialColor);
    if (_stickImage)
        _stickImage->SetColor(_stickImageInitialColor);
    if (_root)
        _root->SetAnchoredPosition(rootAnchoredPosition);
    // The input is not clamped here. With a travel of 60, (0.6, 0.8) puts the knob at (36, 48),
    // and a length above 1 takes it past the ring's edge.
    if (_stickImage && glm::dot(inputValue, inputValue) > 0.0f)
        if (Engine::RectTransform* knob = _stickImage->GetRectTransform())
            knob->SetAnchoredPosition(_multiplier * inputValue);
}

void JoystickInputView::Fade() {
    if (Engine::Tweens::IsTweening(this))
        return;
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    if (_backgroundImage)
        sequence.Join(FadeImage(_backgroundImage, _fadeDuration));
    if (_stickImage)
        sequence.Join(FadeImage(_stickImage, _fadeDuration));
    // Appended, not joined, so the root is hidden only after both fades have ended.
    sequence.AppendCallback([this] { SetActive(false); });
    sequence.SetId(this).SetUpdate(true).SetLink(GetGameObject());
}

} // namespace Tarnvale::Gameplay::Ui
