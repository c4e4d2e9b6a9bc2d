#pragma once

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

/// An asker's fixed amount: with SetValueFromField, every consumable is offered in FieldAmount.
class IOneTimeResourceOverride {
public:
    virtual ~IOneTimeResourceOverride() = default;
    virtual bool SetValueFromField() const = 0;
    virtual int FieldAmount() const = 0;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
