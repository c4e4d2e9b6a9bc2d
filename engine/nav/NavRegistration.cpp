/*
 * Ties authored field names to the members of the navigation types and registers the two
 * components by name. NavMeshSurface's list covers its settings and boxes, whose own types have
 * lists here too.
 */
#include "engine/nav/NavRegistration.h"

// The navigation field lists live here, together, so that the nav headers stay free of JSON.

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/reflect/FieldList.h"

namespace Engine {

const FieldList<NavMeshAgent>& NavMeshAgent::Fields() {
    // Built on the first call and shared afterwards, so callers can hold the reference for the
    // rest of the program. Being a member function, it may take the addresses of private fields.
    static const FieldList<NavMeshAgent> fields = FieldList<NavMeshAgent>("NavMeshAgent")
        .Field("_speed", &NavMeshAgent::_speed)
        .Field("_angularSpeed", &NavMeshAgent::_angularSpeed)
        .Field("_acceleration", &NavMeshAgent::_acceleration)
        .Field("_stoppingDistance", &NavMeshAgent::_stoppingDistance)
        .Field("_updateRotation", &NavMeshAgent::_updateRotation)
        .Field("_areaMask", &NavMeshAgent::_areaMask)
        .Field("_isStopped", &NavMeshAgent::_isStopped);
    return fields;
}

const FieldList<NavMeshBuildSettings>& NavMeshBuildSettings::Fields() {
    using S = NavMeshBuildSettings;
    static const FieldList<S> fields = FieldList<S>("NavMeshBuildSettings")
        .Field("agentRadius", &S::agentRadius)
        .Field("agentHeight", &S::agentHeight)
        .Field("agentClimb", &S::agentClimb)
        .Field("agentSlope", &S::agentSlope)
        .Field("cellSize", &S::cellSize)
        .Field("cellHeight", &S::cellHeight)
        .Field("minRegionSize", &S::minRegionSize);
    return fields;
}

const FieldList<NavMeshSurface::Box>& NavMeshSurface::Box::Fields() {
    // The list's name carries the outer class because Box is nested in NavMeshSurface.
    static const FieldList<Box> fields = FieldList<Box>("NavMeshSurface.Box")
        .Field("center", &Box::center)
        .Field("size", &Box::size)
        .Field("area", &Box::area);
    return fields;
}

const FieldList<NavMeshSurface>& NavMeshSurface::Fields() {
    // Only authored data is listed; the `_world` and `_mesh` pointers are left out because Build
    // sets them at run time.
    static const FieldList<NavMeshSurface> fields = FieldList<NavMeshSurface>("NavMeshSurface")
        .Field("_settings", &NavMeshSurface::_settings)
        .Field("_boxes", &NavMeshSurface::_boxes);
    return fields;
}

void RegisterNavTypes(ComponentTypeRegistry& components) {
    components.Register<NavMeshAgent>("NavMeshAgent");
    components.Register<NavMeshSurface>("NavMeshSurface");
}

} // namespace Engine
