/*
 * Decodes a binary property list straight into a Value by reading the 32-byte trailer at the end
 * of the bytes, then following the offset table from the top object downwards. decode looks up
 * each object through locate, reads extended lengths with sized, bounds every read against the
 * start of the offset table with fits, and turns strings into UTF-8 with text. The Decoder state
 * is set once in run and only read afterwards. Any object it refuses makes the whole read answer
 * none, so libplist then handles those bytes.
 */
#include "platform/BinaryPropertyListReader.h"

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// The bytes before the first object; locate refuses any offset that points into them.
constexpr std::uint64_t kHeaderBytes = 8;
constexpr std::uint64_t kTrailerBytes = 32;

// Reads width bytes most significant first: width 2 over 0x01 0x02 gives 0x0102, that is 258;
// widths up to 8 fit the result.
std::uint64_t bigEndian(const unsigned char* p, unsigned width) {
  std::uint64_t v = 0;
  for (unsigned i = 0; i < width; ++i) v = (v << 8) | p[i];
  return v;
}

class Decoder {
 public:
  explicit Decoder(std::string_view bytes)
      : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {}

  std::optional<Value> run() {
    // The check has vetted the trailer, the offset table, every reachable
    // object's length and the absence of cycles; what is checked here is
    // what it does not measure: the bytes of fixed-size objects.
    if (size_ < kHeaderBytes + kTrailerBytes + 1) return std::nullopt;
    // Trailer layout used here: byte 6 is the offset width, byte 7 the reference width, bytes 8 to
    // 15 the object count, 16 to 23 the top object and 24 to 31 where the offset table starts.
    const unsigned char* t = data_ + size_ - kTrailerBytes;
    offsetWidth_ = t[6];
    refWidth_ = t[7];
    objectCount_ = bigEndian(t + 8, 8);
    tableAt_ = bigEndian(t + 24, 8);
    Value root;
    if (!decode(bigEndian(t + 16, 8), root)) return std::nullopt;
    return root;
  }

 private:
  // One object's marker split into its type nibble and low nibble; count starts as the low nibble
  // and sized may replace it.
  struct Object {
    unsigned type;
    unsigned low;           // the marker's low nibble
    std::uint64_t count;    // length of a sized object
    std::uint64_t payload;  // position after the marker and length
  };

  // Turns an object number into its offset-table entry of offsetWidth_ bytes; the offset must fall
  // between the header and the offset table, where the objects live.
  bool locate(std::uint64_t object, Object& out) const {
    if (object >= objectCount_) return false;
    const std::uint64_t at = bigEndian(data_ + tableAt_ + object * offsetWidth_, offsetWidth_);
    if (at < kHeaderBytes || at >= tableAt_) return false;
    out.type = data_[at] >> 4;
    out.low = data_[at] & 0xF;
    out.count = out.low;
    out.payload = at + 1;
    return true;
  }

  // The length of a sized object; false when it is malformed.
  bool sized(Object& o) const {
    // A low nibble below 15 is the length itself; 15 means an integer object follows holding it.
    // For example 0x5F, 0x10, 0x20 gives width 1, count 32, and the payload moves past those two
    // bytes.
    if (o.low != 0xF) return true;
    if (o.payload >= tableAt_) return false;
    const unsigned lengthMarker = data_[o.payload];
    if ((lengthMarker >> 4) != 0x1 || (lengthMarker & 0xF) > 3) return false;
    const unsigned width = 1u << (lengthMarker & 0xF);
    // The length bytes must end before the offset table; the 1 is the length marker, and the check
    // above keeps the subtraction from wrapping.
    if (tableAt_ - o.payload - 1 < width) return false;
    o.count = bigEndian(data_ + o.payload + 1, width);
    o.payload += 1 + width;
    return true;
  }

  // Compares against the room left instead of adding, so a huge count cannot wrap payload plus
  // bytes.
  bool fits(const Object& o, std::uint64_t bytes) const {
    return o.payload <= tableAt_ && bytes <= tableAt_ - o.payload;
  }

  // Reference i of a container, refWidth_ bytes each; dictionaries keep keys in 0 to count-1 and
  // values in count to 2*count-1, and callers bound count first.
  std::uint64_t reference(const Object& o, std::uint64_t i) const {
    return bigEndian(data_ + o.payload + i * refWidth_, refWidth_);
  }

