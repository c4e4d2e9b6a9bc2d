#pragma once

#include <memory>

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Component.h"
#include "game/presentation/audio/SoundId.h"

namespace Tarnvale::Gameplay::Audio {

class SoundService;

/// Plays its sound on demand from authored hooks: a click of the Button on its object, and the
/// animator event "Play" of its object. Gets the level's SoundService when its tree is built
/// through the level's container (or from whoever calls Construct); without one it stays silent.
class PlaySound : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    static constexpr const char* kPlayEvent = "Play";

    PlaySound() = default;
    /// The authored id only; a copy gets its own service and click subscription.
    PlaySound(const PlaySound& other) : Engine::Component(other), _id(other._id) {}
    ~PlaySound() override;

    void Construct(std::shared_ptr<SoundService> soundService);
    void Inject(Engine::IResolver& resolver) override;

    /// Requests the sound (nothing while the service is missing or not initialised yet).
    void Play();
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;

    const SoundId& Id() const { return _id; }
    void SetId(SoundId id) { _id = std::move(id); }

    static const Engine::FieldList<PlaySound>& Fields();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    SoundId _id;
    std::shared_ptr<SoundService> _soundService;
    Engine::DisposablePtr _click;
};

} // namespace Tarnvale::Gameplay::Audio
