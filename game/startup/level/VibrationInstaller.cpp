/*
 * Lists the two authored vibration settings for reflection and, at install time, hands them to the
 * vibration service as its arguments.
 */
#include "game/startup/level/VibrationInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/core/services/prefs/IPrefsService.h"
#include "game/core/services/vibration/VibrationService.h"

namespace Tarnvale::Startup {

// The list is a local static, built on the first call and shared after that. Field names are
// separate strings, so renaming a member leaves its field name unchanged.
const Engine::FieldList<VibrationInstaller>& VibrationInstaller::Fields() {
    static const Engine::FieldList<VibrationInstaller> fields = Engine::FieldList<VibrationInstaller>("VibrationInstaller")
                                                                    .Field("_cooldown", &VibrationInstaller::_cooldown)
                                                                    .Field("_hapticType", &VibrationInstaller::_hapticType);
    return fields;
}

// The settings are copied into the parameters, so later changes to the installer's fields do not
// reach them.
void VibrationInstaller::InstallBindings(Engine::DiContainer& container) {
    Core::VibrationServiceParams params;
    params.Cooldown = _cooldown;
    params.HapticType = _hapticType;
    container.BindInterfacesAndSelfTo<Core::VibrationService>().WithArguments(params);
}

} // namespace Tarnvale::Startup
