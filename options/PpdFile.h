#pragma once
// The system's one window onto a PPD: options, choices, their translations,
// user-interface types and marked choices, through libcups. Byte strings of
// the PPD are read as UTF-8, the form libcups hands every translation over
// in whatever the PPD's LanguageEncoding; keys handed in become ASCII byte
// strings of at most 40 characters (longer or non-ASCII keys match nothing).

#include <cups/ppd.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextEncoding.h"
#include "platform/Value.h"
#include "platform/print/PpdHandle.h"

namespace ComTavRinKZ2M4_Plugin {

class PpdFile {
 public:
  // Wraps an open PPD without taking it over: the handle is never closed here
  // (initWithPpdFile:). A null handle gives an instance that answers nothing.
  explicit PpdFile(ppd_file_t* ppdFile = nullptr);
  virtual ~PpdFile();
  PpdFile(const PpdFile&) = delete;
  PpdFile& operator=(const PpdFile&) = delete;

  // Opens the file and owns the handle (initWithContentsOfFile:); none when
  // no file exists at the path or libcups cannot read it, with libcups'
  // reason and line in *error.
  static std::unique_ptr<PpdFile> initWithContentsOfFile(const std::string& path,
                                                         std::string* error = nullptr);

  bool isExists(std::string_view mainKeyword) const;
  bool isExists(std::string_view mainKeyword, std::string_view optionKeyword) const;
  std::optional<std::vector<std::string>> optionKeywords(std::string_view mainKeyword) const;
  std::optional<std::vector<std::string>> optionAliases(std::string_view mainKeyword) const;
  // optionAlias:forOptionKeyword:
  std::optional<std::string> optionAlias(std::string_view mainKeyword, std::string_view optionKeyword) const;
  int uiType(std::string_view mainKeyword) const;
  std::optional<std::string> mainAlias(std::string_view mainKeyword) const;
  // A boolean for options of the boolean user-interface type, else the choice
  // keyword as text; none when nothing is marked.
  platform::Value findMarkedChoice(std::string_view mainKeyword) const;

  platform::Value defaultOptionChoice(std::string_view mainKeyword) const;
  platform::Dictionary defaultValueDictionary() const;
  // markOption:forOptionKeyword: — the number of conflicts libcups reports.
  int markOption(std::string_view mainKeyword, std::string_view optionKeyword);
  std::optional<std::string> product() const;

  ppd_file_t* ppdFile() const { return _ppdFile; }
  platform::TextEncoding stringEncoding() const { return _stringEncoding; }
  // Whether this wrapper opened the handle, and so closes it.
  bool isOpendBySelf() const { return static_cast<bool>(_ownedPpd); }

 protected:
  // Opens `path` into `target`; false (libcups' reason in *error) when it cannot.
  static bool openInto(PpdFile& target, const std::string& path, std::string* error);
  void _attach(ppd_file_t* ppdFile);

  ppd_option_t* _findOption(std::string_view mainKeyword) const;
  std::optional<std::string> _stringFromBytes(const char* bytes) const;
  platform::Value _choiceValue(const ppd_option_t* option, const char* choice) const;

  // Holds the handle only when this wrapper opened it; a borrowed handle is
  // the host's to close.
  platform::print::PpdHandle _ownedPpd;
  ppd_file_t* _ppdFile = nullptr;
  platform::TextEncoding _stringEncoding = platform::TextEncoding::ASCII;
};

}  // namespace ComTavRinKZ2M4_Plugin
