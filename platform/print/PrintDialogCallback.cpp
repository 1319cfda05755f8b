/*
 * Applies a PPD choice from the dialog: it refuses when not answering or given empty text, checks
 * the choice in the borrowed PPD, marks it, and stores it in the print settings.
 */
#include "platform/print/PrintDialogCallback.h"

#include <string>

namespace platform::print {

// CUPS 2 deprecates the PPD API, but the dialog marks choices in the printer's PPD itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

bool ppdHasChoice(ppd_file_t* ppd, const std::string& keyword, const std::string& choice) {
  ppd_option_t* option = ppdFindOption(ppd, keyword.c_str());
  if (!option) return false;
  if (ppdFindChoice(option, choice.c_str())) return true;
  // A "Custom." choice is accepted when the option has a custom form.
  return choice.starts_with("Custom.") && ppdFindCustomOption(ppd, keyword.c_str());
}

}  // namespace

bool PrintDialogCallback::willChangePPDOptionKeyValue(std::string_view mainKeyword, std::string_view choice) {
  if (!answersWillChangePPDOptionKeyValue() || mainKeyword.empty() || choice.empty()) return false;
  std::string keyword(mainKeyword), value(choice);
  // With no PPD the choice goes unchecked, and only the print settings receive it.
  if (ppd_file_t* ppd = ppdFile()) {
    if (!ppdHasChoice(ppd, keyword, value)) return false;
    ppdMarkOption(ppd, keyword.c_str(), value.c_str());
  }
  if (auto settings = printSettings()) PMPrintSettingsSetValue(settings.get(), keyword, Value(value));
  return true;
}

#pragma GCC diagnostic pop

}  // namespace platform::print
