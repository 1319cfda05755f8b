/*
 * Keeps one process-wide registry of images by name plus a list of search folders, and reads image
 * sizes from file headers without decoding pixels. named() first tries a live registered image. It
 * then probes each folder, newest first, with each extension in turn. A file it finds is loaded by
 * fromFile, registered under the name and kept alive in the loaded list. The name map holds weak
 * pointers, so setName and the destructor keep it in step as images come and go.
 */
#include "platform/ui/Image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>

namespace platform::ui {

namespace {

struct Registry {
  // Holds weak pointers, so being registered alone never keeps an image alive. Dead entries are
  // erased by the destructor or replaced by setName.
  std::map<std::string, std::weak_ptr<Image>> byName;
  // Newest folder last; named() walks the list backwards.
  std::vector<std::string> folders;
  // Images found in files stay registered (as the toolkit caches them).
  std::vector<std::shared_ptr<Image>> loaded;
};

Registry& registry() {
  // Never destroyed: images held by static objects unregister during exit.
  static Registry* r = new Registry();
  return *r;
}

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint16_t be16(const unsigned char* p) { return std::uint16_t((p[0] << 8) | p[1]); }
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

// Walks the marker segments starting after the two start bytes. Each segment's length field
// excludes the two marker bytes, hence the step of 2 + len. A 0xFF byte in the marker position is
// skipped one byte at a time.
std::optional<Size> jpegSize(const std::string& b) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  std::size_t i = 2;
  // The condition i + 9 < size guarantees that bytes up to i + 8 exist for the reads below.
  while (i + 9 < b.size()) {
    if (p[i] != 0xFF) return std::nullopt;
    unsigned char marker = p[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    std::uint16_t len = be16(p + i + 2);
    bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    // In a frame segment, the 16-bit value at i + 7 becomes the width and the one at i + 5 the
    // height, both big-endian.
    if (sof) return Size{double(be16(p + i + 7)), double(be16(p + i + 5))};
    i += 2 + len;
  }
  return std::nullopt;
}

std::optional<Size> tiffSize(const std::string& b) {
  if (b.size() < 8) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  // A leading 'I' selects little-endian reads; anything else is read big-endian.
  bool little = p[0] == 'I';
  auto u16 = [&](std::size_t at) { return little ? le16(p + at) : be16(p + at); };
  auto u32 = [&](std::size_t at) { return little ? le32(p + at) : be32(p + at); };
  // Offset of the first directory; only that directory's entries are read.
  std::size_t ifd = u32(4);
  if (ifd + 2 > b.size()) return std::nullopt;
  unsigned n = u16(ifd);
  double w = 0, h = 0;
  for (unsigned k = 0; k < n; ++k) {
    std::size_t e = ifd + 2 + 12 * k;
    if (e + 12 > b.size()) return std::nullopt;
    unsigned tag = u16(e), type = u16(e + 2);
    // An entry of type 3 is read as 16 bits from its value field, and any other type as 32 bits.
    // Tags 256 and 257 supply the width and the height; if either is missing or zero, there is no
    // size.
    double v = type == 3 ? u16(e + 8) : u32(e + 8);
    if (tag == 256) w = v;
    if (tag == 257) h = v;
  }
  if (w <= 0 || h <= 0) return std::nullopt;
  return Size{w, h};
}

// Icon files hold several sizes; the largest member decides. Their sizes
// are known from the member type codes.
std::optional<Size> icnsSize(const std::string& b) {
  // Member type codes mapped to their side length in points. The largest side found wins, so a
  // file with members ic07 and ic10 measures 1024 x 1024.
  static const std::map<std::string, double> kSides = {
      {"is32", 16},  {"icp4", 16},  {"il32", 32},  {"icp5", 32},  {"ic11", 32},
      {"ih32", 48},  {"icp6", 64},  {"ic12", 64},  {"it32", 128}, {"ic07", 128},
      {"ic08", 256}, {"ic13", 256}, {"ic09", 512}, {"ic14", 512}, {"ic10", 1024}};
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  double side = 0;
  // Members start after the 8-byte file header, and each member's length includes its own 8-byte
  // header.
  for (std::size_t at = 8; at + 8 <= b.size();) {
    auto it = kSides.find(b.substr(at, 4));
    if (it != kSides.end()) side = std::max(side, it->second);
    std::uint32_t len = be32(p + at + 4);
    // A length below 8 would not advance the walk, so it ends there.
    if (len < 8) break;
    at += len;
  }
  if (side == 0) return std::nullopt;
  return Size{side, side};
}

std::optional<Size> sizeOf(const std::string& b) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  // The width and height follow the IHDR chunk type as big-endian 32-bit values at offsets 16 and
  // 20.
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0)
    return Size{double(be32(p + 16)), double(be32(p + 20))};
  if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return Size{double(le16(p + 6)), double(le16(p + 8))};
  if (b.size() >= 4 && p[0] == 0xFF && p[1] == 0xD8) return jpegSize(b);
  if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) {
    // A negative height is taken by its absolute value, so -40 measures 40.
    auto h = static_cast<std::int32_t>(le32(p + 22));
    return Size{double(static_cast<std::int32_t>(le32(p + 18))), double(h < 0 ? -h : h)};
  }
  if (b.size() >= 8 && (b.compare(0, 4, "II*\0", 4) == 0 || b.compare(0, 4, "MM\0*", 4) == 0))
    return tiffSize(b);
  if (b.size() >= 8 && b.compare(0, 4, "icns") == 0) return icnsSize(b);
  return std::nullopt;
}

