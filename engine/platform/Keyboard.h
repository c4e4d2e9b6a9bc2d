#pragma once

#include <array>
#include <string_view>

namespace Engine {

/// The keys held on the keyboard, by name ("W", "Up", "Space"; letters compare without case).
/// The front end reports each key's press and release as they come (SetKey) and calls EndFrame
/// after every frame, so a frame sees which keys went down and up since the last one. Holds at
/// most MaxKeys distinct names; further ones are ignored. Allocates nothing. Main thread only.
class Keyboard {
public:
    static constexpr int MaxKeys = 64;
    static constexpr int MaxNameLength = 23;

    /// Records a press (`down`) or a release of the key `name`. A press of a held key or a release
    /// of a key that is up changes nothing; an empty or over-long name is ignored.
    void SetKey(std::string_view name, bool down);
    /// Releases every held key (the window lost the focus, so no release will come).
    void ReleaseAll();
    /// Forgets this frame's presses and releases; the held state stays.
    void EndFrame();

    /// Whether the key is down now.
    bool IsHeld(std::string_view name) const;
    /// Whether the key went down since the last EndFrame.
    bool WasPressed(std::string_view name) const;
    /// Whether the key went up since the last EndFrame.
    bool WasReleased(std::string_view name) const;

private:
    struct Key {
        std::array<char, MaxNameLength + 1> name{};
        unsigned char length = 0;
        bool held = false;
        bool pressed = false;
        bool released = false;
    };

    const Key* Find(std::string_view name) const;
    Key* FindOrAdd(std::string_view name);

    std::array<Key, MaxKeys> _keys{};
    int _count = 0;
};

} // namespace Engine
