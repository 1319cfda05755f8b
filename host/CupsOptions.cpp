/*
 * Thin wrappers over cupsAddOption: set replaces a same-named option, while add keeps any existing
 * one.
 */
#include "host/CupsOptions.h"

namespace kzhost {

void CupsOptions::set(const std::string& name, const std::string& value) {
  count_ = cupsAddOption(name.c_str(), value.c_str(), count_, &options_);
}

void CupsOptions::add(const std::string& name, const std::string& value) {
  if (!get(name)) set(name, value);
}

}  // namespace kzhost
