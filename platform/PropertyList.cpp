/*
 * Reads and writes property lists through libplist, converting between its node trees and Value.
 * Byte input goes through readBytes. Binary input is first checked against the node, expansion and
 * depth limits, then read by BinaryPropertyListReader, or by libplist when that reader answers
 * nothing. XML goes to libplist after a NUL check, and fromNode converts the tree recursively.
 * Files are read only when they are regular and within kMaxFileBytes, and readFileShared caches
 * parsed values per path, validated by device, inode, size and modification time. Writing converts
 * a Value with toNode and serializes it as XML or binary.
 */
#include "platform/PropertyList.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/BinaryPropertyListCheck.h"
#include "platform/BinaryPropertyListReader.h"
#include "platform/FileDescriptor.h"
#include "platform/TextEncoding.h"

namespace platform {

namespace {

// libplist counts dates from 2001-01-01 00:00 UTC.
constexpr double kPlistEpochOffset = 978307200.0;

// The deleter that lets PlistPtr free a whole libplist tree when it leaves scope.
struct PlistFree {
  void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Answers nullopt for a null node, for nesting past kMaxDepth and for node types that have no
// Value; a single failed child fails the whole conversion and leaves its reason in error.
std::optional<Value> fromNode(plist_t node, int depth, std::string* error) {
  if (!node) return std::nullopt;
  // The root is depth 0 and the test is strict, so kMaxDepth nested levels below the root are
  // still accepted.
  if (depth > PropertyList::kMaxDepth) {
    if (error)
      *error = "property list: nested deeper than " + std::to_string(PropertyList::kMaxDepth) + " levels";
    return std::nullopt;
  }
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return Value(b != 0);
    }
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      // libplist keeps negative integers as their two's-complement bit pattern.
      return Value(static_cast<long long>(static_cast<int64_t>(u)));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return Value(d);
    }
    case PLIST_STRING: {
      uint64_t length = 0;
      const char* s = plist_get_string_ptr(node, &length);
      // The explicit length keeps embedded NULs; a null pointer gives an empty string.
      return Value(s ? std::string(s, length) : std::string());
    }
    case PLIST_KEY: {
      // libplist has no borrowed pointer for a key.
      char* s = nullptr;
      plist_get_key_val(node, &s);
      std::string text = s ? s : "";
      std::free(s);
      return Value(std::move(text));
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const auto* bytes = reinterpret_cast<const uint8_t*>(plist_get_data_ptr(node, &length));
      Data data;
      if (bytes) data.bytes.assign(bytes, bytes + length);
      return Value(std::move(data));
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      // Floating-point division: sec 0 with usec 500000 gives 978307200.5 seconds since 1970.
      return Value(Date{static_cast<double>(sec) + usec / 1e6 + kPlistEpochOffset});
    }
    case PLIST_ARRAY: {
      // libplist finds an item by index by walking the list from its head, so
      // the iterator is what keeps a long array linear.
      Array array;
      array.reserve(plist_array_get_size(node));
      plist_array_iter it = nullptr;
      plist_array_new_iter(node, &it);
      // Released with std::free on every path, including the early return when a child fails.
      std::unique_ptr<void, decltype(&std::free)> iterOwner(it, &std::free);
      for (;;) {
        plist_t child = nullptr;
        plist_array_next_item(node, it, &child);
        if (!child) break;
        auto item = fromNode(child, depth + 1, error);
        if (!item) return std::nullopt;
        array.push_back(std::move(*item));
      }
      return Value(std::move(array));
    }
    case PLIST_DICT: {
      Dictionary dict;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      std::unique_ptr<void, decltype(&std::free)> iterOwner(it, &std::free);
      for (;;) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(node, it, &key, &val);
        // Owned at once, so the key is freed on the final empty call and on an early return alike.
        std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
        if (!val) break;
        auto item = fromNode(val, depth + 1, error);
        if (!item) return std::nullopt;
        // With insert_or_assign, a repeated key keeps its later value.
        dict.insert_or_assign(std::string(key ? key : ""), std::move(*item));
      }
      return Value(std::move(dict));
    }
    case PLIST_UID: {
      uint64_t u = 0;
      plist_get_uid_val(node, &u);
      // UIDs become plain integers, so writing the value back produces an integer rather than a
      // UID.
      return Value(static_cast<long long>(u));
    }
    default:
      if (error) *error = "property list: an object of a type that has no value";
      return std::nullopt;
  }
}

