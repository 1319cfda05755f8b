#pragma once
// Every option a user can set from the host, as `lpoptions -l` shows a
// queue's: the PPD's options with their choices in the PPD's spelling, then
// the panel's own option controls. Names and choices match without regard
// to case, as libcups matches them, and are written as the PPD or the panel
// spells them.

#include <cups/ppd.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/PanelUser.h"
#include "platform/print/PrintSettings.h"

namespace kzhost {

struct HostOption {
  std::string key;
  std::string title;
  std::vector<std::pair<std::string, std::string>> choices;  // value, title; empty: free text
  std::string value;
  bool fromPpd = false;
  bool enabled = true;
  bool hidden = false;
};

class OptionCatalog {
 public:
  // The PPD's options with the settings' current choices, then the panel's
  // controls of other keys.
  OptionCatalog(ppd_file_t* ppd, const platform::print::PrintSettings& settings,
                const std::vector<PanelOption>& panelOptions);

  const std::vector<HostOption>& options() const { return options_; }
  const HostOption* find(std::string_view name) const;
  // The value as the option spells it: a choice found without regard to
  // case, or any text for a text option; none when the option offers no such choice.
  static std::optional<std::string> spelling(const HostOption& option, std::string_view value);

  // One line an option: "KEY/TITLE: CHOICE *CURRENT CHOICE", a text option
  // "KEY/TITLE: (text) *VALUE"; " (disabled)" or " (hidden)" at the end of
  // an option the panel does not let the user change now.
  std::string listing() const;

  // The PPD's choice of an option, both found without regard to case: the
  // option's keyword and the choice as the PPD spells them.
  static std::optional<std::pair<std::string, std::string>> ppdChoice(ppd_file_t* ppd, std::string_view key,
                                                                      std::string_view value);

 private:
  std::vector<HostOption> options_;
};

}  // namespace kzhost
