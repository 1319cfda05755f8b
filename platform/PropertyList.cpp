#include "platform/PropertyList.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "platform/AtomicFile.h"

namespace platform {

namespace {

// libplist counts dates from 2001-01-01 00:00 UTC.
constexpr double kPlistEpochOffset = 978307200.0;

struct PlistFree {
  void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Nesting deeper than this is refused: a hostile file must not exhaust the stack.
constexpr int kMaxDepth = 512;

std::optional<Value> fromNode(plist_t node, int depth) {
  if (!node || depth > kMaxDepth) return std::nullopt;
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
    case PLIST_STRING:
    case PLIST_KEY: {
      char* s = nullptr;
      if (plist_get_node_type(node) == PLIST_KEY)
        plist_get_key_val(node, &s);
      else
        plist_get_string_val(node, &s);
      std::string text = s ? s : "";
      std::free(s);
      return Value(std::move(text));
    }
    case PLIST_DATA: {
      char* bytes = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &bytes, &length);
      Data data;
      if (bytes)
        data.bytes.assign(reinterpret_cast<uint8_t*>(bytes), reinterpret_cast<uint8_t*>(bytes) + length);
      std::free(bytes);
      return Value(std::move(data));
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      return Value(Date{static_cast<double>(sec) + usec / 1e6 + kPlistEpochOffset});
    }
    case PLIST_ARRAY: {
      Array array;
      uint32_t n = plist_array_get_size(node);
      array.reserve(n);
      for (uint32_t i = 0; i < n; ++i) {
        auto item = fromNode(plist_array_get_item(node, i), depth + 1);
        if (!item) return std::nullopt;
        array.push_back(std::move(*item));
      }
      return Value(std::move(array));
    }
    case PLIST_DICT: {
      Dictionary dict;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      for (;;) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(node, it, &key, &val);
        if (!val) {
          std::free(key);
          break;
        }
        auto item = fromNode(val, depth + 1);
        std::string k = key ? key : "";
        std::free(key);
        if (!item) {
          std::free(it);
          return std::nullopt;
        }
        dict.insert_or_assign(std::move(k), std::move(*item));
      }
      std::free(it);
      return Value(std::move(dict));
    }
    case PLIST_UID: {
      uint64_t u = 0;
      plist_get_uid_val(node, &u);
      return Value(static_cast<long long>(u));
    }
    default:
      return std::nullopt;
  }
}

plist_t toNode(const Value& v) {
  switch (v.type()) {
    case Value::Type::None:
      return nullptr;
    case Value::Type::Boolean:
      return plist_new_bool(v.asBool() ? 1 : 0);
    case Value::Type::Integer:
      return plist_new_uint(static_cast<uint64_t>(v.asInteger()));
    case Value::Type::Real:
      return plist_new_real(v.asReal());
    case Value::Type::String:
      return plist_new_string(v.asString().c_str());
    case Value::Type::Data: {
      const auto& b = v.asData().bytes;
      return plist_new_data(reinterpret_cast<const char*>(b.data()), b.size());
    }
    case Value::Type::Date: {
      double t = v.asDate().secondsSince1970 - kPlistEpochOffset;
      double whole = std::floor(t);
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
  if (!node) node = plist_new_dict();
  return PlistPtr(node);
}

}  // namespace

std::optional<Value> PropertyList::read(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  plist_t root = nullptr;
  if (plist_is_binary(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
    plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  } else {
    plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  }
  PlistPtr owner(root);
  return fromNode(root, 0);
}

std::optional<Value> PropertyList::readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return read(buffer.str());
}

std::string PropertyList::toXml(const Value& value) {
  PlistPtr root = rootNode(value);
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(root.get(), &xml, &length);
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

bool PropertyList::writeFile(const std::string& path, const Value& value) {
  return AtomicFile::write(path, toXml(value));
}

}  // namespace platform