// Only a regular file is read: opening a FIFO would wait for a writer, and a
// device may never end. O_NONBLOCK keeps the open itself from waiting.
bool readRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& out, std::string* error) {
  auto refuse = [&](const std::string& reason) {
    if (error) *error = "property list: " + path + " " + reason;
    return false;
  };
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file is accepted.
  if (::stat(path.c_str(), &st) != 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return refuse("is not a regular file");
  const FileDescriptor file = FileDescriptor::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!file) return refuse(std::string("cannot be read: ") + std::strerror(errno));
  const int fd = file.get();
  // Checked again on what was opened, in case the path was swapped meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return refuse("is not a regular file");
  const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
  // A file that is already too large by its stated size is refused before any byte is read.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return refuse(tooLarge);
  out.clear();
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // An interrupted read is retried; any other error fails with the system message.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (n == 0) return true;
    // The file may grow after fstat.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) return refuse(tooLarge);
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// Answers a new node for the caller to own, or null for None. Array and dictionary entries that
// convert to null are left out, so a None inside a list disappears on write.
plist_t toNode(const Value& v) {
  switch (v.type()) {
    case Value::Type::None:
      return nullptr;
    case Value::Type::Boolean:
      return plist_new_bool(v.asBool() ? 1 : 0);
    case Value::Type::Integer:
      // A negative integer is stored as its two's-complement bit pattern, which fromNode turns
      // back into the same value.
      return plist_new_uint(static_cast<uint64_t>(v.asInteger()));
    case Value::Type::Real:
      return plist_new_real(v.asReal());
    case Value::Type::String:
      // Passed as a C string, so a String with an embedded NUL is cut at that byte.
      return plist_new_string(v.asString().c_str());
    case Value::Type::Data: {
      const auto& b = v.asData().bytes;
      return plist_new_data(reinterpret_cast<const char*>(b.data()), b.size());
    }
    case Value::Type::Date: {
      double t = v.asDate().secondsSince1970 - kPlistEpochOffset;
      double whole = std::floor(t);
      // Seconds are clamped to the int32 range that libplist dates take. The fraction t - floor(t)
      // stays within [0, 1): t = -0.25 gives -1 second and 750000 microseconds.
      if (whole < std::numeric_limits<int32_t>::min()) whole = std::numeric_limits<int32_t>::min();
      if (whole > std::numeric_limits<int32_t>::max()) whole = std::numeric_limits<int32_t>::max();
      return plist_new_date(static_cast<int32_t>(whole), static_cast<int32_t>((t - std::floor(t)) * 1e6));
    }
    case Value::Type::Array: {
      plist_t array = plist_new_array();
      for (const auto& e : v.asArray())
        if (plist_t n = toNode(e)) plist_array_append_item(array, n);
      return array;
    }
    case Value::Type::Dictionary: {
      plist_t dict = plist_new_dict();
      for (const auto& [k, e] : v.asDictionary())
        if (plist_t n = toNode(e)) plist_dict_set_item(dict, k.c_str(), n);
      return dict;
    }
  }
  return nullptr;
}

PlistPtr rootNode(const Value& value) {
  plist_t node = toNode(value);
  // A None root becomes an empty dictionary, so serialization always has a tree.
  if (!node) node = plist_new_dict();
  return PlistPtr(node);
}

}  // namespace

std::optional<Value> PropertyList::read(std::string_view bytes) { return read(bytes, nullptr); }

std::optional<Value> PropertyList::read(std::string_view bytes, std::string* error) {
  return readBytes(bytes, error, true);
}

std::optional<Value> PropertyList::readWithLibplist(std::string_view bytes, std::string* error) {
  return readBytes(bytes, error, false);
}

