#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Tarnvale::Gameplay::Tutorial {
class TutorialStepBase;
}

namespace Tarnvale::Utils::Tutorial {

/// One slot of the guided chain: the scene object that holds its step. The step is injected with
/// the scene; Init hands it its index once the runner's saved position exists.
class TutorialStepContext : public Engine::Component {
public:
    TutorialStepContext() = default;
    TutorialStepContext(const TutorialStepContext& other) : Engine::Component(other), _step(other._step) {}

    Gameplay::Tutorial::TutorialStepBase* Step() const { return _step; }
    /// Authoring, for chains built by code.
    void Construct(Gameplay::Tutorial::TutorialStepBase* step) { _step = step; }

    /// Throws InvalidOperationException naming the slot when it holds no step; else the step's Init.
    void Init(int index);
    Engine::Task<> RunAsync(Engine::CancellationToken ct);
    void Clear();

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<TutorialStepContext>& Fields();

private:
    Gameplay::Tutorial::TutorialStepBase* _step = nullptr;
};

} // namespace Tarnvale::Utils::Tutorial
