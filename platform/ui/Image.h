#pragma once
// Images by reference: a name, the file it came from and a size in points.
// Pixels are never decoded; the size is read from the file's header (PNG,
// GIF, JPEG, BMP and TIFF are understood).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class Image : public std::enable_shared_from_this<Image> {
 public:
  Image() = default;
  explicit Image(Size size) : size_(size) {}

  // The image in a file; none when the file cannot be read or is not an
  // image of a known kind.
  static std::shared_ptr<Image> fromFile(const std::string& path);
  // An image by name: first the images registered with setName(), then a
  // file of that name (as given, or with ".png", ".tiff", ".tif", ".jpg",
  // ".gif", ".icns" added) in the search folders, newest folder first. A
  // file found is registered under the name.
  static std::shared_ptr<Image> named(const std::string& name);
  static void addSearchFolder(const std::string& folder);
  static void removeSearchFolder(const std::string& folder);
  // The toolkit's own icons: "GenericDocument", "Folder", "UnknownFileType",
  // "GenericItem", "Note"; none for another name. 32 x 32 until resized.
  static std::shared_ptr<Image> systemIcon(std::string_view name);

  // Registers the image under a name for named(); an empty name takes it
  // out. Answers false when another image already has the name, or when the
  // image is not held by a shared pointer (it could not be found again).
  bool setName(const std::string& name);
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  Size size() const { return size_; }
  void setSize(Size size) { size_ = size; }
  // An unregistered copy (for instance to resize it).
  std::shared_ptr<Image> copy() const;

  ~Image();

 private:
  std::string name_;
  std::string path_;
  Size size_;
};

}  // namespace platform::ui
