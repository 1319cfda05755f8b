/*
 * Moves the panel's options between the print dialog's PPD choices and custom entries in the print
 * settings, and back again. saveOption turns each value into text and asks the PPD lookup whether
 * that text is a choice of the option with the same key. A choice goes to the PPD dictionary, or
 * to the dialog sink when there is no dictionary, and any custom entry already stored for the key
 * is cleared. Any other value is stored as a custom entry, and the PPD gets the option's default.
 * restoreOptions reads the same keys back, looking first at the custom entries.
 */
#include "entry/CustomEntryCodec.h"

#include "entry/PrintSettingsStore.h"
#include "options/PpdFile.h"
#include "util/StringEscapeConverter.h"

namespace ComTavRinKZ2M4_Plugin {

using platform::Dictionary;
using platform::Value;

namespace {

const StringEscapeConverter& customValueConverter() {
  // Built by the lambda on the first call only; C++ makes the initialisation of a function-local
  // static happen exactly once.
  static const StringEscapeConverter converter = [] {
    StringEscapeConverter c;
    c.replace("%", "%x25");
    c.replace("'", "%x27");
    // For example, "a,b" escapes to "a%x2Cb", and unescaping gives "a,b" again.
    c.replace(",", "%x2C");
    return c;
  }();
  return converter;
}

// How booleans travel wherever text is required.
std::string textOf(const Value& value) {
  if (value.isBool()) return platform::boolText(value.asBool());
  return value.toText();
}

}  // namespace

CustomEntryCodec::CustomEntryCodec(PrintSettingsStore& store, PpdLookup isExistsInPpd, ChoiceSink dialog)
    : _store(store), _isExistsInPpd(std::move(isExistsInPpd)), _dialog(std::move(dialog)) {}

std::string CustomEntryCodec::escape(std::string_view value) { return customValueConverter().escape(value); }

std::string CustomEntryCodec::unescape(std::string_view value) {
  return customValueConverter().unEscape(value);
}

void CustomEntryCodec::handOn(const std::string& key, const std::string& choice, Dictionary* ppdDictionary) {
  // A PPD dictionary wins over the dialog sink; with neither of them, the choice is dropped.
  if (ppdDictionary)
    (*ppdDictionary)[key] = choice;
  else if (_dialog)
    _dialog(key, choice);
}

void CustomEntryCodec::saveOptions(Ticket* ticket, const Dictionary& printOption, const Dictionary* defaults,
                                   Dictionary* ppdDictionary) {
  for (const auto& [key, value] : printOption) saveOption(ticket, key, value, defaults, ppdDictionary);
}

void CustomEntryCodec::saveOption(Ticket* ticket, const std::string& key, const Value& value,
                                  const Dictionary* defaults, Dictionary* ppdDictionary) {
  std::string text = textOf(value);
  // The lookup is given the value's text, so a boolean is matched as the text boolText gives.
  if (_isExistsInPpd(key, std::string_view(text))) {
    handOn(key, text, ppdDictionary);
    // A custom entry left by an earlier save would win over the choice on restore.
    std::optional<std::string> existing;
    // The entry is cleared only when it can be read and is there, so an option that was never
    // stored as custom causes no write.
    if (_store.getCustomString(ticket, key, &existing) == platform::print::noErr && existing)
      _store.setCustomString(ticket, key, std::nullopt);
    return;
  }
  // The text is stored as it is; this path does not escape it.
  _store.setCustomString(ticket, key, text);
  // When the PPD knows the keyword, it gets the default from `defaults`. If `defaults` is null or
  // lacks the key, the PPD dictionary is left unchanged.
  if (_isExistsInPpd(key, std::nullopt)) {
    if (const Value* d = defaults ? platform::dictFind(*defaults, key) : nullptr)
      handOn(key, textOf(*d), ppdDictionary);
  } else if (ppdDictionary) {
    // A keyword that the PPD does not know must not keep an older value in the dictionary.
    ppdDictionary->erase(key);
  }
}

void CustomEntryCodec::restoreOptions(Ticket* ticket, Dictionary& printOption,
                                      const Dictionary* ppdDictionary, const PpdFile* ppd) {
  for (auto& [key, value] : printOption) {
    std::optional<std::string> custom;
    if (_store.getCustomString(ticket, key, &custom) == platform::print::noErr && custom) {
      // A custom entry is taken as a string, so an option saved from a boolean comes back as its
      // text.
      value = *custom;
    } else if (const Value* v = ppdDictionary ? platform::dictFind(*ppdDictionary, key) : nullptr) {
      value = *v;
    } else if (ppd) {
      Value marked = ppd->findMarkedChoice(key);
      // A none from the PPD leaves the option with the value it had.
      if (!marked.isNone()) value = std::move(marked);
    }
  }
}

}  // namespace ComTavRinKZ2M4_Plugin
