#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"
#include "game/core/ids/ScriptableId.h"
namespace Tarnvale::Standins {

/// Least form of the sound service: requests are recorded, nothing plays.
class SoundService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit SoundService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "SoundService") {}
    void Init() { Record("Init"); }
    void Run() { Record("Run"); }
    void RequestSoundPlay(const Core::ScriptableId&) { Record("RequestSoundPlay"); }
};

} // namespace Tarnvale::Standins
