#pragma once

#include <memory>
#include <string>

#include "engine/reflect/ReadContext.h"

namespace Tarnvale::Core {
class Cipher;
}

namespace Tarnvale::Persistence {

/// The read context of a save file: where the reader is, for messages, and what a component's
/// read check may use besides its own members (the game's cipher, when the storage has one).
class SaveReadContext : public Engine::ReadContext {
public:
    SaveReadContext(std::string fileName, std::shared_ptr<const Core::Cipher> cipher)
        : Engine::ReadContext(std::move(fileName)), _cipher(std::move(cipher)) {}

    /// Null when the storage was given none: enciphered values are then checked only for being there.
    const std::shared_ptr<const Core::Cipher>& Cipher() const { return _cipher; }

private:
    std::shared_ptr<const Core::Cipher> _cipher;
};

} // namespace Tarnvale::Persistence
