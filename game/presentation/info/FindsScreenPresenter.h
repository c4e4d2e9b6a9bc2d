#pragma once

#include <memory>

#include "engine/rx/CompositeDisposable.h"
#include "game/presentation/info/FindsScreen.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Tarnvale::Gameplay::Info {

/// Runs a finds screen (picture or video) for one find, holding an input block while it is open.
/// The input blocker and the toasts outlive the presenter.
template <typename TScreen>
class FindsPresenterOf : public Ui::ScreenPresenterBase<TScreen> {
public:
    FindsPresenterOf(Ui::ScreenFactory& factory, Ui::IPlayerInputBlocker* input, FindsScreenArgs args)
        : Ui::ScreenPresenterBase<TScreen>(factory), _input(input), _args(std::move(args)) {}

protected:
    void OnRun(Engine::CancellationToken) override {
        _disposables = std::make_unique<Engine::CompositeDisposable>();
        TScreen* screen = this->Screen();
        screen->Init(_args);
        if (_input)
            _disposables->Add(_input->BlockInput());
        screen->Run();
    }
    void OnStop() override {
        if (TScreen* screen = this->Screen())
            screen->Clear();
        if (auto bag = std::move(_disposables))
            bag->Dispose();
    }

private:
    Ui::IPlayerInputBlocker* _input;
    FindsScreenArgs _args;
    std::unique_ptr<Engine::CompositeDisposable> _disposables;
};

/// The finds screen with the find's picture.
class FindsScreenPresenter final : public FindsPresenterOf<FindsScreen> {
public:
    using FindsPresenterOf<FindsScreen>::FindsPresenterOf;
};

/// The finds screen with the find's video.
class FindsVideoScreenPresenter final : public FindsPresenterOf<FindsScreenVideo> {
public:
    using FindsPresenterOf<FindsScreenVideo>::FindsPresenterOf;
};

} // namespace Tarnvale::Gameplay::Info
