/*
 * Reads a property-list file that must hold a non-empty array whose every entry is an array of
 * strings, turns a file name into a list name by dropping ".plist", and lists a folder's ".plist"
 * files. Every failure goes through fail, so callers always get
 * platform::kInvalidArgumentException with the offending path in front of the reason.
 */
#include "options/ResourceListFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/Exception.h"
#include "platform/PropertyList.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

constexpr std::string_view kExtension = ".plist";

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  platform::raise(platform::kInvalidArgumentException, path + ": " + what);
}

}  // namespace

platform::Value ResourceListFile::read(const std::string& path) {
  std::error_code error;
  // The error_code overload does not throw; a missing path gives false here and is reported by the
  // open check below.
  if (std::filesystem::is_directory(path, error)) fail(path, "is a folder, not a property-list file");
  std::ifstream in(path, std::ios::binary);
  // errno still holds the reason the open failed, so strerror names it in the message.
  if (!in) fail(path, std::string("can't be read: ") + std::strerror(errno));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) fail(path, "read error");
  // Checked before parsing so an empty file gets its own message instead of "is not a property
  // list".
  if (bytes.empty()) fail(path, "is empty, not a property list");

  std::optional<platform::Value> list = platform::PropertyList::read(bytes);
  if (!list) fail(path, "is not a property list");
  if (!list->isArray()) fail(path, "is not an array of entries");
  std::size_t index = 0;
  for (const platform::Value& entry : list->asArray()) {
    // The index counts from 1, so the third entry fails as "entry 3". An empty inner array passes,
    // because all_of over no items is true.
    ++index;
    // arrayIf gives null for an entry that is not an array, which makes texts false.
    const platform::Array* items = entry.arrayIf();
    bool texts =
        items && std::all_of(items->begin(), items->end(), [](const auto& v) { return v.isString(); });
    if (!texts) fail(path, "entry " + std::to_string(index) + " is not an array of texts");
  }
  return std::move(*list);
}

std::string ResourceListFile::listName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  // The size test keeps a file named just ".plist" unchanged; "Font.plist" becomes "Font".
  if (name.size() > kExtension.size() && name.ends_with(kExtension))
    name.resize(name.size() - kExtension.size());
  return name;
}

std::vector<std::string> ResourceListFile::inFolder(const std::string& folder) {
  std::error_code error;
  // Constructed with an error_code so a folder that can't be opened is reported through fail
  // instead of a filesystem exception.
  std::filesystem::directory_iterator it(folder, error);
  if (error) fail(folder, "can't be listed: " + error.message());
  std::vector<std::string> paths;
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    // Only regular files whose name is longer than ".plist" and ends with it are kept, so
    // sub-folders and a bare ".plist" are skipped.
    if (entry.is_regular_file(error) && name.size() > kExtension.size() && name.ends_with(kExtension))
      paths.push_back(entry.path().string());
  }
  if (paths.empty()) fail(folder, "holds no .plist files");
  // Sorted as full path strings, so the order does not depend on the directory listing.
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace ComTavRinKZ2M4_Plugin
