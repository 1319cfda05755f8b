#pragma once
// One shape of text formatter: what it counts (bytes or characters), whether
// it keeps its value escaped, and whether it allows only a set of characters.
// The eight Max...Formatter classes are this template with their shape and
// their place in the class tree; the shape alone decides which of the
// family's names (minBytes or minLength, setMaxBytesFormatter or
// setMaxLengthFormatter ...) a class offers.
//
// Self is the class being declared (the factories make and answer a Self),
// Base the class it derives from: TextLimitFormatter for the two roots, the
// root for the character-set and escape classes, the escape class for the
// class with both.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/CharacterSet.h"
#include "util/TextLimitFormatter.h"

namespace ComTavRinKZ2M4_Plugin {

struct TextLimitShape {
  TextLimitCount count = TextLimitCount::Bytes;
  bool escape = false;
  bool characterSet = false;
};

template <class Self, class Base, TextLimitShape kShape>
class TextLimitFormatterOf : public Base {
  static constexpr bool kBytes = kShape.count == TextLimitCount::Bytes;
  static constexpr bool kLength = !kBytes;
  static constexpr bool kSet = kShape.characterSet;
  using Field = platform::ui::TextField;
  using CharacterSet = platform::CharacterSet;

 public:
  TextLimitFormatterOf(std::uint32_t minimum, std::uint32_t maximum) requires(!kSet)
      : Base(minimum, maximum, std::optional<CharacterSet>()) {}
  TextLimitFormatterOf(std::uint32_t minimum, std::uint32_t maximum, CharacterSet characterSet) requires(kSet)
      : Base(minimum, maximum, std::optional<CharacterSet>(std::move(characterSet))) {}

  // The factories: a new formatter made the field's formatter and delegate
  // (only made without a field); the short forms have the minimum 0.
  static std::shared_ptr<Self> setLengthFormatter(Field* field, std::uint32_t minimum,
                                                  std::uint32_t maximum) requires(!kSet) {
    return TextLimitFormatter::makeFor<Self>(field, minimum, maximum);
  }
  static std::shared_ptr<Self> setMaxBytesFormatter(Field* field,
                                                    std::uint32_t maxBytes) requires(kBytes && !kSet) {
    return TextLimitFormatter::makeFor<Self>(field, 0u, maxBytes);
  }
  static std::shared_ptr<Self> setMaxBytesFormatter(
      Field* field, std::uint32_t minBytes, std::uint32_t maxBytes,
      const CharacterSet& characterSet) requires(kBytes&& kSet && !kShape.escape) {
    return TextLimitFormatter::makeFor<Self>(field, minBytes, maxBytes, characterSet);
  }
  static std::shared_ptr<Self> setMaxBytesFormatter(
      Field* field, std::uint32_t maxBytes, const CharacterSet& characterSet) requires(kBytes&& kSet) {
    return TextLimitFormatter::makeFor<Self>(field, 0u, maxBytes, characterSet);
  }
  static std::shared_ptr<Self> setMaxLengthFormatter(Field* field,
                                                     std::uint32_t maxLength) requires(kLength && !kSet) {
    return TextLimitFormatter::makeFor<Self>(field, 0u, maxLength);
  }
  static std::shared_ptr<Self> setMaxLengthFormatter(
      Field* field, std::uint32_t minLength, std::uint32_t maxLength,
      const CharacterSet& characterSet) requires(kLength&& kSet && !kShape.escape) {
    return TextLimitFormatter::makeFor<Self>(field, minLength, maxLength, characterSet);
  }
  static std::shared_ptr<Self> setMaxLengthFormatter(
      Field* field, std::uint32_t maxLength, const CharacterSet& characterSet) requires(kLength&& kSet) {
    return TextLimitFormatter::makeFor<Self>(field, 0u, maxLength, characterSet);
  }

  std::uint32_t minBytes() const requires(kBytes) { return this->minimum(); }
  std::uint32_t maxBytes() const requires(kBytes) { return this->maximum(); }
  std::uint32_t minLength() const requires(kLength) { return this->minimum(); }
  std::uint32_t maxLength() const requires(kLength) { return this->maximum(); }
  std::size_t countOf(std::string_view text) const override {
    return TextLimitFormatter::count(text, kShape.count);
  }

  const CharacterSet& characterSet() const requires(kSet) { return *this->allowedCharacters(); }

  // The escape rules, open to whoever attaches the formatter.
  StringEscapeConverter& escapeConverter() requires(kShape.escape) {
    return TextLimitFormatter::escapeConverter();
  }
  const StringEscapeConverter& escapeConverter() const requires(kShape.escape) {
    return TextLimitFormatter::escapeConverter();
  }
  void replace(std::string original, std::string escaped) requires(kShape.escape) {
    TextLimitFormatter::replace(std::move(original), std::move(escaped));
  }

 protected:
  // For the classes derived from this one, which bring their own set (or none).
  TextLimitFormatterOf(std::uint32_t minimum, std::uint32_t maximum, std::optional<CharacterSet> characterSet)
      : Base(minimum, maximum, std::move(characterSet)) {}

  std::string nullObjectMessage() const override {
    return kBytes ? "NULL Object pointer to MaxBytesFormatter" : "NULL Object pointer to MaxLengthFormatter";
  }
};

}  // namespace ComTavRinKZ2M4_Plugin
