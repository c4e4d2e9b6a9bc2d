#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/persistence/PersistentComponent.h"

namespace Tarnvale::Core {
class Cipher;
}

namespace Tarnvale::Persistence {

/// An int kept enciphered in the save file (hard currency), saved as "V": the cipher text, null
/// until a value is set. The owner gives it the game's cipher (SetCipher) before using Value.
class ObservableValuePersistentComponent : public PersistentComponent {
public:
    ObservableValuePersistentComponent();

    void SetCipher(std::shared_ptr<const Core::Cipher> cipher) { _cipher = std::move(cipher); }

    /// The deciphered value. Throws InvalidOperationException before any value was set or without
    /// a cipher; FormatException when the saved text does not decipher.
    int Value() const;
    /// Enciphers and stores the value (a save request when the text changed), then publishes the
    /// value whether it changed or not.
    void SetValue(int value);
    /// Every value set.
    Engine::Observable<int> OnValueChangeAsObservable() const { return _subject.AsObservable(); }

    /// Whether Value would answer: a text is set, a cipher given, and the text deciphers.
    bool HasUsableValue() const;

    /// The reader's check: "V" must hold a text, and with the storage's cipher it must decipher
    /// (the component then keeps that cipher).
    void CheckRead(SaveReadContext& ctx) override;

    /// The saved cipher text (null until set).
    const std::optional<std::string>& CipherText() const { return _value; }

    static const Engine::FieldList<ObservableValuePersistentComponent>& Fields();

private:
    const Core::Cipher& RequireCipher() const;

    std::optional<std::string> _value;
    Engine::Subject<int> _subject;
    std::shared_ptr<const Core::Cipher> _cipher;
};

} // namespace Tarnvale::Persistence
