// The convert table is a resource of the product, edited by hand for every
// product; a mistake in it must cost the options it touches, never the
// panel. The input is the table (a property list) as the converter reads it
// from the plug-in's bundle; both conversions run over values made from the
// table itself, and where the table is unambiguous a value must come back
// through both conversions as it went in. The converter reads the whole
// table again for every conversion, so the seeds are the product's real
// table cut into tables of a few entries each: small tables keep the rate up.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "favorites/AppPreference.h"
#include "options/OptionValueReading.h"
#include "options/PrintOptionConverter.h"

using ComTavRinKZ2M4_Plugin::PrintOptionConverter;
using platform::Dictionary;
using platform::Value;

namespace {

std::string tablePath;

const std::string* tagKeyOf(const Value& entry) {
  const Dictionary* fields = entry.dictionaryIf();
  return fields ? platform::dictString(*fields, "tagKey") : nullptr;
}

// The choice of an "items" entry that both conversions must find: before it
// every item is well formed and none is a numbered pattern, and no earlier
// item shares its keyword or its value.
struct Choice {
  std::string optionKeyword;
  std::int64_t tagValue;
};
std::vector<Choice> unambiguousChoices(const Dictionary& fields) {
  std::vector<Choice> found;
  const Value* items = platform::dictFind(fields, "items");
  if (!items || !items->isArray()) return found;
  std::set<std::string> keywords;
  std::set<std::int64_t> values;
  for (const Value& item : items->asArray()) {
    const Dictionary* d = item.dictionaryIf();
    const std::string* keyword = d ? platform::dictString(*d, "optionKeyword") : nullptr;
    const Value* tag = d ? platform::dictFind(*d, "tagValue") : nullptr;
    const std::optional<std::int64_t> value =
        tag ? ComTavRinKZ2M4_Plugin::option_values::integerValue(*tag) : std::nullopt;
    if (!keyword || !value || keyword->ends_with("%d")) break;
    const bool fresh = keywords.insert(*keyword).second;
    if (values.insert(*value).second && fresh && keyword->find("\u00a5") == std::string::npos)
      found.push_back({*keyword, *value});
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  const std::string bundle = fuzz::installProductBundle();
  const std::optional<std::string> name =
      ComTavRinKZ2M4_Plugin::AppPreference::sharedInstance()->convertTableFileNameWithAppName();
  if (!name) fuzz::fail("the product names no convert table");
  tablePath = bundle + "/Contents/Resources/" + *name + ".plist";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (fuzz::hasNulByte(fuzz::asText(data, size))) return 0;
  fuzz::writeFile(tablePath, fuzz::asText(data, size));
  const PrintOptionConverter& converter = *PrintOptionConverter::sharedInstance();
  const std::optional<Dictionary> table = converter.convertTable();
  if (!table) {
    fuzz::check(converter.toPpdKeywordFormat(Dictionary{{"A", 1}}).empty(),
                "values converted without a table");
    return 0;
  }

  // Every main keyword and every tag key with a value of each kind.
  static const std::vector<Value> kSamples = {Value(std::int64_t{1}),  Value("12.5"), Value(true), Value("x"),
                                              Value(std::int64_t{-3}), Value(2.25),   Value("")};
  std::map<std::string, int> tagKeyCount;
  Dictionary ppdKeyword, inputMgr;
  std::size_t n = 0;
  for (const auto& [mainKeyword, entry] : *table) {
    const Value& sample = kSamples[n++ % kSamples.size()];
    ppdKeyword[mainKeyword] = sample;
    if (const std::string* tagKey = tagKeyOf(entry)) {
      inputMgr[*tagKey] = sample;
      ++tagKeyCount[*tagKey];
    }
    // It reads the table afresh on every call: one keyword is enough.
    if (n == 1) (void)converter.inputMgrTagValue(mainKeyword, sample);
  }
  const Dictionary toInputMgr = converter.toInputMgrFormat(ppdKeyword);
  for (const auto& [tagKey, value] : toInputMgr)
    fuzz::check(tagKeyCount.count(tagKey) > 0 || tagKey == "SP_TFDPI", "a tag key the table does not have",
                tagKey);
  const Dictionary toPpd = converter.toPpdKeywordFormat(inputMgr);
  for (const auto& [mainKeyword, value] : toPpd)
    fuzz::check(table->count(mainKeyword) > 0 || mainKeyword == "TNRGBColorCorrect" ||
                    mainKeyword == "TNSaveFile" || mainKeyword == "TNSRGBAuto" ||
                    mainKeyword == "TNSRGBAutoType",
                "a main keyword the table does not have", mainKeyword);

  // The round trip, one choice per unambiguous entry.
  Dictionary chosen;
  for (const auto& [mainKeyword, entry] : *table) {
    const std::string* tagKey = tagKeyOf(entry);
    if (!tagKey || tagKeyCount[*tagKey] != 1 || *tagKey == "CL_RGBMD" || *tagKey == "SP_SAVEFT") continue;
    const std::vector<Choice> choices = unambiguousChoices(entry.asDictionary());
    if (!choices.empty()) chosen[mainKeyword] = choices[n++ % choices.size()].optionKeyword;
  }
  if (chosen.empty()) return 0;
  const Dictionary back = converter.toPpdKeywordFormat(converter.toInputMgrFormat(chosen));
  for (const auto& [mainKeyword, value] : chosen) {
    const Value* returned = platform::dictFind(back, mainKeyword);
    if (!returned || !(*returned == value))
      fuzz::fail("a choice does not come back through both formats",
                 mainKeyword + "=" + value.asString() + " -> " + (returned ? returned->toText() : "none"));
  }
  return 0;
}