bool isFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

Image::~Image() {
  auto& r = registry();
  auto it = r.byName.find(name_);
  // Erases only an expired entry, so an entry that another live image now holds under the same
  // name is kept.
  if (!name_.empty() && it != r.byName.end() && it->second.expired()) r.byName.erase(it);
}

std::shared_ptr<Image> Image::fromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  // Only the first 64 KiB are read. gcount trims the buffer for shorter files, so sizeOf sees only
  // bytes that were actually read.
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  auto size = sizeOf(head);
  if (!size) return nullptr;
  auto image = std::make_shared<Image>(*size);
  image->path_ = path;
  return image;
}

std::shared_ptr<Image> Image::named(const std::string& name) {
  if (name.empty()) return nullptr;
  auto& r = registry();
  auto it = r.byName.find(name);
  // A registered name whose image has died falls through to the folder search.
  if (it != r.byName.end())
    if (auto image = it->second.lock()) return image;
  static const char* const kExtensions[] = {"", ".png", ".tiff", ".tif", ".jpg", ".gif", ".icns"};
  for (auto folder = r.folders.rbegin(); folder != r.folders.rend(); ++folder) {
    for (const char* ext : kExtensions) {
      std::string path = *folder + "/" + name + ext;
      if (!isFile(path)) continue;
      if (auto image = fromFile(path)) {
        image->setName(name);
        // Keeping the image in loaded makes later named() calls find it in the registry instead of
        // searching the folders again.
        r.loaded.push_back(image);
        return image;
      }
    }
  }
  return nullptr;
}

void Image::addSearchFolder(const std::string& folder) {
  auto& f = registry().folders;
  // Adding a folder that is already listed moves it to the newest position rather than listing it
  // twice.
  f.erase(std::remove(f.begin(), f.end(), folder), f.end());
  f.push_back(folder);
}

void Image::removeSearchFolder(const std::string& folder) {
  auto& f = registry().folders;
  f.erase(std::remove(f.begin(), f.end(), folder), f.end());
}

std::shared_ptr<Image> Image::systemIcon(std::string_view name) {
  static const char* const kIcons[] = {"GenericDocument", "Folder", "UnknownFileType", "GenericItem", "Note"};
  for (const char* icon : kIcons) {
    if (name != icon) continue;
    auto image = std::make_shared<Image>(Size{32, 32});
    image->name_ = icon;  // named, but not registered: each caller may resize its own
    return image;
  }
  return nullptr;
}

bool Image::setName(const std::string& name) {
  auto& r = registry();
  std::weak_ptr<Image> self = weak_from_this();
  if (!name.empty()) {
    // named() hands images out as shared pointers, so an image with no owning shared_ptr is
    // refused a name.
    if (self.expired()) return false;
    auto it = r.byName.find(name);
    if (it != r.byName.end()) {
      auto other = it->second.lock();
      // Registering under the name the image already holds succeeds.
      if (other && other.get() != this) return false;
    }
  }
  if (!name_.empty()) {
    auto it = r.byName.find(name_);
    if (it != r.byName.end()) {
      auto other = it->second.lock();
      // The old name is removed only when its entry is dead or is this image's own, so another
      // image's registration survives.
      if (!other || other.get() == this) r.byName.erase(it);
    }
  }
  name_ = name;
  if (!name.empty()) r.byName[name] = self;
  return true;
}

std::shared_ptr<Image> Image::copy() const {
  // Only the size and path are carried over; the name stays empty, so the copy is not registered.
  auto c = std::make_shared<Image>(size_);
  c->path_ = path_;
  return c;
}

}  // namespace platform::ui
