/*
 * Wraps a libcups PPD handle, either borrowed from the caller or opened from a path and owned, and
 * answers option queries on it as text and Values. Each lookup first copies the keyword into a
 * buffer of PPD_MAX_NAME bytes as ASCII. A keyword that libcups could never hold therefore finds
 * nothing instead of reaching the library. Text from the PPD is decoded in the encoding that
 * _attach chose, and the choices of boolean options become booleans. markOption changes which
 * choices are marked, and findMarkedChoice reads that marking back.
 */
#include "options/PpdFile.h"

#include <sys/stat.h>

#include <cstring>

// libcups marks its PPD interface deprecated in favour of IPP Everywhere; the
// plug-in is a PPD-driven print panel, so those warnings are silenced in this
// file only, around the PPD calls.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ComTavRinKZ2M4_Plugin {

namespace {

constexpr std::size_t kKeyBufferSize = PPD_MAX_NAME;  // 40 characters and the terminator

// The 41-byte ASCII form of a key; false when the key cannot be written so
// (not ASCII, longer than 40 bytes, or containing a NUL).
bool asciiKey(std::string_view key, char (&buffer)[kKeyBufferSize]) {
  // The key must leave room for the terminator, so the longest accepted key is one byte shorter
  // than the buffer.
  if (key.empty() || key.size() >= kKeyBufferSize) return false;
  for (char c : key) {
    auto u = static_cast<unsigned char>(c);
    // A NUL would cut the key short inside libcups, and bytes above 0x7F are refused so that only
    // ASCII keys are looked up.
    if (u == 0 || u > 0x7F) return false;
  }
  std::memcpy(buffer, key.data(), key.size());
  buffer[key.size()] = '\0';
  return true;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  // An empty path is refused without calling stat.
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

}  // namespace

// Borrows the caller's handle without taking ownership; with a null handle, every query answers
// none, false, zero or an empty value.
PpdFile::PpdFile(ppd_file_t* ppdFile) { _attach(ppdFile); }

PpdFile::~PpdFile() = default;

void PpdFile::_attach(ppd_file_t* ppdFile) {
  _ppdFile = ppdFile;
  // libcups converts every translation to UTF-8 while it reads the PPD, from
  // whatever LanguageEncoding declares (ISO Latin-1 when it declares none),
  // and reports "UTF-8" for the encodings it knows: decoding in the declared
  // encoding would garble or drop the non-ASCII text.
  _stringEncoding = ppdFile ? platform::TextEncoding::UTF8 : platform::TextEncoding::ASCII;
}

bool PpdFile::openInto(PpdFile& target, const std::string& path, std::string* error) {
  // The existence check comes first so that a missing file gets its own message, with code 0,
  // instead of whatever the open would report.
  if (!fileExists(path)) {
    if (error) *error = platform::print::PpdHandle::OpenFailure{"no such file", 0}.describe(path);
    return false;
  }
  platform::print::PpdHandle::OpenFailure failure;
  platform::print::PpdHandle ppd = platform::print::PpdHandle::openFile(path, &failure);
  if (!ppd) {
    if (error) *error = failure.describe(path);
    return false;
  }
  // The handle is moved in before _attach runs, so the raw pointer that _attach keeps belongs to
  // the target itself; on every failure path the target is left untouched.
  target._ownedPpd = std::move(ppd);
  target._attach(target._ownedPpd.get());
  return true;
}

std::unique_ptr<PpdFile> PpdFile::initWithContentsOfFile(const std::string& path, std::string* error) {
  auto file = std::make_unique<PpdFile>();
  if (!openInto(*file, path, error)) return nullptr;
  return file;
}

ppd_option_t* PpdFile::_findOption(std::string_view mainKeyword) const {
  if (!_ppdFile) return nullptr;
  char key[kKeyBufferSize];
  if (!asciiKey(mainKeyword, key)) return nullptr;
  return ppdFindOption(_ppdFile, key);
}

std::optional<std::string> PpdFile::_stringFromBytes(const char* bytes) const {
  if (!bytes) return std::nullopt;
  return platform::decodeText(bytes, _stringEncoding);
}

platform::Value PpdFile::_choiceValue(const ppd_option_t* option, const char* choice) const {
  // For a boolean option, only the choice "True" gives true; any other choice, including null,
  // gives false.
  if (option && option->ui == PPD_UI_BOOLEAN)
    return platform::Value(choice != nullptr && std::strcmp(choice, "True") == 0);
  auto text = _stringFromBytes(choice);
  // Text that cannot be decoded yields an empty Value rather than an empty string.
  return text ? platform::Value(*text) : platform::Value();
}

bool PpdFile::isExists(std::string_view mainKeyword) const { return _findOption(mainKeyword) != nullptr; }

bool PpdFile::isExists(std::string_view mainKeyword, std::string_view optionKeyword) const {
  ppd_option_t* option = _findOption(mainKeyword);
  if (!option || !option->choices) return false;
  char choice[kKeyBufferSize];
  if (!asciiKey(optionKeyword, choice)) return false;
  // Choices are compared byte for byte, so the match is case-sensitive.
  for (int i = 0; i < option->num_choices; ++i)
    if (std::strcmp(option->choices[i].choice, choice) == 0) return true;
  return false;
}

std::optional<std::vector<std::string>> PpdFile::optionKeywords(std::string_view mainKeyword) const {
  ppd_option_t* option = _findOption(mainKeyword);
  if (!option) return std::nullopt;
  std::vector<std::string> keywords;
  if (!option->choices) return keywords;
  keywords.reserve(static_cast<std::size_t>(option->num_choices));
  for (int i = 0; i < option->num_choices; ++i)
    keywords.push_back(_stringFromBytes(option->choices[i].choice).value_or("xxx"));
  return keywords;
}

std::optional<std::vector<std::string>> PpdFile::optionAliases(std::string_view mainKeyword) const {
  ppd_option_t* option = _findOption(mainKeyword);
  if (!option) return std::nullopt;
  std::vector<std::string> aliases;
  if (!option->choices) return aliases;
  aliases.reserve(static_cast<std::size_t>(option->num_choices));
  for (int i = 0; i < option->num_choices; ++i) {
    const ppd_choice_t& c = option->choices[i];
    auto text = _stringFromBytes(c.text);
    // The alias falls back from the translated text to the decoded keyword, and then to the raw
    // keyword bytes.
    aliases.push_back(text ? *text : _stringFromBytes(c.choice).value_or(c.choice));
  }
  return aliases;
}

std::optional<std::string> PpdFile::optionAlias(std::string_view mainKeyword,
                                                std::string_view optionKeyword) const {
  if (mainKeyword.empty() || optionKeyword.empty()) return std::nullopt;
  auto keywords = optionKeywords(mainKeyword);
  auto aliases = optionAliases(mainKeyword);
  if (!keywords || !aliases) return std::nullopt;
  // Keywords and aliases are paired by index, and the first matching keyword wins.
  for (std::size_t i = 0; i < keywords->size() && i < aliases->size(); ++i)
    if ((*keywords)[i] == optionKeyword) return (*aliases)[i];
  return std::nullopt;
}

int PpdFile::uiType(std::string_view mainKeyword) const {
  ppd_option_t* option = _findOption(mainKeyword);
  // Returns the libcups ppd_ui_t value; an absent option gives 0, the same number as
  // PPD_UI_BOOLEAN, so callers that must tell them apart check isExists first.
  return option ? static_cast<int>(option->ui) : 0;
}

std::optional<std::string> PpdFile::mainAlias(std::string_view mainKeyword) const {
  ppd_option_t* option = _findOption(mainKeyword);
  if (!option) return std::nullopt;
  return _stringFromBytes(option->text);
}

platform::Value PpdFile::findMarkedChoice(std::string_view mainKeyword) const {
  if (!_ppdFile) return {};
  char key[kKeyBufferSize];
  if (!asciiKey(mainKeyword, key)) return {};
  // The marked choice carries its own option pointer, which is what decides whether its value is
  // returned as a boolean.
  ppd_choice_t* choice = ppdFindMarkedChoice(_ppdFile, key);
  if (!choice) return {};
  return _choiceValue(choice->option, choice->choice);
}

platform::Value PpdFile::defaultOptionChoice(std::string_view mainKeyword) const {
  ppd_option_t* option = _findOption(mainKeyword);
  if (!option) return {};
  return _choiceValue(option, option->defchoice);
}

platform::Dictionary PpdFile::defaultValueDictionary() const {
  platform::Dictionary defaults;
  if (!_ppdFile) return defaults;
  auto addGroup = [&](const ppd_group_t& group) {
    for (int i = 0; i < group.num_options; ++i) {
      const ppd_option_t& option = group.options[i];
      auto key = _stringFromBytes(option.keyword);
      // Options whose default cannot be decoded are left out, and a keyword that appears in
      // several groups keeps the value from the last group visited.
      platform::Value value = _choiceValue(&option, option.defchoice);
      if (key && !value.isNone()) defaults[*key] = std::move(value);
    }
  };
  for (int g = 0; g < _ppdFile->num_groups; ++g) {
    const ppd_group_t& group = _ppdFile->groups[g];
    addGroup(group);
    // Only one level of subgroups is visited under each group.
    for (int s = 0; s < group.num_subgroups; ++s) addGroup(group.subgroups[s]);
  }
  return defaults;
}

int PpdFile::markOption(std::string_view mainKeyword, std::string_view optionKeyword) {
  if (!_ppdFile) return 0;
  char key[kKeyBufferSize];
  char choice[kKeyBufferSize];
  if (!asciiKey(mainKeyword, key) || !asciiKey(optionKeyword, choice)) return 0;
  // Returns the conflict count that ppdMarkOption reports after marking; 0 also comes back when no
  // PPD is attached or a keyword is refused.
  return ppdMarkOption(_ppdFile, key, choice);
}

std::optional<std::string> PpdFile::product() const {
  if (!_ppdFile) return std::nullopt;
  // Returns none without a PPD, or when the product text cannot be decoded.
  return _stringFromBytes(_ppdFile->product);
}

}  // namespace ComTavRinKZ2M4_Plugin

#pragma GCC diagnostic pop
