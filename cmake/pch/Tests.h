// The shared headers of the test programs: the common set and the test framework.
#include "Common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
