#pragma once
// The PPD's own constraints (UIConstraints and cupsUIConstraints), checked
// with libcups after the panel's rules have run, as a print dialog checks
// them before it prints: the panel knows its own rules, not every pair a
// printer's PPD forbids.

#include <cups/ppd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kzhost {

using PpdChoice = std::pair<std::string, std::string>;  // main keyword, choice

struct PpdConflict {
  PpdChoice first;
  PpdChoice second;
  // "TNMediaType=Envelope with StapleMode=TopLeftCorner"
  std::string describe() const;
};

class PpdConstraints {
 public:
  // Borrows the PPD: its marks are set here to the choices handed in.
  explicit PpdConstraints(ppd_file_t* ppd) : ppd_(ppd) {}

  // Marks the defaults, then each choice the PPD has (others are not PPD
  // options and are skipped), and answers every forbidden pair among the
  // marked choices, once each, in the PPD's option order.
  std::vector<PpdConflict> conflicts(const std::vector<PpdChoice>& choices);

  // libcups' resolution of the marked choices, keeping `preferred` where it
  // can: the choices it changes, each with its new choice (in the PPD's
  // option order). None when libcups finds no resolution.
  std::optional<std::vector<PpdChoice>> resolve(const std::optional<PpdChoice>& preferred);

  // The marked choice of an option; empty when none is marked.
  std::string markedChoice(const std::string& option) const;

 private:
  ppd_file_t* ppd_;
};

}  // namespace kzhost
