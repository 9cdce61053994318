#include "engine/checks.h"
#include <gtest/gtest.h>
TEST(Placeholder, Builds) { SUCCEED(); }
