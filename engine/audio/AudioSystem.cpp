/*
 * Connects the player loop to the enabled sources and holds the device pointer they all share. An
 * instance exists to be called by the loop; the device and Update are static, so they work without
 * one.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"

namespace Engine {

namespace {
SilentAudioDevice& DefaultDevice() {
    static SilentAudioDevice device;
    return device;
}
IAudioDevice*& CurrentDevice() {
    static IAudioDevice* device = nullptr;
    return device;
}
} // namespace

AudioSystem::AudioSystem(PlayerLoop& loop) : _loop(loop) { _loop.AddSystem(PlayerLoopTiming::Update, Order, this); }
// The loop was given a raw pointer to this object, so it must still exist here to drop it.
AudioSystem::~AudioSystem() { _loop.RemoveSystem(PlayerLoopTiming::Update, this); }

IAudioDevice& AudioSystem::Device() {
    IAudioDevice* device = CurrentDevice();
    return device ? *device : DefaultDevice();
}

void AudioSystem::SetDevice(IAudioDevice* device) { CurrentDevice() = device; }

void AudioSystem::Update(float unscaledDeltaTime) {
    const auto& sources = AudioSource::ActiveSources();
    for (size_t i = 0; i < sources.size(); ++i)
        sources[i]->Tick(unscaledDeltaTime);
}

void AudioSystem::OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) {
    (void)timing;
    Update(loop.UnscaledDeltaTime());
}

} // namespace Engine
