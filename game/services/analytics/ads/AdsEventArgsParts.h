/*
 * Splits an advert event argument into single-field parts; apart from the service pointer, each
 * pairs a read interface with the storage behind it. A record inherits the parts it needs, and a
 * reader asks through the interfaces without knowing the record. Fields are set by the record's
 * constructor or, for parts with a With*() method, on a fresh copy, so the source record stays
 * unchanged. The text and number helpers decide in one place when an optional counts as present.
 */
#pragma once

#include <optional>
#include <string>

namespace Tarnvale::Services::Analytics {

// What an advert event argument may offer, one interface per field, so one routine
// (AdsMessages::CreateMessage) reads any argument.

class IPlacementAccess {
public:
    virtual ~IPlacementAccess() = default;
    /// The placement; may be null.
    virtual const std::optional<std::string>& Placement() const = 0;
};
class INetworkNameAccess {
public:
    virtual ~INetworkNameAccess() = default;
    /// True, with the name, when it is neither null nor empty.
    virtual bool TryGetNetworkName(std::string& networkName) const = 0;
};
class IClickedStateAccess {
public:
    virtual ~IClickedStateAccess() = default;
    /// Empty when nobody knows whether the advert was clicked.
    virtual std::optional<bool> IsClicked() const = 0;
};
class IMessageAccess {
public:
    virtual ~IMessageAccess() = default;
    virtual bool TryGetMessage(std::string& message) const = 0;
};
class IErrorCodeAccess {
public:
    virtual ~IErrorCodeAccess() = default;
    virtual bool TryGetErrorCode(int& errorCode) const = 0;
};
class IAttemptAccess {
public:
    virtual ~IAttemptAccess() = default;
    virtual bool TryGetAttempt(int& attempt) const = 0;
};

namespace AdsDetail {
// Null and empty both count as absent. out is written only on success, so a caller may reuse one
// variable for several fields.
inline bool TryGetText(const std::optional<std::string>& field, std::string& out) {
    if (!field || field->empty())
        return false;
    out = *field;
    return true;
}
// Absence is the empty optional, not zero: a field holding 0 returns true with out = 0.
inline bool TryGetNumber(const std::optional<int>& field, int& out) {
    if (!field)
        return false;
    out = *field;
    return true;
}
// Keeps null and empty apart in the diagnostic text, unlike TryGetText: an empty string prints as
// nothing, a missing one as "null".
inline std::string Text(const std::optional<std::string>& value) { return value ? *value : "null"; }
inline std::string Text(const std::optional<int>& value) { return value ? std::to_string(*value) : "null"; }
inline std::string Text(const std::optional<bool>& value) { return value ? (*value ? "True" : "False") : "null"; }
} // namespace AdsDetail

// Field parts of the argument records; `Self` is the record, so copies keep its type.

template <typename TService>
class ServicePart {
public:
    // Borrowed: no part deletes it, so whoever follows the pointer must know the service is still
    // alive.
    TService* Service() const { return _service; }

protected:
    TService* _service = nullptr;
};

class PlacementPart : public IPlacementAccess {
public:
    // A reference into this record; copy the value if it must outlive the record.
    const std::optional<std::string>& Placement() const override { return _placement; }

protected:
    std::optional<std::string> _placement;
};

template <typename Self>
class NetworkNamePart : public INetworkNameAccess {
public:
    bool TryGetNetworkName(std::string& networkName) const override { return AdsDetail::TryGetText(_networkName, networkName); }
    // Downcasts to the full record before copying, so the other parts and the record's own fields
    // come along. This holds only while Self is the class that inherits this part.
    Self WithNetworkName(std::optional<std::string> networkName) const {
        Self copy(static_cast<const Self&>(*this));
        // The cast to the part reaches this field even if the record declares a member of the same
        // name.
        static_cast<NetworkNamePart&>(copy)._networkName = std::move(networkName);
        return copy;
    }

protected:
    std::optional<std::string> _networkName;
};

template <typename Self>
class MessagePart : public IMessageAccess {
public:
    bool TryGetMessage(std::string& message) const override { return AdsDetail::TryGetText(_message, message); }
    Self WithMessage(std::optional<std::string> message) const {
        Self copy(static_cast<const Self&>(*this));
        static_cast<MessagePart&>(copy)._message = std::move(message);
        return copy;
    }

protected:
    std::optional<std::string> _message;
};

template <typename Self>
class ErrorCodePart : public IErrorCodeAccess {
public:
    bool TryGetErrorCode(int& errorCode) const override { return AdsDetail::TryGetNumber(_errorCode, errorCode); }
    // Returns the record type, so calls chain: args.WithErrorCode(5).WithMessage("x") ends in a
    // copy with both changed. nullopt removes the code.
    Self WithErrorCode(std::optional<int> errorCode) const {
        Self copy(static_cast<const Self&>(*this));
        static_cast<ErrorCodePart&>(copy)._errorCode = errorCode;
        return copy;
    }

protected:
    std::optional<int> _errorCode;
};

template <typename Self>
class AttemptPart : public IAttemptAccess {
public:
    bool TryGetAttempt(int& attempt) const override { return AdsDetail::TryGetNumber(_attempt, attempt); }
    Self WithAttempt(std::optional<int> attempt) const {
        Self copy(static_cast<const Self&>(*this));
        static_cast<AttemptPart&>(copy)._attempt = attempt;
        return copy;
    }

protected:
    std::optional<int> _attempt;
};

template <typename Self>
class ClickedPart : public IClickedStateAccess {
public:
    std::optional<bool> IsClicked() const override { return _isClicked; }
    // Three states are possible: nullopt puts the copy back to unknown, while false states that
    // there was no click.
    Self WithClickStatus(std::optional<bool> isClicked) const {
        Self copy(static_cast<const Self&>(*this));
        static_cast<ClickedPart&>(copy)._isClicked = isClicked;
        return copy;
    }

protected:
    std::optional<bool> _isClicked;
};

} // namespace Tarnvale::Services::Analytics
