// The conversion between the PpdKeyword and InputMgr formats through the
// convert table. The keyword rules, units and imposition live in the other
// PrintOptionConverter*.cpp files.

#include "options/PrintOptionConverter.h"

#include <array>
#include <limits>

#include "favorites/AppPreference.h"
#include "options/DecimalNumber.h"
#include "options/OptionValueReading.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "util/BundleFunctions.h"
#include "util/ResourceFunctions.h"
#include "util/StringFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

using platform::Dictionary;
using platform::Value;

namespace {

// A choice keyword ending in this marker is a pattern item: it stands for a run of numbered
// choices, with the number offset by the item's tag value.
constexpr std::string_view kPatternMarker = "%d";
// The constant is two bytes long, which the fixed replacement length in replaceYenSigns relies on.
constexpr const char* kYenSign = "\xC2\xA5";

// True for "Tray%d" and for "%d" itself; the marker must end the keyword.
bool isPatternKeyword(const std::string& keyword) {
  return keyword.size() >= kPatternMarker.size() &&
         keyword.compare(keyword.size() - kPatternMarker.size(), kPatternMarker.size(), kPatternMarker) == 0;
}

// An item of the table must name its choice; a table that does not is
// product data gone wrong, reported where the conversion catches it.
const std::string& itemOptionKeyword(const Value& item) {
  const Value* keyword = platform::dictFind(item.asDictionary(), "optionKeyword");
  if (!keyword)
    platform::raise(platform::kInvalidArgumentException, "convert item without \"optionKeyword\"");
  return keyword->asString();
}

// Raises when the tag value is absent, or when option_values::integerValue reads no integer from
// it.
std::int64_t itemTagValue(const Value& item) {
  const Value* tag = platform::dictFind(item.asDictionary(), "tagValue");
  std::optional<std::int64_t> value = tag ? option_values::integerValue(*tag) : std::nullopt;
  if (!value)
    platform::raise(platform::kInvalidArgumentException, "convert item without an integer \"tagValue\"");
  return *value;
}

// Hands back the tag value as stored, of any type, for the choice-to-tag-value direction.
const Value& itemTagValueObject(const Value& item) {
  const Value* tag = platform::dictFind(item.asDictionary(), "tagValue");
  if (!tag) platform::raise(platform::kInvalidArgumentException, "convert item without \"tagValue\"");
  return *tag;
}

// Each two-byte sign becomes one backslash, and the search resumes just past it, so "a¥b¥" becomes
// "a\b\".
std::string replaceYenSigns(std::string text) {
  for (std::size_t at = text.find(kYenSign); at != std::string::npos; at = text.find(kYenSign, at + 1))
    text.replace(at, 2, "\\");
  return text;
}

// The number written with the entry's pattern, or plainly without one.
std::optional<std::string> writeNumber(const DecimalNumber& number, const Dictionary& entry) {
  // A pattern that DecimalNumber::format cannot apply gives none, which leaves the conversion
  // without a result.
  if (const std::string* pattern = platform::dictString(entry, "format")) return number.format(*pattern);
  return number.toString();
}

// Only the exact text "Boolean" counts; any other type falls through to the later rules.
bool isBooleanEntry(const Dictionary& entry) {
  const std::string* type = platform::dictString(entry, "tagValueType");
  return type && *type == "Boolean";
}

}  // namespace

// Created on the first call; as a function-local static it is initialised once, even with
// concurrent callers.
std::shared_ptr<PrintOptionConverter> PrintOptionConverter::sharedInstance() {
  static const std::shared_ptr<PrintOptionConverter> shared = std::make_shared<PrintOptionConverter>();
  return shared;
}

bool PrintOptionConverter::mediaTypeWeightValueExist(const Dictionary& printOption) {
  return platform::dictFind(printOption, "MediaTypeWeightValue") == nullptr;
}

// When the preferences give no table name, the answer is none and nothing is logged; a name whose
// resource does not load is logged. Nothing is cached, so a changed preference takes effect on the
// next conversion.
std::optional<Dictionary> PrintOptionConverter::convertTable() const {
  std::optional<std::string> name = AppPreference::sharedInstance()->convertTableFileNameWithAppName();
  if (!name) return std::nullopt;
  std::optional<Dictionary> table = DictionaryNamed(*name, BSPrincipalBundle());
  if (!table) platform::systemLog(platform::format("### ## fail to read convert table \"%@\"", *name));
  return table;
}

