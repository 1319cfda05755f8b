/*
 * Holds the reported toolkit version in one function-local static, current until the setter
 * changes it.
 */
#include "platform/Toolkit.h"

namespace platform {

namespace {
double& version() {
  static double v = kToolkitVersionCurrent;
  return v;
}
}  // namespace

double toolkitVersionNumber() { return version(); }
void setToolkitVersionNumber(double v) { version() = v; }

}  // namespace platform
