/*
 * Decides which file names a page may pick in a panel. offered reads the panel's folder afresh on
 * each call, keeping regular files that are not hidden and whose extension is among the panel's
 * allowed types, or "pfj" when it allows none. isOffered tests a plain name against that listing,
 * and pathOf joins the folder and the name.
 */
#include "host/web/FileChoices.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/ui/SavePanel.h"

namespace kzhost::web {

namespace fs = std::filesystem;

namespace {

// The favorites manager's panels name no types; its files are ".pfj".
const std::vector<std::string> kFavoriteTypes = {"pfj"};

bool hasType(const std::string& name, const std::vector<std::string>& types) {
  const std::size_t dot = name.rfind('.');
  // The extension follows the last dot, and a leading dot alone gives none, so ".pfj" has no type
  // while "a.b.pfj" has "pfj".
  if (dot == std::string::npos || dot == 0) return false;
  return std::find(types.begin(), types.end(), name.substr(dot + 1)) != types.end();
}

}  // namespace

bool FileChoices::isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::vector<std::string> FileChoices::offered(const platform::ui::SavePanel& panel) {
  std::vector<std::string> names;
  if (panel.directory().empty()) return names;
  const std::vector<std::string>& types =
      panel.allowedFileTypes().empty() ? kFavoriteTypes : panel.allowedFileTypes();
  std::error_code ec;
  // A folder that cannot be read, or an error partway through, quietly ends the listing with what
  // was found so far.
  for (fs::directory_iterator it(panel.directory(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    if (name.front() == '.' || !it->is_regular_file(kind) || !hasType(name, types)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool FileChoices::isOffered(const platform::ui::SavePanel& panel, const std::string& name) {
  if (!isPlainName(name)) return false;
  const std::vector<std::string> names = offered(panel);
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string FileChoices::pathOf(const platform::ui::SavePanel& panel, const std::string& name) {
  const std::string& folder = panel.directory();
  // A folder that already ends in "/" is not given a second one.
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace kzhost::web
