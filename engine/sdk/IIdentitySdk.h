#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/sdk/OperationResult.h"

namespace Engine {

/// The publisher's identity service: one id per installation, fetched asynchronously.
class IIdentitySdk {
public:
    virtual ~IIdentitySdk() = default;
    /// Asks for the user id; ends on the main thread. A failed request ends with IsSuccess false
    /// and a message; the SDK may also throw.
    virtual Task<OperationResult<std::string>> RequestUserIdAsync() = 0;
};

} // namespace Engine
