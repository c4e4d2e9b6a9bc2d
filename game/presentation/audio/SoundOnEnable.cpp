/*
 * Requests one sound when the object is enabled and another when it is disabled. Both callbacks
 * pass through Request, which decides whether the service can be asked at all.
 */
#include "game/presentation/audio/SoundOnEnable.h"

#include "engine/core/Resolver.h"
#include "engine/reflect/FieldList.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/presentation/audio/SoundService.h"

namespace Tarnvale::Gameplay::Audio {

const Engine::FieldList<SoundOnEnable>& SoundOnEnable::Fields() {
    static const Engine::FieldList<SoundOnEnable> fields = Engine::FieldList<SoundOnEnable>("SoundOnEnable")
                                                               .Field("_enableSound", &SoundOnEnable::_enableSound)
                                                               .Field("_disableSound", &SoundOnEnable::_disableSound);
    return fields;
}

void SoundOnEnable::Construct(std::shared_ptr<SoundService> soundService) { _soundService = std::move(soundService); }

void SoundOnEnable::Inject(Engine::IResolver& resolver) {
    // Without a service the pointer stays null and Request does nothing.
    if (auto service = resolver.TryResolve<SoundService>())
        Construct(std::move(service));
}

void SoundOnEnable::OnEnable() { Request(_enableSound); }
void SoundOnEnable::OnDisable() { Request(_disableSound); }

// The empty check comes first because an unset id is normal here, while the service would warn or
// throw for an id it has no binding for. A request that arrives too early is lost, not replayed
// once the service is ready.
void SoundOnEnable::Request(const SoundId& id) {
    // Objects shown while the level is still being built come before the service's sources.
    if (!id.IsEmpty() && _soundService && _soundService->IsInitialized())
        _soundService->RequestSoundPlay(id);
}

} // namespace Tarnvale::Gameplay::Audio
