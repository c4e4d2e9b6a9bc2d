#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/vfx/VfxId.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Gameplay::Audio {
class SoundService;
}
namespace Tarnvale::Gameplay::Ui {
class BillboardPresenterFactory;
}
namespace Tarnvale::Gameplay::Vfx {
class PostProcessingEffectsService;
class VfxService;
} // namespace Tarnvale::Gameplay::Vfx

namespace Tarnvale::Gameplay::Player {

class PlayerAnimations;

/// The player's presentation from its init to its clear: a footstep effect at every step the
/// animations report, the damage effect on every drop of the flow's health (when it has one), and
/// its billboard parts kept facing the camera.
class PlayerView : public World::WorldObjectComponentBase {
public:
    PlayerView() = default;
    /// The authored fields; nothing of a life.
    PlayerView(const PlayerView& other);
    ~PlayerView() override;

    PlayerAnimations* Animations() const { return _animations; }
    Engine::Transform* Transform() const { return GetTransform(); }
    /// For authored animation events.
    void PlayStepSound();
    void StopStepSound();

    /// Authoring, for objects built by code.
    void SetAnimations(PlayerAnimations* animations) { _animations = animations; }
    void SetStepVfxId(Vfx::VfxId id) { _stepVfxId = std::move(id); }

    static const Engine::FieldList<PlayerView>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;

private:
    PlayerAnimations* _animations = nullptr;
    std::vector<Engine::Transform*> _billboardRoots;
    Vfx::VfxId _stepVfxId;
    Audio::SoundId _stepSoundId;
    std::shared_ptr<Vfx::VfxService> _vfxs;
    std::shared_ptr<Ui::BillboardPresenterFactory> _billboardsFactory;
    std::shared_ptr<Audio::SoundService> _sounds;
    std::shared_ptr<Vfx::PostProcessingEffectsService> _postProcessingEffects;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::vector<Engine::DisposablePtr> _billboards;
};

} // namespace Tarnvale::Gameplay::Player
