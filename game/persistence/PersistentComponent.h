#pragma once

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

namespace Tarnvale::Persistence {

class SaveReadContext;

/// The saved data of one feature. Concrete classes have a constructor without arguments, end in
/// "PersistentComponent", are registered by class name in a PersistentComponentRegistry, and state
/// their saved members in a field list. Only SetField and ForceSave raise save requests; changing
/// a member by plain assignment, or a list in place, reaches the disk with the next save of its type.
/// Main thread only.
class PersistentComponent {
public:
    /// Receives every save request with its `force` flag.
    using ChangeHandler = std::function<void(bool force)>;

    PersistentComponent() = default;
    virtual ~PersistentComponent() = default;
    PersistentComponent(const PersistentComponent&) = delete;
    PersistentComponent& operator=(const PersistentComponent&) = delete;

    /// The request slot, set by the object that holds the component (empty while it is in none).
    const ChangeHandler& OnPropertyChanged() const { return _onPropertyChanged; }
    void SetOnPropertyChanged(ChangeHandler handler) { _onPropertyChanged = std::move(handler); }

    /// Called by the save reader once the members found in the file are filled, before the
    /// component joins its object. Fails the read (ctx.Fail, in a scope naming the member) when a
    /// value that read cannot be used, so the component is skipped as one of the wrong JSON type
    /// is. The value codecs already refuse nulls, non-finite numbers and numbers that do not fit;
    /// a class overrides this only for what its members cannot tell alone.
    virtual void CheckRead(SaveReadContext& ctx) { (void)ctx; }

    /// Raises a forced save request (stores nothing): for changes made without SetField.
    void ForceSave() {
        if (_onPropertyChanged)
            _onPropertyChanged(true);
    }
    /// Raises an unforced save request (stores nothing), coalesced as SetField's are: for a list
    /// changed in place that must reach the file with the change that paid for it.
    void RequestSave() {
        if (_onPropertyChanged)
            _onPropertyChanged(false);
    }

protected:
    /// Stores `value` and raises an unforced save request, unless `field` already equals it
    /// (two NaNs count as equal). Returns whether the field changed.
    template <typename T, typename U>
    bool SetField(T& field, U&& value) {
        if (FieldEquals(field, value))
            return false;
        field = std::forward<U>(value);
        if (_onPropertyChanged)
            _onPropertyChanged(false);
        return true;
    }

private:
    template <typename T, typename U>
    static bool FieldEquals(const T& a, const U& b) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(a) && std::isnan(static_cast<T>(b)))
                return true;
        }
        return a == b;
    }

    ChangeHandler _onPropertyChanged;
};

} // namespace Tarnvale::Persistence
