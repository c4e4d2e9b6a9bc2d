#pragma once

namespace Engine {

/// Declared in a type's header as `static const FieldList<T>& Fields();` without pulling in JSON.
template <typename T>
class FieldList;

} // namespace Engine
