/*
 * Answers whether the path names an existing file whose Finder flags mark it invisible.
 */
#include "util/FileFunctions.h"

#include "platform/FileServices.h"

namespace ComTavRinKZ2M4_Plugin {

bool isFileInVisible(const std::string& path) {
  if (!platform::FileServices::fileExists(path)) return false;
  auto flags = platform::FileServices::finderFlags(path);
  // A failed flags lookup leaves the optional empty, which counts as visible.
  return flags && (*flags & platform::FileServices::kIsInvisible) != 0;
}

}  // namespace ComTavRinKZ2M4_Plugin
