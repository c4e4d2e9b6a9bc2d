/*
 * Keeps a static list of enabled listeners in enable order, with its front as the current one.
 * Disabling the front passes the role to the next; enabling it again puts it last.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}
void Remove(AudioListener* listener) {
    auto& listeners = Listeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}
} // namespace

// The list holds raw pointers, so a destroyed listener must leave it.
AudioListener::~AudioListener() { Remove(this); }

void AudioListener::OnEnable() {
    auto& listeners = Listeners();
    if (std::find(listeners.begin(), listeners.end(), this) == listeners.end())
        listeners.push_back(this);
}

void AudioListener::OnDisable() { Remove(this); }

AudioListener* AudioListener::Current() { return Listeners().empty() ? nullptr : Listeners().front(); }

const std::vector<AudioListener*>& AudioListener::ActiveListeners() { return Listeners(); }

} // namespace Engine
