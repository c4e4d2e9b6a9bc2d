#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/presentation/audio/SoundId.h"

namespace Tarnvale::Gameplay::Audio {

class SoundService;

/// Plays `_enableSound` when its object is shown and `_disableSound` when it is hidden (either may
/// be empty). Silent while it has no initialised SoundService (see PlaySound).
class SoundOnEnable : public Engine::Component {
public:
    SoundOnEnable() = default;
    SoundOnEnable(const SoundOnEnable& other)
        : Engine::Component(other), _enableSound(other._enableSound), _disableSound(other._disableSound) {}

    void Construct(std::shared_ptr<SoundService> soundService);
    void Inject(Engine::IResolver& resolver) override;

    static const Engine::FieldList<SoundOnEnable>& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Request(const SoundId& id);

    SoundId _enableSound;
    SoundId _disableSound;
    std::shared_ptr<SoundService> _soundService;
};

} // namespace Tarnvale::Gameplay::Audio
