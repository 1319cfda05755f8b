#pragma once
// Owns a libcups option array (cupsAddOption grows it, cupsFreeOptions frees it).

#include <cups/cups.h>

#include <string>

namespace kzhost {

class CupsOptions {
 public:
  CupsOptions() = default;
  ~CupsOptions() { cupsFreeOptions(count_, options_); }
  CupsOptions(const CupsOptions&) = delete;
  CupsOptions& operator=(const CupsOptions&) = delete;

  // Adds or replaces the option.
  void set(const std::string& name, const std::string& value);
  // Adds the option unless one of that name is there already.
  void add(const std::string& name, const std::string& value);
  const char* get(const std::string& name) const { return cupsGetOption(name.c_str(), count_, options_); }

  int count() const { return count_; }
  cups_option_t* data() const { return options_; }

 private:
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

}  // namespace kzhost
