#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Keep test runs from writing into the machine's system log; a test that
  // cares about a line installs its own capture.
  platform::setLogHook([](platform::LogChannel channel, const std::string&) {
    return channel == platform::LogChannel::System;
  });
  return RUN_ALL_TESTS();
}
