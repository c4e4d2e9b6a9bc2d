#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

/// Base of the game's exceptions; the message is the game's own short English text.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

/// A call made with an argument the callee cannot accept.
class ArgumentException : public Exception {
public:
    explicit ArgumentException(const std::string& message) : Exception(message) {}
};

/// A required argument was null or empty.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& message) : ArgumentException(message) {}
};

/// An index or value outside its valid range.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(const std::string& message) : ArgumentException(message) {}
};

/// A call that the object's current state does not allow.
class InvalidOperationException : public Exception {
public:
    explicit InvalidOperationException(const std::string& message) : Exception(message) {}
};

/// Work stopped because its cancellation token was cancelled.
class OperationCanceledException : public Exception {
public:
    OperationCanceledException() : Exception("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : Exception(message) {}
};

/// A call on an object that was already disposed.
class ObjectDisposedException : public InvalidOperationException {
public:
    explicit ObjectDisposedException(const std::string& objectName)
        : InvalidOperationException("Cannot access a disposed object. Object name: '" + objectName + "'.") {}
};

/// A look-up by key that found nothing.
class KeyNotFoundException : public Exception {
public:
    explicit KeyNotFoundException(const std::string& message) : Exception(message) {}
};

/// An operation the object does not offer.
class NotSupportedException : public Exception {
public:
    explicit NotSupportedException(const std::string& message) : Exception(message) {}
};

/// A case the code has no branch for (an enumeration value outside its known members).
class NotImplementedException : public Exception {
public:
    explicit NotImplementedException(const std::string& message) : Exception(message) {}
};

/// Outside input (a file, a reply) that does not have the expected form.
class FormatException : public Exception {
public:
    explicit FormatException(const std::string& message) : Exception(message) {}
};

/// A wait that ran past its time limit.
class TimeoutException : public Exception {
public:
    explicit TimeoutException(const std::string& message) : Exception(message) {}
};

/// A file or device operation that failed (open, write, sync, rename).
class IOException : public Exception {
public:
    explicit IOException(const std::string& message) : Exception(message) {}
};

} // namespace Engine
