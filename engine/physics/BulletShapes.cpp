// NOTE: the inline virtuals of Bullet's box shape trip g++ 12's maybe-uninitialized check when their
// vtable is emitted; the out-of-line destructors below keep that vtable in this one file.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "engine/physics/BulletShapes.h"

namespace Engine {

ResizableBoxShape::~ResizableBoxShape() = default;
ResizableCapsuleShape::~ResizableCapsuleShape() = default;

} // namespace Engine
