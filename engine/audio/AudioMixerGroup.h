#pragma once

#include <memory>
#include <string>

namespace Engine {

/// A group of the mixer: sources routed to it are scaled by its volume and its parents' (music,
/// effects, and the master above them). Shared by the sources that use it.
class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr)
        : _name(std::move(name)), _parent(std::move(parent)) {}

    const std::string& Name() const { return _name; }
    const std::shared_ptr<AudioMixerGroup>& Parent() const { return _parent; }
    /// 0..1 (clamped).
    float Volume() const { return _volume; }
    void SetVolume(float volume) { _volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume); }
    bool Mute() const { return _mute; }
    void SetMute(bool value) { _mute = value; }
    /// The volume after muting and every parent's volume.
    float EffectiveVolume() const {
        float volume = _mute ? 0.0f : _volume;
        for (const AudioMixerGroup* p = _parent.get(); p; p = p->_parent.get())
            volume *= p->_mute ? 0.0f : p->_volume;
        return volume;
    }

private:
    std::string _name;
    std::shared_ptr<AudioMixerGroup> _parent;
    float _volume = 1.0f;
    bool _mute = false;
};

} // namespace Engine
