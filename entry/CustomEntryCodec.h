#pragma once
// How the panel's options travel through the print settings. On save each
// option either goes to the print dialog as a PPD choice or, when it is no
// choice of the PPD option of the same name, into an escaped custom entry
// while the PPD gets the option's default. Restore reads them back: the custom
// entry first, else the PPD dictionary, else the PPD's marked choice.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"
#include "platform/print/Ticket.h"

namespace ComTavRinKZ2M4_Plugin {

class PpdFile;
class PrintSettingsStore;

class CustomEntryCodec {
 public:
  using Ticket = platform::print::Ticket;
  // Whether the PPD has the main keyword with that choice, or at all when no
  // choice is given.
  using PpdLookup = std::function<bool(std::string_view mainKeyword, std::optional<std::string_view> choice)>;
  // Takes a PPD choice when no PPD dictionary is given; none drops it.
  using ChoiceSink = std::function<void(const std::string& mainKeyword, const std::string& choice)>;

  // The store must outlive the codec.
  CustomEntryCodec(PrintSettingsStore& store, PpdLookup isExistsInPpd, ChoiceSink dialog);

  // "%" → "%x25", "'" → "%x27", "," → "%x2C" in one left-to-right scan, and back.
  static std::string escape(std::string_view value);
  static std::string unescape(std::string_view value);

  // Routes every option of a canonical PrintOption; `defaults` gives what the
  // PPD gets for an option stored as a custom entry.
  void saveOptions(Ticket* ticket, const platform::Dictionary& printOption,
                   const platform::Dictionary* defaults, platform::Dictionary* ppdDictionary);
  void saveOption(Ticket* ticket, const std::string& key, const platform::Value& value,
                  const platform::Dictionary* defaults, platform::Dictionary* ppdDictionary);
  // Replaces each option's value by what was stored for it; an option with
  // nothing stored keeps its value.
  void restoreOptions(Ticket* ticket, platform::Dictionary& printOption,
                      const platform::Dictionary* ppdDictionary, const PpdFile* ppd);

 private:
  void handOn(const std::string& key, const std::string& choice, platform::Dictionary* ppdDictionary);

  PrintSettingsStore& _store;
  PpdLookup _isExistsInPpd;
  ChoiceSink _dialog;
};

}  // namespace ComTavRinKZ2M4_Plugin
