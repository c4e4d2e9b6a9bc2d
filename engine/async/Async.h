#pragma once

// The whole task library in one include: tasks, cancellation, the frame loop and its awaiters,
// completion sources and combinators.
#include "engine/async/AutoResetCompletionSource.h"
#include "engine/async/Awaiters.h"
#include "engine/async/Cancellation.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/PlayerLoopDriver.h"
#include "engine/async/PlayerLoopSystem.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/ThreadPool.h"
#include "engine/async/WhenAll.h"
#include "engine/async/WhenAny.h"
