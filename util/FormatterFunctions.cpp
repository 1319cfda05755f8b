/*
 * Builds the four kinds of text-limit formatter for a field through one template, gives the
 * escaping kinds the shared escape rules, and writes the limit into the field's placeholder and
 * tool tip. The order of the escape rules depends on a process-wide language source, kept in a
 * function-local static and swapped with setEscapeRuleLanguageSource. The public attach functions
 * only choose a plain class and its character-set class and forward to attachFormatter.
 */
#include "util/FormatterFunctions.h"

#include <utility>

#include "platform/Format.h"
#include "util/MaxBytesFormatterWithCharacterSet.h"
#include "util/MaxBytesFormatterWithEscapeAndCharacterSet.h"
#include "util/MaxLengthFormatterWithCharacterSet.h"
#include "util/MaxLengthFormatterWithEscapeAndCharacterSet.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

const char* const kYenSign = "\u00A5";
const char* const kBackslash = "\\";
const char* const kTwoBackslashes = "\\\\";

// A function's own static: the preferences register their source while the
// library's objects are initialized, in no order against this file.
std::function<bool()>& escapeRuleLanguageSource() {
  static std::function<bool()> source;
  return source;
}

// The overload is chosen by the template's Plain type, not the object's dynamic class, so a
// character-set subclass gets the same rules as its plain class; the non-escaping kinds bind here,
// through their TextLimitFormatter base, and get no rules.
void attachEscapeRuleTo(TextLimitFormatter&) {}
void attachEscapeRuleTo(MaxBytesFormatterWithEscape& formatter) {
  attachEscapeRule(formatter.escapeConverter());
}
void attachEscapeRuleTo(MaxLengthFormatterWithEscape& formatter) {
  attachEscapeRule(formatter.escapeConverter());
}

// The plain class, or with a character set its subclass that refuses other
// characters; minimum 0; the escaping classes get the usual rules.
template <class Plain, class WithSet>
std::shared_ptr<Plain> attachFormatter(platform::ui::TextField* field, std::uint32_t limit,
                                       const std::optional<std::string>& placeholderFormat,
                                       const std::optional<platform::CharacterSet>& characterSet) {
  // Without a field nothing is made, so neither rules nor placeholder are set.
  if (!field) return nullptr;
  std::shared_ptr<Plain> formatter;
  // makeFor<WithSet> fits into a pointer to Plain because each character-set class derives from
  // its plain class.
  if (characterSet)
    formatter = TextLimitFormatter::makeFor<WithSet>(field, 0u, limit, *characterSet);
  else
    formatter = TextLimitFormatter::makeFor<Plain>(field, 0u, limit);
  // Rules are added only after construction, so an escaping formatter has none before this line.
  attachEscapeRuleTo(*formatter);
  setPlaceholderStringAndToolTip(field, limit, placeholderFormat);
  return formatter;
}

}  // namespace

void setPlaceholderStringAndToolTip(platform::ui::TextField* field, std::uint32_t limit,
                                    const std::optional<std::string>& format) {
  if (!field || !format) return;
  // One text serves as both tool tip and placeholder, so the two always match.
  const std::string text = platform::format(*format, limit);
  field->setToolTip(text);
  field->setPlaceholderString(text);
}

void attachEscapeRule(StringEscapeConverter& converter, bool japanesePreferred) {
  // The first rule that matches wins, also when reading back: "\\" becomes
  // whichever of the two comes first.
  if (japanesePreferred) {
    // Yen sign first: "\\" reads back as the yen sign.
    converter.replace(kYenSign, kTwoBackslashes);
    converter.replace(kBackslash, kTwoBackslashes);
  } else {
    // Backslash first: "\\" reads back as a backslash.
    converter.replace(kBackslash, kTwoBackslashes);
    converter.replace(kYenSign, kTwoBackslashes);
  }
  // A double quote gains a backslash before it, so say "hi" is kept as say \"hi\".
  converter.replace("\"", "\\\"");
  converter.replace("\n", "\\n");
  // The line separator is kept as \n too, and reads back as a line feed, the first rule for \n.
  converter.replace("\u2028", "\\n");
}

void attachEscapeRule(StringEscapeConverter& converter) {
  const std::function<bool()>& source = escapeRuleLanguageSource();
  // An unset source counts as not Japanese; the source is asked on every call, so a changed
  // preference reaches only converters set up afterwards.
  attachEscapeRule(converter, source && source());
}

std::function<bool()> setEscapeRuleLanguageSource(std::function<bool()> isJapanesePreferred) {
  // std::exchange stores the new source and hands back the old one so a caller can restore it; an
  // empty function returns to the backslash-first order.
  return std::exchange(escapeRuleLanguageSource(), std::move(isJapanesePreferred));
}

std::shared_ptr<MaxBytesFormatter> attachMaxBytesFormatter(
    platform::ui::TextField* field, std::uint32_t maxBytes,
    const std::optional<std::string>& placeholderFormat,
    const std::optional<platform::CharacterSet>& characterSet) {
  // The four public functions differ only in the class pair they give attachFormatter.
  return attachFormatter<MaxBytesFormatter, MaxBytesFormatterWithCharacterSet>(
      field, maxBytes, placeholderFormat, characterSet);
}

std::shared_ptr<MaxBytesFormatterWithEscape> attachMaxBytesFormatterWithEscape(
    platform::ui::TextField* field, std::uint32_t maxBytes,
    const std::optional<std::string>& placeholderFormat,
    const std::optional<platform::CharacterSet>& characterSet) {
  return attachFormatter<MaxBytesFormatterWithEscape, MaxBytesFormatterWithEscapeAndCharacterSet>(
      field, maxBytes, placeholderFormat, characterSet);
}

std::shared_ptr<MaxLengthFormatter> attachMaxLengthFormatter(
    platform::ui::TextField* field, std::uint32_t maxLength,
    const std::optional<std::string>& placeholderFormat,
    const std::optional<platform::CharacterSet>& characterSet) {
  return attachFormatter<MaxLengthFormatter, MaxLengthFormatterWithCharacterSet>(
      field, maxLength, placeholderFormat, characterSet);
}

std::shared_ptr<MaxLengthFormatterWithEscape> attachMaxLengthFormatterWithEscape(
    platform::ui::TextField* field, std::uint32_t maxLength,
    const std::optional<std::string>& placeholderFormat,
    const std::optional<platform::CharacterSet>& characterSet) {
  return attachFormatter<MaxLengthFormatterWithEscape, MaxLengthFormatterWithEscapeAndCharacterSet>(
      field, maxLength, placeholderFormat, characterSet);
}

}  // namespace ComTavRinKZ2M4_Plugin
