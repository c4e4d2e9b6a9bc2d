/*
 * Hands the installer names authored on the context to the base, then lets the base install.
 */
#include "game/startup/project/TarnProjectContext.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Startup {

const Engine::FieldList<TarnProjectContext>& TarnProjectContext::Fields() {
    static const Engine::FieldList<TarnProjectContext> fields =
        Engine::FieldList<TarnProjectContext>("TarnProjectContext").Field("_installers", &TarnProjectContext::_installers);
    return fields;
}

void TarnProjectContext::Install(Engine::IResolver* parent) {
    // Goes before the base call so that the names are in place when the base installs.
    SetInstallerNames(_installers);
    ProjectContext::Install(parent);
}

} // namespace Tarnvale::Startup
