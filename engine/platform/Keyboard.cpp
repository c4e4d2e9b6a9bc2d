/*
 * Keeps a flat table of key names with three flags each and searches it from the start. A name
 * takes a slot when it is first reported and keeps it, so slots fill in order and the count marks
 * the end of those in use. Queries use the same search and answer false for a name not in the
 * table.
 */
#include "engine/platform/Keyboard.h"

namespace Engine {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameName(const char* stored, int length, std::string_view name) {
    if (int(name.size()) != length)
        return false;
    for (int i = 0; i < length; ++i)
        if (Lower(stored[i]) != Lower(name[size_t(i)]))
            return false;
    return true;
}

} // namespace

const Keyboard::Key* Keyboard::Find(std::string_view name) const {
    for (int i = 0; i < _count; ++i)
        if (SameName(_keys[size_t(i)].name.data(), _keys[size_t(i)].length, name))
            return &_keys[size_t(i)];
    return nullptr;
}

Keyboard::Key* Keyboard::FindOrAdd(std::string_view name) {
    // The limit leaves one byte of the name array for the closing zero.
    if (name.empty() || name.size() > size_t(MaxNameLength))
        return nullptr;
    // The cast is sound because this method is not const, so the table it searches may be changed.
    if (const Key* found = Find(name))
        return const_cast<Key*>(found);
    if (_count == MaxKeys)
        return nullptr;
    Key& key = _keys[size_t(_count++)];
    name.copy(key.name.data(), name.size());
    key.name[name.size()] = '\0';
    key.length = static_cast<unsigned char>(name.size());
    return &key;
}

void Keyboard::SetKey(std::string_view name, bool down) {
    Key* key = FindOrAdd(name);
    // A repeated press of a held key stops here and does not count as a new one.
    if (!key || key->held == down)
        return;
    key->held = down;
    // A press and release within one frame leave both flags set and held false, so a quick tap is
    // still seen.
    if (down)
        key->pressed = true;
    else
        key->released = true;
}

void Keyboard::ReleaseAll() {
    for (int i = 0; i < _count; ++i) {
        Key& key = _keys[size_t(i)];
        if (key.held) {
            key.held = false;
            key.released = true;
        }
    }
}

void Keyboard::EndFrame() {
    for (int i = 0; i < _count; ++i) {
        _keys[size_t(i)].pressed = false;
        _keys[size_t(i)].released = false;
    }
}

bool Keyboard::IsHeld(std::string_view name) const {
    const Key* key = Find(name);
    return key && key->held;
}

bool Keyboard::WasPressed(std::string_view name) const {
    const Key* key = Find(name);
    return key && key->pressed;
}

bool Keyboard::WasReleased(std::string_view name) const {
    const Key* key = Find(name);
    return key && key->released;
}

} // namespace Engine