  // A string object (ASCII or UTF-16 without surrogates) as UTF-8.
  bool text(const Object& o, std::string& out) const {
    const unsigned char* p = data_ + o.payload;
    if (o.type == 0x5) {
      if (!fits(o, o.count)) return false;
      out.assign(reinterpret_cast<const char*>(p), o.count);
      return true;
    }
    // libplist answers no string for an empty UTF-16 one, and pairs
    // surrogates in its own way: both are left to it.
    if (o.type != 0x6 || o.count == 0 || o.count > (tableAt_ - o.payload) / 2) return false;
    out.clear();
    // Three UTF-8 bytes per unit at most.
    out.reserve(o.count * 3);
    for (std::uint64_t i = 0; i < o.count; ++i) {
      const unsigned c = (static_cast<unsigned>(p[2 * i]) << 8) | p[2 * i + 1];
      if (c >= 0xD800 && c <= 0xDFFF) return false;
      // Units from 0x800 take three bytes: 0x20AC becomes E2 82 AC.
      if (c >= 0x800) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c >= 0x80) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(c);
      }
    }
    return true;
  }

  bool decode(std::uint64_t object, Value& out) const {
    Object o{};
    if (!locate(object, o)) return false;
    const unsigned char* p = data_ + o.payload;
    switch (o.type) {
      case 0x0:
        // Only the false (0x8) and true (0x9) markers are taken; every other type-0 marker fails
        // the read.
        if (o.low != 0x8 && o.low != 0x9) return false;
        out = Value(o.low == 0x9);
        return true;
      case 0x1: {
        // libplist keeps integers of 1, 2 and 4 bytes unsigned and those of
        // 8 bytes as their two's-complement bit pattern.
        if (o.low > 3) return false;
        const unsigned width = 1u << o.low;
        if (!fits(o, width)) return false;
        // Through int64 an 8-byte pattern with its top bit set becomes negative; smaller widths
        // stay below 2^32 and so stay positive.
        out = Value(static_cast<long long>(static_cast<std::int64_t>(bigEndian(p, width))));
        return true;
      }
      case 0x2: {
        // Low nibble 2 is a 4-byte float and 3 an 8-byte double; memcpy carries the bit pattern
        // over unchanged.
        if (o.low == 2 && fits(o, 4)) {
          const auto bits = static_cast<std::uint32_t>(bigEndian(p, 4));
          float f;
          std::memcpy(&f, &bits, sizeof f);
          out = Value(static_cast<double>(f));
          return true;
        }
        if (o.low == 3 && fits(o, 8)) {
          const std::uint64_t bits = bigEndian(p, 8);
          double d;
          std::memcpy(&d, &bits, sizeof d);
          out = Value(d);
          return true;
        }
        return false;
      }
      case 0x4: {
        if (!sized(o) || !fits(o, o.count)) return false;
        Data data;
        data.bytes.assign(data_ + o.payload, data_ + o.payload + o.count);
        out = Value(std::move(data));
        return true;
      }
      case 0x5:
      case 0x6: {
        std::string s;
        if (!sized(o) || !text(o, s)) return false;
        out = Value(std::move(s));
        return true;
      }
      case 0xA: {
        // Division keeps count times refWidth_ from overflowing while checking that every
        // reference lies before the offset table.
        if (!sized(o) || o.count > (tableAt_ - o.payload) / refWidth_) return false;
        Array array(o.count);
        for (std::uint64_t i = 0; i < o.count; ++i)
          if (!decode(reference(o, i), array[i])) return false;
        out = Value(std::move(array));
        return true;
      }
      case 0xD: {
        // Keys and values take count references each, hence twice the width.
        if (!sized(o) || o.count > (tableAt_ - o.payload) / (2 * refWidth_)) return false;
        Dictionary dict;
        std::string key;
        for (std::uint64_t i = 0; i < o.count; ++i) {
          Object k{};
          // A key must be a string object; any other key fails the read, and key is a buffer
          // reused for every pair.
          if (!locate(reference(o, i), k) || !sized(k) || !text(k, key)) return false;
          Value item;
          if (!decode(reference(o, o.count + i), item)) return false;
          // When a key repeats, the later value replaces the earlier one.
          dict.insert_or_assign(key, std::move(item));
        }
        out = Value(std::move(dict));
        return true;
      }
      default:
        return false;
    }
  }

  // The bytes are not owned and must outlive the Decoder.
  const unsigned char* data_;
  std::uint64_t size_;
  unsigned offsetWidth_ = 0, refWidth_ = 0;
  std::uint64_t objectCount_ = 0, tableAt_ = 0;
};

}  // namespace

// A fresh Decoder for each call, so no state carries over between reads.
std::optional<Value> BinaryPropertyListReader::read(std::string_view bytes) { return Decoder(bytes).run(); }

}  // namespace platform
