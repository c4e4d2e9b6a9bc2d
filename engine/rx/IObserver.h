#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace Engine {

/// The receiving end of a stream. A stream calls OnNext any number of times, then at most one of
/// OnError or OnCompleted, and nothing after that.
template <typename T>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
};

/// An observer made of callables. With no error handler an error is raised again on the thread
/// that published it, so a failing stream is never silently swallowed.
template <typename T>
class AnonymousObserver final : public IObserver<T> {
public:
    AnonymousObserver(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                      std::function<void()> onCompleted)
        : _onNext(std::move(onNext)), _onError(std::move(onError)), _onCompleted(std::move(onCompleted)) {}

    void OnNext(const T& value) override {
        if (_onNext)
            _onNext(value);
    }
    void OnError(std::exception_ptr error) override {
        if (!_onError)
            std::rethrow_exception(error);
        _onError(error);
    }
    void OnCompleted() override {
        if (_onCompleted)
            _onCompleted();
    }

private:
    std::function<void(const T&)> _onNext;
    std::function<void(std::exception_ptr)> _onError;
    std::function<void()> _onCompleted;
};

} // namespace Engine
