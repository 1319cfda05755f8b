// The print server's resource lists stored in the sample PPD: each list under
// its name from chunk 0000, decoding to exactly its file in product/lists,
// and every file in the entry form the server's list builders produce.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/PropertyList.h"
#include "product/DataAttributeDecoder.h"
#include "product/ProductFixtures.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace product_tests {
namespace {

std::string listFile(std::string_view name) { return kListsFolder + "/" + std::string(name) + ".plist"; }

bool isDecimal(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool isHexChunkNumber(std::string_view s) {
  return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
         });
}

TEST(ResourceLists, EachListIsStoredFromChunkZeroAndDecodesToItsFile) {
  std::string error;
  PpdPtr ppd = openPpd(kSamplePpd, &error);
  ASSERT_TRUE(ppd) << error;

  std::size_t storedChunks = 0, longest = 0;
  for (std::string_view name : kListNames) {
    SCOPED_TRACE(std::string(name));
    std::optional<platform::Value> expected = platform::PropertyList::readFile(listFile(name));
    ASSERT_TRUE(expected.has_value()) << "no list file";
    DecodedList decoded = decodeDataAttributes(ppd.get(), name);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    std::optional<platform::Value> stored = platform::PropertyList::read(decoded.bytes);
    ASSERT_TRUE(stored.has_value()) << "stored bytes are no property list";
    EXPECT_EQ(*stored, *expected) << stored->description();
    storedChunks += decoded.chunks;
    longest = std::max(longest, decoded.chunks);
  }
  EXPECT_GE(longest, 3u) << "some list should need several chunks";

  // No chunk outside the streams read above (a gap in the numbering would
  // hide the chunks after it), and no data of an unknown list.
  std::size_t dataAttributes = 0;
  for (int i = 0; i < ppd->num_attrs; ++i) {
    std::string_view attr = ppd->attrs[i]->name;
    if (attr.size() <= 4 || !isHexChunkNumber(attr.substr(attr.size() - 4))) continue;
    ++dataAttributes;
    std::string_view list = attr.substr(0, attr.size() - 4);
    EXPECT_NE(std::find(kListNames.begin(), kListNames.end(), list), kListNames.end()) << attr;
  }
  EXPECT_EQ(dataAttributes, storedChunks);

  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kListsFolder))
    files.insert(entry.path().filename());
  std::set<std::string> expectedFiles;
  for (std::string_view name : kListNames) expectedFiles.insert(std::string(name) + ".plist");
  EXPECT_EQ(files, expectedFiles);
}

using Entry = std::vector<std::string>;
using EntryCheck = std::function<bool(const Entry&, std::size_t index)>;

bool valueEntry(const Entry& e, std::size_t) { return !e.empty() && e.size() <= 3 && !e[0].empty(); }

TEST(ResourceLists, EntriesHaveTheFormsOfTheServerLists) {
  const std::map<std::string_view, EntryCheck> checks = {
      {"StackerInfoList",
       [](const Entry& e, auto) { return e.size() == 2 && isDecimal(e[0]) && e[1] == "Type"; }},
      {"FeederInfoList",
       [](const Entry& e, auto) { return e.size() == 2 && isDecimal(e[0]) && e[1] == "Number"; }},
      {"DeviceList",
       [](const Entry& e, auto) {
         return e.size() == 2 && (e[0] == "true" || e[0] == "false") && !e[1].empty();
       }},
      {"JobFolder",
       [](const Entry& e, std::size_t i) {
         // The common folder comes first, with an empty folder name.
         return e.size() == 2 && !e[0].empty() && (i == 0 ? e[1].empty() : e[1] == e[0]);
       }},
      {"PrePostDevice",
       [](const Entry& e, auto) {
         std::size_t dash = e.size() == 2 ? e[0].find('-') : std::string::npos;
         return dash != std::string::npos && isDecimal(e[0].substr(0, dash)) && dash + 1 < e[0].size() &&
                e[1] == "CustomPaper" + e[0].substr(0, dash);
       }},
      {"Font", [](const Entry& e, auto) { return e.size() == 2 && !e[0].empty() && !e[1].empty(); }},
  };

  for (std::string_view name : kListNames) {
    SCOPED_TRACE(std::string(name));
    std::optional<platform::Value> list = platform::PropertyList::readFile(listFile(name));
    ASSERT_TRUE(list && list->isArray());
    ASSERT_FALSE(list->asArray().empty());
    auto check = checks.find(name);
    std::size_t index = 0;
    for (const platform::Value& item : list->asArray()) {
      ASSERT_TRUE(item.isArray()) << "entry " << index;
      Entry entry;
      for (const platform::Value& text : item.asArray()) {
        ASSERT_TRUE(text.isString()) << "entry " << index;
        entry.push_back(text.asString());
      }
      bool ok = check != checks.end() ? check->second(entry, index) : valueEntry(entry, index);
      EXPECT_TRUE(ok) << "entry " << index << ": " << item.description();
      ++index;
    }
  }
}

}  // namespace
}  // namespace product_tests