// ---------------------------------------------------------------------------
// InputMgr → PpdKeyword

Dictionary PrintOptionConverter::toPpdKeywordFormat(const std::optional<Dictionary>& inputMgr) const {
  // Each tag key is looked up by scanning the whole table, because the table is keyed by main
  // keyword. The extra step runs last, so its colour and save-file keys overwrite whatever the
  // table rows produced for them.
  Dictionary ppdKeyword;
  if (!inputMgr) return ppdKeyword;
  std::optional<Dictionary> table = convertTable();
  if (!table) return ppdKeyword;
  for (const auto& [tagKey, tagValue] : *inputMgr) {
    std::optional<std::string> mainKeyword = _findMainKeyword(*table, tagKey);
    if (!mainKeyword) continue;
    std::optional<Value> optionKeyword = _optionKeyword(table->at(*mainKeyword), tagValue);
    if (optionKeyword) ppdKeyword[*mainKeyword] = std::move(*optionKeyword);
  }
  _extraProcessToPpdKeywordFormat(*inputMgr, *table, ppdKeyword);
  return ppdKeyword;
}

// Answers the first entry met in the table's iteration order whose tag key matches; a later entry
// with the same tag key is never chosen.
std::optional<std::string> PrintOptionConverter::_findMainKeyword(const Dictionary& table,
                                                                  std::string_view tagKey) {
  for (const auto& [mainKeyword, entry] : table) {
    std::optional<std::string> entryTagKey = _inputMgrTagKey(entry);
    if (entryTagKey && *entryTagKey == tagKey) return mainKeyword;
  }
  return std::nullopt;
}

// Entries that are not dictionaries, or that lack a text "tagKey", have none.
std::optional<std::string> PrintOptionConverter::_inputMgrTagKey(const Value& entry) {
  const Dictionary* fields = entry.dictionaryIf();
  if (!fields) return std::nullopt;
  if (const std::string* tagKey = platform::dictString(*fields, "tagKey")) return *tagKey;
  return std::nullopt;
}

// The rules are tried in a fixed order: an "items" array, the Boolean type, a "magnification", a
// "format" pattern, and finally passing the value through. An exception from malformed table data
// is logged and answers none, without the can't-convert log. A none tag value gives no result,
// which is logged.
std::optional<Value> PrintOptionConverter::_optionKeyword(const Value& entry, const Value& tagValue) {
  std::optional<Value> result;
  const Dictionary* fields = entry.dictionaryIf();
  if (fields && !tagValue.isNone()) {
    try {
      if (const Value* items = platform::dictFind(*fields, "items"); items && items->isArray()) {
        // A value that is no number matches no choice (it would otherwise
        // read as 0 and pick the first one).
        const std::optional<std::int64_t> value = option_values::integerValue(tagValue);
        for (const Value& item : items->asArray()) {
          const std::string& keyword = itemOptionKeyword(item);
          // A pattern item ends the search whether or not it produced a choice, so items listed
          // after it are never reached. With "Tray%d" and tag value 1, the value 3 gives "Tray2";
          // a subtraction that overflows gives no choice.
          if (isPatternKeyword(keyword)) {
            std::int64_t number = 0;
            if (value && !__builtin_sub_overflow(*value, itemTagValue(item), &number))
              result = Value(platform::format(keyword, number));
            break;
          }
          if (value && *value == itemTagValue(item)) {
            result = Value(keyword);
            break;
          }
        }
      } else if (isBooleanEntry(*fields)) {
        // Only an integer value of 1 gives true; 0, other numbers and values that read as no
        // integer all give false rather than none.
        result = Value(option_values::integerValue(tagValue) == std::int64_t{1});
      } else if (const Value* magnification = platform::dictFind(*fields, "magnification")) {
        // The tag value is divided by the factor (125 with magnification 10 gives 12.5), then
        // written with the entry's "format" if it has one. If the value or the factor does not
        // read as a decimal, or the division fails, there is no result.
        std::optional<DecimalNumber> value = DecimalNumber::fromValue(tagValue);
        std::optional<DecimalNumber> factor = DecimalNumber::fromValue(*magnification);
        std::optional<DecimalNumber> quotient = value && factor ? value->dividedBy(*factor) : std::nullopt;
        if (quotient)
          if (std::optional<std::string> text = writeNumber(*quotient, *fields)) result = Value(*text);
      } else if (const std::string* pattern = platform::dictString(*fields, "format")) {
        std::optional<DecimalNumber> value = DecimalNumber::fromValue(tagValue);
        if (value)
          if (std::optional<std::string> text = value->format(*pattern)) result = Value(*text);
      } else {
        // Entries matching no rule pass the tag value through unchanged, whatever its type.
        result = tagValue;
      }
    } catch (...) {
      platform::CaughtException caught = platform::describeCurrentException();
      platform::systemLog(
          platform::format("### ## exception caught in _optionKeyword:%@ inputMgrTagValue:%@ %@ %@", entry,
                           tagValue, caught.name, caught.reason));
      return std::nullopt;
    }
  }
  // Applies to every text result, pattern-made and passed-through ones included, after the rule
  // has produced it.
  if (result && result->isString()) result = Value(replaceYenSigns(result->asString()));
  if (!result) {
    std::optional<std::string> tagKey = _inputMgrTagKey(entry);
    platform::systemLog(platform::format("### ## \"%@\" can't convert to optionKeyword for \"%@\"", tagValue,
                                         tagKey ? Value(*tagKey) : Value()));
  }
  return result;
}

