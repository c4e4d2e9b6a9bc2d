#pragma once

namespace Engine {

/// How the device reaches the internet.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// The device's network-reachability query. Main thread; cheap enough to ask per event.
class INetworkReachability {
public:
    virtual ~INetworkReachability() = default;
    virtual NetworkReachability InternetReachability() const = 0;
};

/// A reachability set by hand: the desktop answers local area network; tests set what they need.
class NetworkReachabilityStandIn final : public INetworkReachability {
public:
    explicit NetworkReachabilityStandIn(NetworkReachability value = NetworkReachability::ReachableViaLocalAreaNetwork)
        : _value(value) {}
    NetworkReachability InternetReachability() const override { return _value; }
    void SetInternetReachability(NetworkReachability value) { _value = value; }

private:
    NetworkReachability _value;
};

} // namespace Engine
