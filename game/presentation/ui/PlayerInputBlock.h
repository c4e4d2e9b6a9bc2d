#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Component.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"

namespace Engine {
class Button;
class IResolver;
class ScrollRect;
class Slider;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {

/// Blocks the player's input while a finger is held on one of its UI controls, so pressing a
/// button, scrolling a list or dragging a slider never also walks the player: a press takes a
/// block handle, the release or the control's disable gives the newest back, and the component's
/// own disable gives back all it holds. Before Construct a press takes nothing. The base of
/// ButtonsPlayerInputBlock, ScrollRectPlayerInputBlock and SlidersPlayerInputBlock.
class PlayerInputBlockBase : public Engine::Component {
public:
    /// Method injection from the level scope, which the HUD's scene scope does not see.
    void Construct(std::shared_ptr<IPlayerInputBlocker> input) { _input = std::move(input); }
    /// A popup made by the level's pools takes the level's input service here; a tree built
    /// where there is none (the HUD's scene) waits for Construct.
    void Inject(Engine::IResolver& resolver) override;
    /// Handles held now.
    int HeldBlocks() const { return int(_blocks.size()); }
    /// The controls it watches, as authored (null entries included).
    std::vector<Engine::Component*> WatchedControls() const {
        std::vector<Engine::Component*> controls;
        CollectControls(controls);
        return controls;
    }

protected:
    PlayerInputBlockBase() = default;
    /// The authored controls; nothing held, nothing injected.
    PlayerInputBlockBase(const PlayerInputBlockBase& other) : Engine::Component(other) {}
    ~PlayerInputBlockBase() override;

    /// The objects of the watched controls.
    virtual void CollectControls(std::vector<Engine::Component*>& controls) const = 0;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ReleaseNewest();

    std::shared_ptr<IPlayerInputBlocker> _input;
    std::vector<Engine::DisposablePtr> _blocks;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
};

/// Watches buttons.
class ButtonsPlayerInputBlock final : public PlayerInputBlockBase {
public:
    ButtonsPlayerInputBlock() = default;
    ButtonsPlayerInputBlock(const ButtonsPlayerInputBlock& other) : PlayerInputBlockBase(other), _buttons(other._buttons) {}
    void SetButtons(std::vector<Engine::Button*> buttons) { _buttons = std::move(buttons); }
    static const Engine::FieldList<ButtonsPlayerInputBlock>& Fields();

protected:
    void CollectControls(std::vector<Engine::Component*>& controls) const override;

private:
    std::vector<Engine::Button*> _buttons;
};

/// Watches scroll views.
class ScrollRectPlayerInputBlock final : public PlayerInputBlockBase {
public:
    ScrollRectPlayerInputBlock() = default;
    ScrollRectPlayerInputBlock(const ScrollRectPlayerInputBlock& other)
        : PlayerInputBlockBase(other), _scrollRects(other._scrollRects) {}
    void SetScrollRects(std::vector<Engine::ScrollRect*> scrollRects) { _scrollRects = std::move(scrollRects); }
    static const Engine::FieldList<ScrollRectPlayerInputBlock>& Fields();

protected:
    void CollectControls(std::vector<Engine::Component*>& controls) const override;

private:
    std::vector<Engine::ScrollRect*> _scrollRects;
};

/// Watches sliders.
class SlidersPlayerInputBlock final : public PlayerInputBlockBase {
public:
    SlidersPlayerInputBlock() = default;
    SlidersPlayerInputBlock(const SlidersPlayerInputBlock& other) : PlayerInputBlockBase(other), _sliders(other._sliders) {}
    void SetSliders(std::vector<Engine::Slider*> sliders) { _sliders = std::move(sliders); }
    static const Engine::FieldList<SlidersPlayerInputBlock>& Fields();

protected:
    void CollectControls(std::vector<Engine::Component*>& controls) const override;

private:
    std::vector<Engine::Slider*> _sliders;
};

} // namespace Tarnvale::Gameplay::Ui
