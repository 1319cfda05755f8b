#pragma once
// One call to limit a text field: a formatter (also the field's delegate),
// optionally the usual escape rules, and the limit in the field's
// placeholder and tool tip.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/CharacterSet.h"
#include "platform/ui/TextField.h"
#include "util/MaxBytesFormatter.h"
#include "util/MaxBytesFormatterWithEscape.h"
#include "util/MaxLengthFormatter.h"
#include "util/MaxLengthFormatterWithEscape.h"
#include "util/StringEscapeConverter.h"

namespace ComTavRinKZ2M4_Plugin {

// The format filled with the limit becomes the field's tool tip and
// placeholder; nothing without a field or a format.
void setPlaceholderStringAndToolTip(platform::ui::TextField* field, std::uint32_t limit,
                                    const std::optional<std::string>& format);

// The rules that keep a text in one line and inside double quotes: backslash
// and yen sign (the same key on Japanese keyboards, so both become "\\" and
// "\\" reads back as the yen sign when the user prefers Japanese, else as a
// backslash), double quote → \", line feed and line separator → \n.
void attachEscapeRule(StringEscapeConverter& converter, bool japanesePreferred);
// For the language the process-wide preferences prefer, as the source set
// below answers it (the non-Japanese order while none is set). The
// preferences live above this folder, so they register themselves here
// rather than being asked by name.
void attachEscapeRule(StringEscapeConverter& converter);
// Answers the source it replaces.
std::function<bool()> setEscapeRuleLanguageSource(std::function<bool()> isJapanesePreferred);

// Each makes the formatter (with the character set, when one is given, the
// subclass that refuses characters outside it; minimum 0), attaches it to the
// field and sets the placeholder. None and nothing done without a field.
std::shared_ptr<MaxBytesFormatter> attachMaxBytesFormatter(
    platform::ui::TextField* field, std::uint32_t maxBytes,
    const std::optional<std::string>& placeholderFormat,
    const std::optional<platform::CharacterSet>& characterSet = std::nullopt);
// With the escape rules of attachEscapeRule.
std::shared_ptr<MaxBytesFormatterWithEscape> attachMaxBytesFormatterWithEscape(
    platform::ui::TextField* field, std::uint32_t maxBytes,
    const std::optional<std::string>& placeholderFormat,
    const std::optional<platform::CharacterSet>& characterSet = std::nullopt);
std::shared_ptr<MaxLengthFormatter> attachMaxLengthFormatter(
    platform::ui::TextField* field, std::uint32_t maxLength,
    const std::optional<std::string>& placeholderFormat,
    const std::optional<platform::CharacterSet>& characterSet = std::nullopt);
std::shared_ptr<MaxLengthFormatterWithEscape> attachMaxLengthFormatterWithEscape(
    platform::ui::TextField* field, std::uint32_t maxLength,
    const std::optional<std::string>& placeholderFormat,
    const std::optional<platform::CharacterSet>& characterSet = std::nullopt);

}  // namespace ComTavRinKZ2M4_Plugin
