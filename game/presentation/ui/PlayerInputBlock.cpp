/*
 * Turns pointer events on UI controls into input block handles. Enabling subscribes to the
 * controls that the derived class collects, a press pushes a handle, and a release or a control's
 * disable pops one. Disabling the component or destroying it gives back whatever is left. The
 * three derived classes differ only in the list they hand over.
 */
#include "game/presentation/ui/PlayerInputBlock.h"

#include "engine/core/Resolver.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace Tarnvale::Gameplay::Ui {

// Covers handles and subscriptions still held at destruction; after OnDisable both are already
// gone and this does nothing.
PlayerInputBlockBase::~PlayerInputBlockBase() {
    for (auto& block : _blocks)
        block->Dispose();
    if (_disposable)
        _disposable->Dispose();
}

void PlayerInputBlockBase::Inject(Engine::IResolver& resolver) {
    // A service already set through Construct is kept.
    if (!_input)
        _input = resolver.TryResolve<IPlayerInputBlocker>();
}

void PlayerInputBlockBase::OnEnable() {
    // Made anew on each enable, because OnDisable disposes the previous one and drops it.
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    std::vector<Engine::Component*> controls;
    CollectControls(controls);
    for (Engine::Component* control : controls) {
        // Authored lists may hold empty slots.
        if (!control)
            continue;
        Engine::GameObject* object = control->GetGameObject();
        // An existing trigger is reused, so enabling again does not stack up a second one.
        auto* events = object->GetComponent<Engine::PointerEventTrigger>();
        if (!events)
            events = object->AddComponent<Engine::PointerEventTrigger>();
        _disposable->Add(events->OnPointerDownAsObservable().Subscribe([this](const Engine::PointerEventData&) {
            if (_input)
                _blocks.push_back(_input->BlockInput());
        }));
        // Handles are not tied to a control or finger: with two held, either release takes the
        // count from 2 to 1.
        _disposable->Add(events->OnPointerUpAsObservable().Subscribe([this](const Engine::PointerEventData&) { ReleaseNewest(); }));
        _disposable->Add(events->OnDisableAsObservable().Subscribe([this](const Engine::Unit&) { ReleaseNewest(); }));
    }
}

void PlayerInputBlockBase::ReleaseNewest() {
    // Reached when the press came before the input service was set, or when an earlier event
    // already gave the handle back.
    if (_blocks.empty())
        return;
    // Taken off the list before disposal, so the list is already consistent if disposing leads
    // back here.
    Engine::DisposablePtr newest = std::move(_blocks.back());
    _blocks.pop_back();
    newest->Dispose();
}

void PlayerInputBlockBase::OnDisable() {
    for (auto& block : _blocks)
        block->Dispose();
    _blocks.clear();
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
}

const Engine::FieldList<ButtonsPlayerInputBlock>& ButtonsPlayerInputBlock::Fields() {
    static const Engine::FieldList<ButtonsPlayerInputBlock> fields =
        Engine::FieldList<ButtonsPlayerInputBlock>("ButtonsPlayerInputBlock").Field("_buttons", &ButtonsPlayerInputBlock::_buttons);
    return fields;
}

void ButtonsPlayerInputBlock::CollectControls(std::vector<Engine::Component*>& controls) const {
    // Replaces the vector's content. Converting to the component base needs the full control type,
    // hence the control headers included above.
    controls.assign(_buttons.begin(), _buttons.end());
}

const Engine::FieldList<ScrollRectPlayerInputBlock>& ScrollRectPlayerInputBlock::Fields() {
    static const Engine::FieldList<ScrollRectPlayerInputBlock> fields =
        Engine::FieldList<ScrollRectPlayerInputBlock>("ScrollRectPlayerInputBlock")
            .Field("_scrollRects", &ScrollRectPlayerInputBlock::_scrollRects);
    return fields;
}

void ScrollRectPlayerInputBlock::CollectControls(std::vector<Engine::Component*>& controls) const {
    controls.assign(_scrollRects.begin(), _scrollRects.end());
}

const Engine::FieldList<SlidersPlayerInputBlock>& SlidersPlayerInputBlock::Fields() {
    static const Engine::FieldList<SlidersPlayerInputBlock> fields =
        Engine::FieldList<SlidersPlayerInputBlock>("SlidersPlayerInputBlock").Field("_sliders", &SlidersPlayerInputBlock::_sliders);
    return fields;
}

void SlidersPlayerInputBlock::CollectControls(std::vector<Engine::Component*>& controls) const {
    controls.assign(_sliders.begin(), _sliders.end());
}

} // namespace Tarnvale::Gameplay::Ui
