#pragma once
// Temporary copies of the sample printer's PPD whose resource lists are
// grown until the file reaches a given size, the way a print server with
// many resources would fill them: every list's entries repeated with the
// first text numbered. Each size is written once per process and removed at
// exit.

#include <cstddef>
#include <string>
#include <vector>

namespace kzbench {

class GrownPpd {
 public:
  // The path of a copy of about `bytes` bytes (never below the sample's size).
  static const std::string& path(std::size_t bytes);
  // The names of the sample's resource lists, in file-name order.
  static const std::vector<std::string>& listNames();
};

}  // namespace kzbench
