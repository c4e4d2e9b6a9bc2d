/*
 * Holds an int as cipher text and deciphers it again on each read, so no member contains the plain
 * amount. The cipher comes from the owner or, while a save is read, from the context given to
 * CheckRead. SetValue enciphers, stores through SetField and then publishes the plain number.
 */
#include "game/persistence/ObservableValuePersistentComponent.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "game/core/services/Cipher.h"
#include "game/persistence/OptionalFieldCodec.h"
#include "game/persistence/SaveReadContext.h"

namespace Tarnvale::Persistence {

const Engine::FieldList<ObservableValuePersistentComponent>& ObservableValuePersistentComponent::Fields() {
    static const Engine::FieldList<ObservableValuePersistentComponent> fields =
        Engine::FieldList<ObservableValuePersistentComponent>("ObservableValuePersistentComponent")
            .Field("_value", &ObservableValuePersistentComponent::_value, Engine::SaveAs{"V"});
    return fields;
}

ObservableValuePersistentComponent::ObservableValuePersistentComponent() = default;

const Core::Cipher& ObservableValuePersistentComponent::RequireCipher() const {
    if (!_cipher)
        throw Engine::InvalidOperationException("ObservableValuePersistentComponent has no cipher.");
    return *_cipher;
}

int ObservableValuePersistentComponent::Value() const {
    if (!_value)
        throw Engine::InvalidOperationException("ObservableValuePersistentComponent has no value yet.");
    return RequireCipher().DecryptInt(*_value);
}

// Runs a trial decipher and turns a standard exception into false, so a caller can test the text
// without catching anything.
bool ObservableValuePersistentComponent::HasUsableValue() const {
    if (!_value || !_cipher)
        return false;
    try {
        (void)_cipher->DecryptInt(*_value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ObservableValuePersistentComponent::CheckRead(SaveReadContext& ctx) {
    Engine::ReadScope scope(ctx, std::string("V"));
    if (!_value)
        ctx.Fail("expected the enciphered amount, found null");
    // With no cipher in the context the text is accepted untested, and a bad one shows up only
    // when the value is read.
    if (!ctx.Cipher())
        return;
    try {
        (void)ctx.Cipher()->DecryptInt(*_value);
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
    _cipher = ctx.Cipher();
}

void ObservableValuePersistentComponent::SetValue(int value) {
    // Enciphering comes first: if it throws, the stored text stays as it was and nothing is
    // published.
    SetField(_value, std::optional<std::string>(RequireCipher().EncryptInt(value)));
    _subject.OnNext(value);
}

} // namespace Tarnvale::Persistence
