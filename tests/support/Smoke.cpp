/*
 * Checks that a default-built Grid holds earth at (33, 22).
 */
#include <gtest/gtest.h>

#include "field/Grid.h"

TEST(Grid, StartsAsEarth) { EXPECT_EQ(morvidan::Grid{}(33, 22), morvidan::cell::earth); }
