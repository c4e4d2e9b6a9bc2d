/*
 * Carries the outcome of an operation as a flag, a message and, in the typed form, a value. The
 * typed class inherits the untyped one, which holds flag and message, so either can be passed as a
 * const OperationResult<void>&. Virtual inheritance of the interfaces leaves a single
 * IOperationResult<void> base in the typed class. Comparing, hashing and printing follow the
 * object's real type through virtual calls.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Engine {

namespace Detail {
inline const char* FlagText(bool value) { return value ? "True" : "False"; }

// The order of the branches matters: bool is arithmetic too, and std::to_string(true) would give
// "1" instead of "True". Only the chosen branch is instantiated, so T needs a ToString() only when
// it is neither text nor arithmetic.
template <typename T>
std::string ValueText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string>)
        return std::string(value);
    else if constexpr (std::is_same_v<T, bool>)
        return FlagText(value);
    else if constexpr (std::is_arithmetic_v<T>)
        return std::to_string(value);
    else
        return value.ToString();
}
} // namespace Detail

/// The outcome of an SDK operation: success and a message; `IOperationResult<T>` adds a value.
template <typename T = void>
class IOperationResult;

template <>
class IOperationResult<void> {
public:
    virtual ~IOperationResult() = default;
    virtual bool IsSuccess() const = 0;
    virtual const std::string& Message() const = 0;
};

template <typename T>
class IOperationResult : public virtual IOperationResult<void> {
public:
    virtual const T& Result() const = 0;
};

/// An immutable operation result compared by value: equal when of the same type with equal
/// IsSuccess, Message (and Result). `OperationResult<T>` carries a value as well.
template <typename T = void>
class OperationResult;

template <>
class OperationResult<void> : public virtual IOperationResult<void> {
public:
    OperationResult(bool success, std::string message) : _isSuccess(success), _message(std::move(message)) {}
    OperationResult(const OperationResult&) = default;
    OperationResult& operator=(const OperationResult&) = default;
    ~OperationResult() override = default;

    /// IsSuccess true, empty message.
    static const OperationResult& Success() {
        // Built on the first call, once even with several threads, then shared by reference.
        static const OperationResult success(true, "");
        return success;
    }

    bool IsSuccess() const override { return _isSuccess; }
    const std::string& Message() const override { return _message; }

    /// "IsSuccess: True, Message: <message>".
    virtual std::string ToString() const {
        return std::string("IsSuccess: ") + Detail::FlagText(_isSuccess) + ", Message: " + _message;
    }
    virtual std::size_t HashCode() const {
        return std::hash<bool>()(_isSuccess) * 31 + std::hash<std::string>()(_message);
    }

    // Comparing the dynamic types first keeps equality symmetric: without it, an untyped left side
    // would equal a typed right side with the same flag and message, ignoring its value.
    friend bool operator==(const OperationResult& a, const OperationResult& b) {
        return typeid(a) == typeid(b) && a.EqualMembers(b);
    }

protected:
    virtual bool EqualMembers(const OperationResult& other) const {
        return _isSuccess == other._isSuccess && _message == other._message;
    }

private:
    bool _isSuccess;
    std::string _message;
};

template <typename T>
class OperationResult : public OperationResult<void>, public IOperationResult<T> {
public:
    // A failed result needs a value as well; IdentityStandIn passes an empty string. Result()
    // returns it without looking at the flag, so callers test IsSuccess first.
    OperationResult(T result, bool success, std::string message)
        : OperationResult<void>(success, std::move(message)), _result(std::move(result)) {}

    bool IsSuccess() const override { return OperationResult<void>::IsSuccess(); }
    const std::string& Message() const override { return OperationResult<void>::Message(); }
    const T& Result() const override { return _result; }

    /// "OperationResult { IsSuccess = True, Message = <message>, Result = <value> }".
    std::string ToString() const override {
        return std::string("OperationResult { IsSuccess = ") + Detail::FlagText(IsSuccess()) +
               ", Message = " + Message() + ", Result = " + Detail::ValueText(_result) + " }";
    }
    // Uses the members that EqualMembers compares, so equal results hash alike. Being virtual, it
    // needs std::hash<T> for a constructed result even if nobody asks for a hash.
    std::size_t HashCode() const override {
        return OperationResult<void>::HashCode() * 31 + std::hash<T>()(_result);
    }

protected:
    bool EqualMembers(const OperationResult<void>& other) const override {
        // The cast gives null for another type, which then compares unequal; coming from
        // operator==, the types already match.
        const auto* typed = dynamic_cast<const OperationResult*>(&other);
        return typed && OperationResult<void>::EqualMembers(other) && _result == typed->_result;
    }

private:
    T _result;
};

} // namespace Engine