// Takes the first run of digits anywhere in the text, not necessarily at its end: "Tray12A" gives
// 12 and "A1B2" gives 1. A minus sign is not read, so "-3" gives 3.
std::optional<std::int64_t> PrintOptionConverter::_suffixNumber(std::string_view text) {
  std::size_t first = text.find_first_of("0123456789");
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t end = text.find_first_not_of("0123456789", first);
  return option_values::integerValue(
      Value(text.substr(first, end == std::string_view::npos ? end : end - first)));
}

// Saturates instead of wrapping: the maximum plus 1 gives the maximum, and the minimum plus -1
// gives the minimum. A b of 0 never overflows, so b's sign alone picks the bound.
std::int64_t PrintOptionConverter::_addNumber(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return sum;
}

void PrintOptionConverter::_extraProcessToPpdKeywordFormat(const Dictionary& inputMgr, const Dictionary&,
                                                           Dictionary& ppdKeyword) {
  if (const Value* colorMode = platform::dictFind(inputMgr, "CL_RGBMD")) {
    // The colour correction carries the automatic sRGB setting and its type
    // with it ("sRGBAutoScene" is automatic, of type "Scene"), as the panel's
    // own rule does when the user picks a correction; values of those keys
    // from anywhere else would contradict it.
    static constexpr std::string_view kAutoSRGB = "sRGBAuto";
    static const std::array<const char*, 8> kColorCorrections = {
        "None",           "sRGB",           "RGB",           "AdobeRGB",
        "sRGBAutoAdjust", "sRGBAutoPerson", "sRGBAutoScene", "sRGBAutoOnSitePhoto"};
    // The two sRGB keys are erased first, so no values from table rows survive. An index outside 0
    // to 7, or one that is not an integer, leaves them unset and leaves TNRGBColorCorrect as the
    // table made it. Index 6 gives "sRGBAutoScene", "True" and "Scene"; index 1 gives "sRGB" and
    // "False", with no type.
    std::optional<std::int64_t> index = option_values::integerValue(*colorMode);
    ppdKeyword.erase("TNSRGBAuto");
    ppdKeyword.erase("TNSRGBAutoType");
    if (index && *index >= 0 && *index < static_cast<std::int64_t>(kColorCorrections.size())) {
      const std::string correction = kColorCorrections[static_cast<std::size_t>(*index)];
      ppdKeyword["TNSRGBAuto"] = correction.starts_with(kAutoSRGB) ? "True" : "False";
      if (correction.starts_with(kAutoSRGB))
        ppdKeyword["TNSRGBAutoType"] = correction.substr(kAutoSRGB.size());
      ppdKeyword["TNRGBColorCorrect"] = correction;
    }
  }
  if (const Value* fileType = platform::dictFind(inputMgr, "SP_SAVEFT")) {
    std::optional<std::int64_t> type = option_values::integerValue(*fileType);
    // The resolution comes from "SP_TFDPI" only when that is at least 1, otherwise it is 600. Type
    // 2 with 1200 gives "PDF1200dpi"; type 1 without a resolution gives "TIFF600dpi". Types other
    // than 0, 1 and 2 leave the table's value.
    std::int64_t resolution = 600;
    if (std::optional<std::int64_t> dpi = option_values::integerValueOf(inputMgr, "SP_TFDPI");
        dpi && *dpi >= 1)
      resolution = *dpi;
    if (type == std::int64_t{0})
      ppdKeyword["TNSaveFile"] = "None";
    else if (type == std::int64_t{1})
      ppdKeyword["TNSaveFile"] = platform::format("%@%@dpi", "TIFF", resolution);
    else if (type == std::int64_t{2})
      ppdKeyword["TNSaveFile"] = platform::format("%@%@dpi", "PDF", resolution);
  }
}

