/*
 * Builds the host's option list from a PPD and the panel's controls, and matches names and values
 * without regard to case. The constructor walks the PPD's options first, then appends the panel
 * controls whose keys no PPD option claims. find, spelling and ppdChoice each try an exact match
 * before a case-insensitive one, so an exact spelling wins over a look-alike that differs only in
 * case.
 */
#include "host/OptionCatalog.h"

#include <string.h>
#include <strings.h>

#include <set>

// libcups' PPD interface is deprecated but is the one that reads a PPD.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace kzhost {

namespace {

// The equal-length test lets strncasecmp compare whole strings, so "A" never matches "AB".
bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

OptionCatalog::OptionCatalog(ppd_file_t* ppd, const platform::print::PrintSettings& settings,
                             const std::vector<PanelOption>& panelOptions) {
  // Case-insensitive ordering, so a panel key "duplex" is skipped when the PPD already has
  // "Duplex".
  std::set<std::string, decltype([](const std::string& a, const std::string& b) {
             return strcasecmp(a.c_str(), b.c_str()) < 0;
           })>
      ppdKeys;
  for (ppd_option_t* ppdOption = ppd ? ppdFirstOption(ppd) : nullptr; ppdOption;
       ppdOption = ppdNextOption(ppd)) {
    HostOption option;
    option.key = ppdOption->keyword;
    option.title = ppdOption->text[0] ? ppdOption->text : ppdOption->keyword;
    option.fromPpd = true;
    for (int c = 0; c < ppdOption->num_choices; ++c)
      option.choices.emplace_back(ppdOption->choices[c].choice, ppdOption->choices[c].text);
    // A string in the settings wins even if it is none of the PPD's choices; an absent or
    // non-string value falls back to the PPD's marked choice, and with neither the value stays
    // empty.
    if (const platform::Value* saved = settings.find(option.key); saved && saved->isString())
      option.value = saved->asString();
    else if (ppd_choice_t* marked = ppdFindMarkedChoice(ppd, ppdOption->keyword))
      option.value = marked->choice;
    ppdKeys.insert(option.key);
    options_.push_back(std::move(option));
  }
  for (const PanelOption& control : panelOptions) {
    if (ppdKeys.contains(control.key)) continue;
    HostOption option;
    option.key = control.key;
    option.title = control.title.empty() ? control.key : control.title;
    option.choices = control.choices;
    option.value = control.value;
    option.enabled = control.enabled;
    option.hidden = control.hidden;
    options_.push_back(std::move(option));
  }
}

const HostOption* OptionCatalog::find(std::string_view name) const {
  // An exact match first: the panel's keys may differ only in case.
  for (const HostOption& option : options_)
    if (option.key == name) return &option;
  for (const HostOption& option : options_)
    if (sameText(option.key, name)) return &option;
  return nullptr;
}

std::optional<std::string> OptionCatalog::spelling(const HostOption& option, std::string_view value) {
  // A free-text option accepts any value unchanged.
  if (option.choices.empty()) return std::string(value);
  for (const auto& [choice, title] : option.choices)
    if (choice == value) return choice;
  for (const auto& [choice, title] : option.choices)
    if (sameText(choice, value)) return choice;
  return std::nullopt;
}

std::string OptionCatalog::listing() const {
  std::string text;
  for (const HostOption& option : options_) {
    // Example: key Duplex, title "2-Sided", choices None and DuplexNoTumble with DuplexNoTumble
    // current gives "Duplex/2-Sided: None *DuplexNoTumble".
    text += option.key + "/" + option.title + ":";
    if (option.choices.empty()) {
      text += " (text) *" + option.value;
    } else {
      for (const auto& [choice, title] : option.choices)
        text += (choice == option.value ? " *" : " ") + choice;
    }
    // Hidden is reported in place of disabled when both hold.
    if (option.hidden)
      text += " (hidden)";
    else if (!option.enabled)
      text += " (disabled)";
    text += "\n";
  }
  return text;
}

std::optional<std::pair<std::string, std::string>> OptionCatalog::ppdChoice(ppd_file_t* ppd,
                                                                            std::string_view key,
                                                                            std::string_view value) {
  // The std::string copies give the C calls the terminated strings a string_view does not promise.
  ppd_option_t* option = ppd ? ppdFindOption(ppd, std::string(key).c_str()) : nullptr;
  ppd_choice_t* choice = option ? ppdFindChoice(option, std::string(value).c_str()) : nullptr;
  // ppdFindChoice does the case-insensitive match; for a value like "custom.4x6in" it yields the
  // Custom choice, and the branch below rebuilds it as "Custom" plus substr(6), ".4x6in", giving
  // "Custom.4x6in".
  if (!choice) return std::nullopt;
  // A custom value ("Custom.WIDTHxHEIGHT") is the PPD's Custom choice with
  // the value it carries, which stays.
  if (!strcmp(choice->choice, "Custom") && value.size() > 7 && !strncasecmp(value.data(), "Custom.", 7))
    return std::pair<std::string, std::string>{option->keyword, "Custom" + std::string(value.substr(6))};
  return std::pair<std::string, std::string>{option->keyword, choice->choice};
}

}  // namespace kzhost

#pragma GCC diagnostic pop
