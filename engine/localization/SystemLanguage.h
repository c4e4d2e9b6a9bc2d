#pragma once

#include <string>

namespace Engine {

/// The device language as the desktop reports it ("ru_RU.UTF-8" from LC_ALL, LC_MESSAGES or
/// LANG, in that order); empty when none is set or it is "C"/"POSIX".
std::string SystemLanguage();

} // namespace Engine
