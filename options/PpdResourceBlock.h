#pragma once
// The block of resource-list attributes in a PPD file: the lines between two
// marker comments, regenerated from a folder of list files.

#include <string>
#include <string_view>
#include <vector>

#include "options/PpdDataAttributeWriter.h"

namespace ComTavRinKZ2M4_Plugin {

class PpdResourceBlock {
 public:
  static constexpr std::string_view kBeginMarker = "*% BEGIN KZ RESOURCE LISTS";
  static constexpr std::string_view kEndMarker = "*% END KZ RESOURCE LISTS";

  // The attribute lines of every list file, in the order given.
  static std::string generate(const std::vector<std::string>& listFiles, StoredForm form);
  // ppdText with the lines between the markers replaced by block. Raises
  // platform::Exception (naming ppdPath) unless there is exactly one begin
  // marker followed by exactly one end marker.
  static std::string replace(std::string_view ppdText, std::string_view block, const std::string& ppdPath);
  // Rewrites the block of the PPD file in place; answers false when the file
  // already held that block. The file is only ever replaced as a whole, by a
  // new file that libcups opens; on any failure it is left as it was.
  static bool update(const std::string& ppdPath, std::string_view block);
};

}  // namespace ComTavRinKZ2M4_Plugin
