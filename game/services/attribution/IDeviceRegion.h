#pragma once

#include <string>

namespace Tarnvale::Services::Attribution {

/// The device's current region.
class IDeviceRegion {
public:
    virtual ~IDeviceRegion() = default;
    /// The two-letter ISO code ("GB"), or "" when the device has none. May throw.
    virtual std::string TwoLetterIsoRegionName() const = 0;
};

/// The region of the process locale: the territory of LC_ALL, else LC_MESSAGES, else LANG
/// ("en_GB.UTF-8" -> "GB"); "" for "C", "POSIX" or no territory.
class EnvironmentDeviceRegion final : public IDeviceRegion {
public:
    std::string TwoLetterIsoRegionName() const override;
    /// The territory of one locale name.
    static std::string RegionOf(const std::string& locale);
};

} // namespace Tarnvale::Services::Attribution
