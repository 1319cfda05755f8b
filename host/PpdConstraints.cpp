#include "host/PpdConstraints.h"

#include <cups/cups.h>
#include <strings.h>

#include <memory>
#include <set>

// libcups' PPD interface is deprecated but is the one that reads a PPD's
// constraints; the print dialog uses it too.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace kzhost {

namespace {

// An option array that libcups fills, freed with it.
class OptionArray {
 public:
  OptionArray() = default;
  ~OptionArray() { cupsFreeOptions(count, options); }
  OptionArray(const OptionArray&) = delete;
  OptionArray& operator=(const OptionArray&) = delete;

  int count = 0;
  cups_option_t* options = nullptr;
};

// Every option of the PPD in its own order (groups, then their subgroups).
std::vector<ppd_option_t*> allOptions(ppd_file_t* ppd) {
  std::vector<ppd_option_t*> options;
  for (ppd_option_t* option = ppdFirstOption(ppd); option; option = ppdNextOption(ppd))
    options.push_back(option);
  return options;
}

}  // namespace

std::string PpdConflict::describe() const {
  return first.first + "=" + first.second + " with " + second.first + "=" + second.second;
}

std::string PpdConstraints::markedChoice(const std::string& option) const {
  ppd_choice_t* choice = ppdFindMarkedChoice(ppd_, option.c_str());
  return choice ? choice->choice : "";
}

std::vector<PpdConflict> PpdConstraints::conflicts(const std::vector<PpdChoice>& choices) {
  ppdMarkDefaults(ppd_);
  for (const auto& [option, choice] : choices)
    if (ppdFindChoice(ppdFindOption(ppd_, option.c_str()), choice.c_str()))
      ppdMarkOption(ppd_, option.c_str(), choice.c_str());

  std::vector<PpdConflict> found;
  if (ppdConflicts(ppd_) == 0) return found;
  // libcups answers, for any option, the options of every active
  // constraint; a pair is two options that each name the other.
  std::vector<std::pair<PpdChoice, std::set<std::string>>> named;
  for (ppd_option_t* option : allOptions(ppd_)) {
    const std::string marked = markedChoice(option->keyword);
    if (marked.empty()) continue;
    OptionArray others;
    others.count = cupsGetConflicts(ppd_, option->keyword, marked.c_str(), &others.options);
    std::set<std::string> names;
    for (int i = 0; i < others.count; ++i)
      if (strcasecmp(others.options[i].name, option->keyword)) names.insert(others.options[i].name);
    if (!names.empty()) named.push_back({{option->keyword, marked}, std::move(names)});
  }
  for (std::size_t a = 0; a < named.size(); ++a)
    for (std::size_t b = a + 1; b < named.size(); ++b)
      if (named[a].second.contains(named[b].first.first) && named[b].second.contains(named[a].first.first))
        found.push_back({named[a].first, named[b].first});
  return found;
}

std::optional<std::vector<PpdChoice>> PpdConstraints::resolve(const std::optional<PpdChoice>& preferred) {
  OptionArray changes;
  const char* option = preferred ? preferred->first.c_str() : nullptr;
  const char* choice = preferred ? preferred->second.c_str() : nullptr;
  if (!cupsResolveConflicts(ppd_, option, choice, &changes.count, &changes.options)) return std::nullopt;

  // libcups answers the options to set, the kept one among them; only those
  // whose choice differs from the marked one are changes.
  std::vector<PpdChoice> changed;
  for (ppd_option_t* ppdOption : allOptions(ppd_)) {
    const char* value = cupsGetOption(ppdOption->keyword, changes.count, changes.options);
    if (!value || markedChoice(ppdOption->keyword) == value) continue;
    changed.emplace_back(ppdOption->keyword, value);
  }
  for (const auto& [name, value] : changed) ppdMarkOption(ppd_, name.c_str(), value.c_str());
  return changed;
}

}  // namespace kzhost

#pragma GCC diagnostic pop
