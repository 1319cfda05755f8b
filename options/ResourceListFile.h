#pragma once
// A resource list kept as a property-list file: an array whose entries are
// arrays of texts, stored under the file's name without ".plist".

#include <string>
#include <vector>

#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

class ResourceListFile {
 public:
  // Reads and checks the list; raises platform::Exception naming the file
  // when it can't be read, is no property list or is not a list of texts.
  static platform::Value read(const std::string& path);
  // "lists/Font.plist" -> "Font".
  static std::string listName(const std::string& path);
  // The ".plist" files of a folder, sorted by name; raises when the folder
  // can't be read or holds none.
  static std::vector<std::string> inFolder(const std::string& folder);
};

}  // namespace ComTavRinKZ2M4_Plugin
