// The wrapper against libcups on real printers' PPD files: Debian's hp-ppd
// package (installed for the test build by tools/setup.sh test). Every PPD
// of the package, every option of every group and subgroup.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "options/PpdFile.h"
#include "options/PpdTestSupport.h"
#include "platform/TextEncoding.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using ComTavRinKZ2M4_Plugin::PpdFile;
using platform::Value;

namespace options_tests {
namespace {

const char kPackage[] = "hp-ppd";

bool endsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The package's PPD files as dpkg lists them; none when dpkg doesn't know
// the package as installed.
std::optional<std::vector<std::string>> packagePpds() {
  std::string command = std::string("dpkg -L ") + kPackage + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::vector<std::string> paths;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string path(line);
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    if (endsWith(path, ".ppd") || endsWith(path, ".ppd.gz")) paths.push_back(path);
  }
  int status = pclose(pipe);
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return paths;
}

// libcups' bytes as the wrapper must hand them over: the PPD's text is UTF-8
// (libcups converts it), so a byte string is its own text when valid.
std::optional<std::string> text(const char* bytes) {
  if (!bytes || !platform::isValidUtf8(bytes)) return std::nullopt;
  return std::string(bytes);
}

Value expectedChoice(const ppd_option_t& option, const char* choice) {
  if (option.ui == PPD_UI_BOOLEAN) return Value(std::strcmp(choice, "True") == 0);
  auto decoded = text(choice);
  return decoded ? Value(*decoded) : Value();
}

void compareOption(const PpdFile& file, const ppd_option_t& option) {
  SCOPED_TRACE(option.keyword);
  const std::string keyword = option.keyword;
  std::vector<std::string> keywords, aliases;
  for (int i = 0; i < option.num_choices; ++i) {
    const ppd_choice_t& choice = option.choices[i];
    keywords.push_back(text(choice.choice).value_or("xxx"));
    aliases.push_back(text(choice.text).value_or(keywords.back()));
  }

  EXPECT_TRUE(file.isExists(keyword));
  EXPECT_EQ(file.optionKeywords(keyword), keywords);
  EXPECT_EQ(file.optionAliases(keyword), aliases);
  EXPECT_EQ(file.mainAlias(keyword), text(option.text));
  EXPECT_EQ(file.uiType(keyword), static_cast<int>(option.ui));
  EXPECT_EQ(file.defaultOptionChoice(keyword), expectedChoice(option, option.defchoice));
  for (int i = 0; i < option.num_choices; ++i) {
    EXPECT_TRUE(file.isExists(keyword, option.choices[i].choice)) << option.choices[i].choice;
    // The first choice of that keyword gives the alias.
    int first = 0;
    while (std::strcmp(option.choices[first].choice, option.choices[i].choice) != 0) ++first;
    EXPECT_EQ(file.optionAlias(keyword, keywords[i]), aliases[first]) << option.choices[i].choice;
  }
}

TEST(PpdAgreement, EveryOptionOfTheHpPpdsAgreesWithLibcups) {
  auto paths = packagePpds();
  ASSERT_TRUE(paths) << "Debian's " << kPackage
                     << " package is not installed; tools/setup.sh test installs it";
  ASSERT_FALSE(paths->empty()) << "dpkg lists no PPD file of " << kPackage;

  int options = 0;
  for (const std::string& path : *paths) {
    SCOPED_TRACE(path);
    std::string error;
    PpdHandle ppd = openPpd(path, &error);
    ASSERT_TRUE(ppd) << error;
    auto file = PpdFile::initWithContentsOfFile(path);
    ASSERT_TRUE(file) << "the wrapper can't open what libcups can";
    EXPECT_EQ(file->stringEncoding(), platform::TextEncoding::UTF8);
    EXPECT_EQ(file->product(), text(ppd->product));

    platform::Dictionary defaults;
    auto compareGroup = [&](const ppd_group_t& group) {
      for (int i = 0; i < group.num_options; ++i) {
        const ppd_option_t& option = group.options[i];
        compareOption(*file, option);
        defaults[option.keyword] = expectedChoice(option, option.defchoice);
        ++options;
      }
    };
    for (int g = 0; g < ppd->num_groups; ++g) {
      compareGroup(ppd->groups[g]);
      for (int s = 0; s < ppd->groups[g].num_subgroups; ++s) compareGroup(ppd->groups[g].subgroups[s]);
    }
    EXPECT_EQ(file->defaultValueDictionary(), defaults);
  }
  EXPECT_GT(options, 0);
  std::printf("compared %d options of %zu PPD files\n", options, paths->size());
}

}  // namespace
}  // namespace options_tests
