/*
 * Maps a toolkit version to an OS release number through a table of upper bounds, and each
 * isOSVer_After test compares the running toolkit's number with a threshold.
 */
#include "util/OSVersion.h"

#include <cmath>

#include "platform/Toolkit.h"

namespace ComTavRinKZ2M4_Plugin {

int osVersionFromToolkitVersion(double toolkitVersion) {
  struct Row {
    double atMost;
    int release;
  };
  static constexpr Row rows[] = {{577, 1000},    {620, 1010},    {663.6, 1020}, {743.36, 1030},
                                 {824.41, 1040}, {949.33, 1050}, {1038, 10060}, {1138.47, 10070},
                                 {1187, 10080},  {1265, 10090}};
  // Rounding down first: 663.9 becomes 663, which is at most 663.6, and so gives 1020.
  double v = std::floor(toolkitVersion);
  for (const auto& row : rows)
    if (v <= row.atMost) return row.release;
  // Any version above the last bound answers 10100.
  return 10100;
}

int osVersionFromAppKitVersion() { return osVersionFromToolkitVersion(platform::toolkitVersionNumber()); }

// Each test compares with one less than the release, so "> 1019" holds from 1020 on.
bool isOSVer_After10_2() { return osVersionFromAppKitVersion() > 1019; }
bool isOSVer_After10_3() { return osVersionFromAppKitVersion() > 1029; }
bool isOSVer_After10_4() { return osVersionFromAppKitVersion() > 1039; }
bool isOSVer_After10_9() { return osVersionFromAppKitVersion() > 10089; }
bool isOSVer_After10_10() { return osVersionFromAppKitVersion() > 10099; }

}  // namespace ComTavRinKZ2M4_Plugin
