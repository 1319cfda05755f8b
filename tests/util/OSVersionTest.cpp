/*
 * Checks osVersionFromToolkitVersion against a table of toolkit version numbers, and checks that
 * the isOSVer_After tests follow whatever toolkit version is set as the running one.
 */
#include <gtest/gtest.h>

#include "platform/Toolkit.h"
#include "util/OSVersion.h"

using namespace ComTavRinKZ2M4_Plugin;

TEST(OSVersion, ToolkitVersionTable) {
  struct Case {
    double toolkit;
    int release;
  } cases[] = {{0, 1000},     {577, 1000},   {577.9, 1000},   {578, 1010},   {663.6, 1020},
               {664, 1030},   {949.9, 1050}, {950, 10060},    {1038, 10060}, {1138.47, 10070},
               {1187, 10080}, {1265, 10090}, {1265.9, 10090}, {1266, 10100}, {2500, 10100}};
  // Each step's lower edge belongs to the higher release: 577.9 gives 1000 but 578 gives 1010, and
  // 1265.9 gives 10090 but 1266 gives 10100. Every number from 1266 up stays at 10100.
  for (const auto& c : cases) EXPECT_EQ(osVersionFromToolkitVersion(c.toolkit), c.release) << c.toolkit;
}

TEST(OSVersion, ReleaseTestsFollowTheRunningToolkit) {
  struct Case {
    double toolkit;
    bool after10_4, after10_9, after10_10;
  } cases[] = {{824.41, true, false, false},
               {743, false, false, false},
               {1187, true, false, false},
               {1265, true, true, false},
               {1300, true, true, true}};
  for (const auto& c : cases) {
    platform::setToolkitVersionNumber(c.toolkit);
    EXPECT_EQ(isOSVer_After10_4(), c.after10_4) << c.toolkit;
    EXPECT_EQ(isOSVer_After10_9(), c.after10_9) << c.toolkit;
    EXPECT_EQ(isOSVer_After10_10(), c.after10_10) << c.toolkit;
  }
  // Restores the real toolkit version so that later tests do not run against the last case's
  // number.
  platform::setToolkitVersionNumber(platform::kToolkitVersionCurrent);
}
