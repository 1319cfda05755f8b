/*
 * Creates PpdFileExt instances through PpdFile's shared opener, and looks up the plug-in's
 * localized text for a main and option keyword pair.
 */
#include "options/PpdFileExt.h"

#include "util/BundleFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

std::unique_ptr<PpdFileExt> PpdFileExt::initWithContentsOfFile(const std::string& path, std::string* error) {
  auto file = std::make_unique<PpdFileExt>();
  if (!openInto(*file, path, error)) return nullptr;
  return file;
}

std::string PpdFileExt::localizedOptionKeyword(const std::string& mainKeyword,
                                               const std::string& optionKeyword) {
  // Without a localized string the joined key itself is answered, so "A" and "B" give "A:B".
  return BSLocalizedString(mainKeyword + ":" + optionKeyword).value_or(mainKeyword + ":" + optionKeyword);
}

}  // namespace ComTavRinKZ2M4_Plugin