std::optional<Value> PropertyList::readBytes(std::string_view bytes, std::string* error, bool direct) {
  auto refuse = [error](std::string reason) -> std::optional<Value> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (bytes.empty()) return refuse("property list: no bytes");
  // libplist takes a 32-bit length.
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) return refuse("property list: larger than 4 GiB");
  const auto length = static_cast<uint32_t>(bytes.size());
  plist_t root = nullptr;
  if (plist_is_binary(bytes.data(), length)) {
    // Binary input is checked against the limits before any parser touches it, and a refusal's
    // text becomes the error.
    if (auto reason = BinaryPropertyListCheck::refusal(bytes, {kMaxNodes, kMaxExpandedBytes, kMaxDepth}))
      return refuse(std::move(*reason));
    // direct is false only for readWithLibplist. When BinaryPropertyListReader answers nothing,
    // libplist parses the same bytes that already passed the check.
    if (direct)
      if (auto value = BinaryPropertyListReader::read(bytes)) return value;
    plist_from_bin(bytes.data(), length, &root);
  } else {
    // libplist keeps the NUL inside the string and then asserts, ending the process.
    if (bytes.find('\0') != std::string_view::npos) return refuse("property list: NUL byte in XML");
    plist_from_xml(bytes.data(), length, &root);
  }
  // Taken into ownership before the null check, so the tree is freed on every path.
  PlistPtr owner(root);
  if (!root) return refuse("property list: the bytes do not parse");
  return fromNode(root, 0, error);
}

std::optional<Value> PropertyList::readFile(const std::string& path) { return readFile(path, nullptr); }

std::optional<Value> PropertyList::readFile(const std::string& path, std::string* error) {
  std::string bytes;
  if (!readRegularFile(path, kMaxFileBytes, bytes, error)) return std::nullopt;
  // Goes through read(), so files get the same direct binary reader as bytes do.
  return read(bytes, error);
}

std::string PropertyList::toXml(const Value& value) {
  PlistPtr root = rootNode(value);
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(root.get(), &xml, &length);
  // A failed serialization yields an empty string.
  std::string out = xml ? std::string(xml, length) : std::string();
  plist_to_xml_free(xml);
  return out;
}

std::string PropertyList::toBinary(const Value& value) {
  PlistPtr root = rootNode(value);
  char* bin = nullptr;
  uint32_t length = 0;
  plist_to_bin(root.get(), &bin, &length);
  std::string out = bin ? std::string(bin, length) : std::string();
  plist_to_bin_free(bin);
  return out;
}

std::shared_ptr<const Value> PropertyList::readFileShared(const std::string& path) {
  struct stat st {};
  // A path that cannot be stat'd answers null without touching the cache and records no error
  // text.
  if (::stat(path.c_str(), &st) != 0) return nullptr;
  struct Entry {
    dev_t device;
    ino_t inode;
    off_t size;
    std::int64_t modified;
    std::shared_ptr<const Value> value;
  };
  static std::mutex mutex;
  static std::map<std::string, Entry, std::less<>> cache;
  // Nanosecond modification time, so two writes within the same second still count as different.
  const std::int64_t modified =
      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // A hit needs device, inode, size and time all to match; a file replaced by rename gets a new
    // inode and misses even when its size and time are the same.
    if (auto it = cache.find(path); it != cache.end() && it->second.device == st.st_dev &&
                                    it->second.inode == st.st_ino && it->second.size == st.st_size &&
                                    it->second.modified == modified)
      return it->second.value;
  }
  // Parsed outside the lock, so two threads that miss together both parse, and the later store
  // wins.
  auto read = readFile(path);
  // A failed read is cached as null too, so an unchanged file that does not parse is not read
  // again.
  std::shared_ptr<const Value> value = read ? std::make_shared<const Value>(std::move(*read)) : nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  // The resources of one plug-in are a few dozen files; a process that
  // meets many more keeps only the recent ones.
  if (cache.size() >= 256) cache.clear();
  cache[path] = Entry{st.st_dev, st.st_ino, st.st_size, modified, value};
  return value;
}

bool PropertyList::holdsOnlyUtf8Text(const Value& value) {
  // A loop over a stack of pending values: a list built in memory has no
  // depth limit of its own.
  std::vector<const Value*> pending{&value};
  while (!pending.empty()) {
    const Value* v = pending.back();
    pending.pop_back();
    if (v->isString()) {
      if (!isValidUtf8(v->asString())) return false;
    } else if (v->isArray()) {
      for (const Value& item : v->asArray()) pending.push_back(&item);
    } else if (v->isDictionary()) {
      for (const auto& [key, item] : v->asDictionary()) {
        if (!isValidUtf8(key)) return false;
        pending.push_back(&item);
      }
    }
  }
  return true;
}

bool PropertyList::writeFile(const std::string& path, const Value& value) {
  // Always written as XML, and a None value is written as an empty dictionary.
  return AtomicFile::write(path, toXml(value));
}

}  // namespace platform
