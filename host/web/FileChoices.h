#pragma once
// The files a page may choose in the favorites manager's file panels. The
// browser never names a path: an open panel offers the favorites' files
// (".pfj", or the panel's own file types) of its folder and the page picks
// one of them by name; a save panel takes a plain file name, which always
// lands in the panel's folder.

#include <string>
#include <vector>

namespace platform::ui {
class SavePanel;
}

namespace kzhost::web {

class FileChoices {
 public:
  // The names the panel lists, sorted: regular files of its folder, not
  // hidden, of its file types.
  static std::vector<std::string> offered(const platform::ui::SavePanel& panel);
  // A name of a file inside a folder: not empty, without "/", not "." or "..".
  static bool isPlainName(const std::string& name);
  // Whether the page may choose `name` in the panel now.
  static bool isOffered(const platform::ui::SavePanel& panel, const std::string& name);
  // The file `name` of the panel's folder.
  static std::string pathOf(const platform::ui::SavePanel& panel, const std::string& name);
};

}  // namespace kzhost::web
