#pragma once
// Version of this user-interface toolkit. The plug-in derives an operating-
// system release number from it; a host or a test may pretend to be older.

namespace platform {

inline constexpr double kToolkitVersionCurrent = 2500.0;

double toolkitVersionNumber();
void setToolkitVersionNumber(double version);

}  // namespace platform
