#pragma once
// The job's choice of every option of the printer's PPD: the PPD's defaults
// with the job's options marked over them, as the printer would apply them.

#include <string>
#include <utility>
#include <vector>

namespace kzfilter {

class PpdChoices {
 public:
  // (keyword, choice) in the PPD's order of groups and options; empty when
  // there is no PPD or it cannot be read.
  static std::vector<std::pair<std::string, std::string>> ofJob(const char* ppdPath, const char* options);
};

}  // namespace kzfilter
