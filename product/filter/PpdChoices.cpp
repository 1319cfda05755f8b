/*
 * Finds the job's resulting choice for each PPD option: the PPD is opened and its defaults marked,
 * the job's options that name a PPD option with one of its choices are marked over them, and the
 * groups are walked for each option's marked choice. PpdCloser and OptionsDeleter release the
 * libcups objects on every return path.
 */
#include "product/filter/PpdChoices.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <memory>

// The PPD is the printer's description that CUPS hands every filter.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace kzfilter {

namespace {

struct PpdCloser {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

// Carries the count cupsParseOptions returned, which cupsFreeOptions needs along with the array.
struct OptionsDeleter {
  int count;
  void operator()(cups_option_t* options) const { cupsFreeOptions(count, options); }
};

void collect(ppd_file_t* ppd, const ppd_group_t& group,
             std::vector<std::pair<std::string, std::string>>& out) {
  for (int o = 0; o < group.num_options; ++o)
    if (const ppd_choice_t* marked = ppdFindMarkedChoice(ppd, group.options[o].keyword))
      out.emplace_back(group.options[o].keyword, marked->choice);
  // Subgroups follow their group's own options, flattening the PPD's nesting depth first.
  for (int s = 0; s < group.num_subgroups; ++s) collect(ppd, group.subgroups[s], out);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> PpdChoices::ofJob(const char* ppdPath, const char* options) {
  std::vector<std::pair<std::string, std::string>> choices;
  if (!ppdPath) return choices;
  std::unique_ptr<ppd_file_t, PpdCloser> ppd(ppdOpenFile(ppdPath));
  if (!ppd) return choices;
  ppdMarkDefaults(ppd.get());
  cups_option_t* parsed = nullptr;
  // Without options the count is 0 and parsed stays null, so the marking loop does nothing.
  const int count = options ? cupsParseOptions(options, 0, &parsed) : 0;
  std::unique_ptr<cups_option_t, OptionsDeleter> owner(parsed, OptionsDeleter{count});
  // Only the PPD's own options: the job's IPP attributes (sides, media...)
  // are the printer's to map, not ours to guess.
  for (int i = 0; i < count; ++i)
    if (parsed[i].value && ppdFindChoice(ppdFindOption(ppd.get(), parsed[i].name), parsed[i].value))
      ppdMarkOption(ppd.get(), parsed[i].name, parsed[i].value);
  // Options without a marked choice are left out of the result.
  for (int g = 0; g < ppd->num_groups; ++g) collect(ppd.get(), ppd->groups[g], choices);
  return choices;
}

}  // namespace kzfilter

#pragma GCC diagnostic pop
