/*
 * Turns whatever exception is in flight into a name and a reason for reporting.
 */
#include "platform/Exception.h"

#include <exception>
#include <typeinfo>

namespace platform {

CaughtException describeCurrentException() {
  try {
    // Rethrows the active exception, so this must be called inside a catch handler.
    throw;
  } catch (const Exception& e) {
    return {e.name(), e.reason()};
  } catch (const std::bad_alloc& e) {
    return {"MallocException", e.what()};
  } catch (const std::exception& e) {
    return {kGenericException, e.what()};
  } catch (...) {
    return {kGenericException, "unknown exception"};
  }
}

}  // namespace platform
