/*
 * Maps an entry point type to its constant name. The returned views refer to string literals, so
 * they stay valid for the whole program.
 */
#include "game/presentation/ui/ScreenEntryPoint.h"

#include <string>

#include "engine/core/Exceptions.h"

namespace Tarnvale::Gameplay::Ui {

std::string_view ScreenEntryPoint::GetEntryPointName(ScreenEntryPointType type) {
    switch (type) {
    case ScreenEntryPointType::MainUI: return MainUI;
    case ScreenEntryPointType::Top: return Top;
    case ScreenEntryPointType::Bot: return Bot;
    case ScreenEntryPointType::Left: return Left;
    case ScreenEntryPointType::Right: return Right;
    }
    // Reached by a number cast to the enum: 5 gives "Screen entry point 5 is not implemented".
    throw Engine::NotImplementedException("Screen entry point " + std::to_string(static_cast<int>(type)) +
                                          " is not implemented");
}

} // namespace Tarnvale::Gameplay::Ui