// ---------------------------------------------------------------------------
// PpdKeyword → InputMgr

Dictionary PrintOptionConverter::toInputMgrFormat(const std::optional<Dictionary>& ppdKeyword) const {
  // Unlike the other direction, each main keyword is found directly in the table. A row is written
  // only when it has both a tag key and a converted value, and the extra step runs last.
  Dictionary inputMgr;
  if (!ppdKeyword) return inputMgr;
  std::optional<Dictionary> table = convertTable();
  if (!table) return inputMgr;
  for (const auto& [mainKeyword, optionKeyword] : *ppdKeyword) {
    const Value* entry = platform::dictFind(*table, mainKeyword);
    if (!entry) continue;
    std::optional<std::string> tagKey = _inputMgrTagKey(*entry);
    std::optional<Value> tagValue = _inputMgrTagValue(*entry, optionKeyword);
    if (tagKey && tagValue) inputMgr[*tagKey] = std::move(*tagValue);
  }
  _extraProcessToInputMgrFormat(*ppdKeyword, inputMgr);
  return inputMgr;
}

void PrintOptionConverter::_extraProcessToInputMgrFormat(const Dictionary& ppdKeyword, Dictionary& inputMgr) {
  // The saved file's type has a row of its own, its resolution none: the
  // reading side takes it from "SP_TFDPI" and falls back to 600 dpi, so a
  // favorite that did not write it would bring back every 1200 dpi file at
  // 600 dpi.
  if (!platform::dictFind(inputMgr, "SP_SAVEFT")) return;
  const std::string* saveFile = platform::dictString(ppdKeyword, "TNSaveFile");
  if (!saveFile) return;
  // Both prefixes are tried, and only digits may lie between the type and "dpi". "TIFF1200dpi"
  // sets "SP_TFDPI" to 1200, while "None" or "TIFFdpi" leave it unset, so the reading side's 600
  // applies.
  for (const std::string_view type : {"TIFF", "PDF"}) {
    std::string_view rest = *saveFile;
    if (!rest.starts_with(type) || !rest.ends_with("dpi")) continue;
    rest = rest.substr(type.size(), rest.size() - type.size() - 3);
    if (rest.empty() || rest.find_first_not_of("0123456789") != std::string_view::npos) continue;
    if (std::optional<std::int64_t> dpi = option_values::integerValue(Value(std::string(rest))))
      inputMgr["SP_TFDPI"] = *dpi;
  }
}

std::optional<Value> PrintOptionConverter::inputMgrTagValue(std::string_view mainKeyword,
                                                            const Value& optionKeyword) const {
  std::optional<Dictionary> table = convertTable();
  if (!table) return std::nullopt;
  const Value* entry = platform::dictFind(*table, mainKeyword);
  if (!entry) return std::nullopt;
  return _inputMgrTagValue(*entry, optionKeyword);
}

