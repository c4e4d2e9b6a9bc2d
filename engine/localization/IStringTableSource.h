#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/localization/Locale.h"
#include "engine/localization/StringTable.h"

namespace Engine {

/// Where the string tables of a locale come from. A load may finish at once or later on the frame
/// loop; a failure (a missing or bad file) ends the task with an exception naming the file.
class IStringTableSource {
public:
    virtual ~IStringTableSource() = default;
    virtual Task<std::shared_ptr<const StringTable>> LoadAsync(const Locale& locale) = 0;
};

} // namespace Engine
