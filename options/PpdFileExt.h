#pragma once
// The PPD wrapper that the rest of the plug-in instantiates. It adds no
// behaviour of its own; every operation is PpdFile's.

#include <memory>
#include <string>

#include "options/PpdFile.h"

namespace ComTavRinKZ2M4_Plugin {

class PpdFileExt : public PpdFile {
 public:
  using PpdFile::PpdFile;

  static std::unique_ptr<PpdFileExt> initWithContentsOfFile(const std::string& path,
                                                            std::string* error = nullptr);

  // The plug-in's localized text for "<main keyword>:<option keyword>".
  static std::string localizedOptionKeyword(const std::string& mainKeyword, const std::string& optionKeyword);

 private:
  platform::Value _extOptions;  // kept for pane plug-ins; nothing here reads it
};

}  // namespace ComTavRinKZ2M4_Plugin
