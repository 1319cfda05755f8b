#pragma once
// Operating-system release tests. Releases up to 10.5 are numbered 1000 to
// 1050, later ones 10060 to 10100; both run in the same order, so callers
// compare plain integers.

namespace ComTavRinKZ2M4_Plugin {

// The release number for a toolkit version (rounded down first).
int osVersionFromToolkitVersion(double toolkitVersion);
// The release number of the running toolkit.
int osVersionFromAppKitVersion();

bool isOSVer_After10_2();
bool isOSVer_After10_3();
bool isOSVer_After10_4();
bool isOSVer_After10_9();
bool isOSVer_After10_10();

}  // namespace ComTavRinKZ2M4_Plugin