std::optional<Value> PrintOptionConverter::_inputMgrTagValue(const Value& entry, const Value& optionKeyword) {
  std::optional<Value> result;
  try {
    // An entry that is not a dictionary raises here, and the catch turns it into a logged none.
    const Dictionary& fields = entry.asDictionary();
    if (const Value* items = platform::dictFind(fields, "items"); items && items->isArray()) {
      // Choices are texts: a boolean stands for "True"/"False", a number for
      // its decimal text.
      const std::string keyword = optionKeyword.toText();
      for (const Value& item : items->asArray()) {
        const std::string& itemKeyword = itemOptionKeyword(item);
        // Unlike the other direction, a pattern item whose prefix does not match is passed over
        // and the search goes on. An empty prefix matches any keyword. A matching prefix ends the
        // search: with "Tray%d" and tag value 1, "Tray2" gives 3, the reverse of the forward
        // conversion. A keyword without digits gives no result.
        if (isPatternKeyword(itemKeyword)) {
          const std::string prefix = itemKeyword.substr(0, itemKeyword.find(kPatternMarker));
          if (prefix.empty() || keyword.rfind(prefix, 0) == 0) {
            if (std::optional<std::int64_t> number = _suffixNumber(keyword))
              result = Value(_addNumber(*number, itemTagValue(item)));
            break;
          }
        } else if (keyword == itemKeyword) {
          // The stored tag value is answered as is, of any type.
          result = itemTagValueObject(item);
          break;
        }
      }
    } else if (isBooleanEntry(fields) || (!optionKeyword.isString() && !optionKeyword.isNumber())) {
      // Taken for Boolean entries, and for any choice that is neither text nor number (such as a
      // boolean), whatever else the entry holds.
      result = Value(boolValueIfString(optionKeyword));
    } else if (const Value* magnification = platform::dictFind(fields, "magnification")) {
      // A number is read like its text: turning it into a boolean would lose it.
      std::optional<DecimalNumber> value = DecimalNumber::fromValue(optionKeyword);
      std::optional<DecimalNumber> factor = DecimalNumber::fromValue(*magnification);
      // The reverse of the forward division: "12.5" with magnification 10 gives 125, answered as
      // text rather than as a number.
      if (value && factor) result = Value((*value * *factor).toString());
    } else {
      result = optionKeyword;
    }
  } catch (...) {
    platform::CaughtException caught = platform::describeCurrentException();
    platform::systemLog(
        platform::format("### ## exception caught in _inputMgrTagValue:%@ optionKeywod:%@ %@ %@", entry,
                         optionKeyword, caught.name, caught.reason));
    return std::nullopt;
  }
  if (!result) {
    std::optional<std::string> tagKey = _inputMgrTagKey(entry);
    platform::systemLog(platform::format("### ## \"%@\" can't convert to tagValue for \"%@\"", optionKeyword,
                                         tagKey ? Value(*tagKey) : Value()));
  }
  return result;
}

// ---------------------------------------------------------------------------
// Exported functions

std::optional<Dictionary> ToPpdKeywordFormat(const std::optional<Dictionary>& inputMgr) {
  // A none dictionary answers none here, while the member function would answer an empty
  // dictionary for it.
  if (!inputMgr) return std::nullopt;
  return PrintOptionConverter::sharedInstance()->toPpdKeywordFormat(inputMgr);
}

std::optional<Dictionary> ToInputMgrFormat(const std::optional<Dictionary>& ppdKeyword) {
  if (!ppdKeyword) return std::nullopt;
  return PrintOptionConverter::sharedInstance()->toInputMgrFormat(ppdKeyword);
}

void ConvertToCanonicalPpdKeyword(Dictionary* printOption) {
  // convertCustom is always true here, so the password, group-A length and magnification steps run
  // as well.
  if (printOption) PrintOptionConverter::convertToCanonicalPpdKeyword(*printOption, true);
}

void ConvertToInternalPpdKeyword(Dictionary* printOption) {
  if (printOption) PrintOptionConverter::convertToInternalPpdKeyword(*printOption);
}

}  // namespace ComTavRinKZ2M4_Plugin
