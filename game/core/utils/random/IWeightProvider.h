/*
 * Gives weighted choices one way to read weights, whatever the list holds. ProbabilityCalculator
 * asks for the count, then reads weights by index through the base class, and each provider
 * converts its own element type to float on the way. The providers hold only views, so making one
 * for a single call costs no allocation.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace Tarnvale::Utils::Random {

/// The weights of a weighted choice, read by index. The providers below wrap a list without copying
/// it; the list must outlive the provider.
class IWeightProvider {
public:
    virtual ~IWeightProvider() = default;
    virtual int Count() const = 0;
    // The providers below do not check `idx`, which must lie in 0..Count() - 1. A choice reads the
    // weights once for the total and again for the bounds, so an index must give the same value
    // both times.
    virtual float GetWeightAtIdx(int idx) const = 0;
};

class FloatWeightProvider : public IWeightProvider {
public:
    explicit FloatWeightProvider(std::span<const float> list) : _list(list) {}
    int Count() const override { return static_cast<int>(_list.size()); }
    float GetWeightAtIdx(int idx) const override { return _list[static_cast<std::size_t>(idx)]; }

private:
    std::span<const float> _list;
};

class IntWeightProvider : public IWeightProvider {
public:
    explicit IntWeightProvider(std::span<const int> list) : _list(list) {}
    int Count() const override { return static_cast<int>(_list.size()); }
    // Integers above 2^24 may lose their lowest digits in the conversion to float.
    float GetWeightAtIdx(int idx) const override { return static_cast<float>(_list[static_cast<std::size_t>(idx)]); }

private:
    std::span<const int> _list;
};

/// Items with a `GetWeight()` (IWeight implementations, WeightedValue).
template <typename T>
class WeightListWeightProvider : public IWeightProvider {
public:
    explicit WeightListWeightProvider(std::span<const T> list) : _list(list) {}
    int Count() const override { return static_cast<int>(_list.size()); }
    // Resolved at compile time on T, so the items need a const GetWeight() but no common base
    // class.
    float GetWeightAtIdx(int idx) const override { return _list[static_cast<std::size_t>(idx)].GetWeight(); }

private:
    std::span<const T> _list;
};

// Weights computed from the items by a callable, on every read rather than once in advance.
template <typename T, typename WeightsFunc>
class FuncWeightProvider : public IWeightProvider {
public:
    FuncWeightProvider(std::span<const T> list, const WeightsFunc& weightsFunc) : _list(list), _weightsFunc(weightsFunc) {}
    int Count() const override { return static_cast<int>(_list.size()); }
    float GetWeightAtIdx(int idx) const override {
        // std::invoke also accepts a pointer to a member, so a field or a const getter of T can
        // serve as the weight.
        return static_cast<float>(std::invoke(_weightsFunc, _list[static_cast<std::size_t>(idx)]));
    }

private:
    std::span<const T> _list;
    // Held by reference, so the callable must outlive the provider just as the list must; a
    // temporary passed in lasts only until the end of the full expression that makes the provider.
    const WeightsFunc& _weightsFunc;
};

} // namespace Tarnvale::Utils::Random
