#include "platform/BinaryPropertyListCheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// "bplist00" in front, then the objects, the offset table and a fixed trailer:
// 6 unused bytes, the width of an offset, the width of an object reference,
// the object count, the root object and the offset table's position (the last
// three as 8-byte big-endian numbers).
constexpr std::uint64_t kHeaderBytes = 8;
constexpr std::uint64_t kTrailerBytes = 32;

// Object markers: the high nibble is the type, the low nibble a length (15:
// the length follows as an integer object).
enum Type : unsigned {
  kData = 0x4,
  kAsciiString = 0x5,
  kUtf16String = 0x6,
  kArray = 0xA,
  kSet = 0xC,
  kDictionary = 0xD,
};

std::uint64_t bigEndian(const unsigned char* p, unsigned width) {
  std::uint64_t v = 0;
  for (unsigned i = 0; i < width; ++i) v = (v << 8) | p[i];
  return v;
}

std::string reason(const std::string& text) { return "property list: " + text; }

class Walk {
 public:
  Walk(std::string_view bytes, const BinaryPropertyListCheck::Limits& limits)
      : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()), limits_(limits) {}

  std::optional<std::string> run();

 private:
  enum class State : unsigned char { Unseen, Open, Done };
  // What one object becomes once parsed, everything it refers to included.
  struct Measure {
    std::uint64_t nodes = 0;
    std::uint64_t bytes = 0;
    int height = 0;  // levels below the object
    State state = State::Unseen;
  };
  struct Header {
    unsigned type = 0;
    std::uint64_t count = 0;
    std::uint64_t payload = 0;  // position of the bytes after the marker and length
  };
  // A container whose references are being walked.
  struct Frame {
    std::uint64_t object;
    std::uint64_t refsAt;
    std::uint64_t refCount;
    std::uint64_t next = 0;
    Measure sum;
  };

  std::optional<std::string> trailer();
  std::optional<std::string> header(std::uint64_t object, Header& out) const;
  std::optional<std::string> reach(std::uint64_t object);
  std::optional<std::string> add(const Measure& child);
  std::string objectText(std::uint64_t object) const { return "binary object " + std::to_string(object); }

  const unsigned char* data_;
  std::uint64_t size_;
  BinaryPropertyListCheck::Limits limits_;
  unsigned offsetWidth_ = 0, refWidth_ = 0;
  std::uint64_t objectCount_ = 0, root_ = 0, tableAt_ = 0;
  std::vector<Measure> measures_;
  std::vector<Frame> stack_;
};

std::optional<std::string> Walk::trailer() {
  if (size_ < kHeaderBytes + kTrailerBytes + 1) return reason("binary form too short");
  const unsigned char* t = data_ + size_ - kTrailerBytes;
  offsetWidth_ = t[6];
  refWidth_ = t[7];
  objectCount_ = bigEndian(t + 8, 8);
  root_ = bigEndian(t + 16, 8);
  tableAt_ = bigEndian(t + 24, 8);
  if (offsetWidth_ < 1 || offsetWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8 || objectCount_ == 0 ||
      root_ >= objectCount_)
    return reason("binary trailer is malformed");
  const std::uint64_t tableEnd = size_ - kTrailerBytes;
  if (tableAt_ <= kHeaderBytes || tableAt_ > tableEnd || objectCount_ > (tableEnd - tableAt_) / offsetWidth_)
    return reason("binary offset table lies outside the file");
  // Every object is at least one node, so this also bounds the table below.
  if (objectCount_ > limits_.nodes)
    return reason("expands beyond " + std::to_string(limits_.nodes) + " objects");
  return std::nullopt;
}

std::optional<std::string> Walk::header(std::uint64_t object, Header& out) const {
  const std::uint64_t at = bigEndian(data_ + tableAt_ + object * offsetWidth_, offsetWidth_);
  if (at < kHeaderBytes || at >= tableAt_) return reason(objectText(object) + " lies outside the file");
  const unsigned marker = data_[at];
  out.type = marker >> 4;
  out.count = marker & 0xF;
  out.payload = at + 1;
  const bool sized = out.type == kData || out.type == kAsciiString || out.type == kUtf16String ||
                     out.type == kArray || out.type == kSet || out.type == kDictionary;
  if (!sized) return std::nullopt;
  if (out.count == 0xF) {
    if (out.payload >= tableAt_) return reason(objectText(object) + " is truncated");
    const unsigned lengthMarker = data_[out.payload];
    if ((lengthMarker >> 4) != 0x1 || (lengthMarker & 0xF) > 3)
      return reason(objectText(object) + " has a malformed length");
    const unsigned width = 1u << (lengthMarker & 0xF);
    if (tableAt_ - out.payload - 1 < width) return reason(objectText(object) + " is truncated");
    out.count = bigEndian(data_ + out.payload + 1, width);
    out.payload += 1 + width;
  }
  std::uint64_t unit = 1;
  if (out.type == kUtf16String) unit = 2;
  if (out.type == kArray || out.type == kSet) unit = refWidth_;
  if (out.type == kDictionary) unit = 2 * refWidth_;
  if (out.count > (tableAt_ - out.payload) / unit) return reason(objectText(object) + " is truncated");
  return std::nullopt;
}

std::optional<std::string> Walk::add(const Measure& child) {
  if (stack_.empty()) return std::nullopt;
  Measure& sum = stack_.back().sum;
  // Each term is within the limits, so the sums cannot wrap.
  sum.nodes += child.nodes;
  sum.bytes += child.bytes;
  sum.height = std::max(sum.height, child.height + 1);
  if (sum.nodes > limits_.nodes)
    return reason("expands beyond " + std::to_string(limits_.nodes) + " objects");
  if (sum.bytes > limits_.bytes)
    return reason("expands beyond " + std::to_string(limits_.bytes) + " bytes of strings and data");
  return std::nullopt;
}

// Takes one reference from the container on top of the stack (or the root):
// a measured object is added at once, a leaf is measured and added, a
// container is opened.
std::optional<std::string> Walk::reach(std::uint64_t object) {
  const auto depth = static_cast<std::uint64_t>(stack_.size());
  auto deep = [this] { return reason("nested deeper than " + std::to_string(limits_.depth) + " levels"); };
  Measure& m = measures_[object];
  if (m.state == State::Open) return reason(objectText(object) + " contains itself");
  if (m.state == State::Done) {
    if (depth + static_cast<std::uint64_t>(m.height) > static_cast<std::uint64_t>(limits_.depth))
      return deep();
    return add(m);
  }
  if (depth > static_cast<std::uint64_t>(limits_.depth)) return deep();
  Header h;
  if (auto error = header(object, h)) return error;
  const unsigned char* payload = data_ + h.payload;
  switch (h.type) {
    case kArray:
    case kSet:
    case kDictionary:
      m.state = State::Open;
      stack_.push_back(
          Frame{object, h.payload, h.type == kDictionary ? 2 * h.count : h.count, 0, Measure{1, 0, 0}});
      return std::nullopt;
    case kAsciiString:
      // libplist asserts that a string holds no NUL.
      if (std::memchr(payload, 0, h.count)) return reason("NUL character in a string");
      m.bytes = h.count;
      break;
    case kUtf16String:
      for (std::uint64_t i = 0; i < h.count; ++i)
        if (payload[2 * i] == 0 && payload[2 * i + 1] == 0) return reason("NUL character in a string");
      m.bytes = 3 * h.count;  // the UTF-8 it becomes
      break;
    case kData:
      m.bytes = h.count;
      break;
    default:
      break;
  }
  m.nodes = 1;
  m.state = State::Done;
  if (m.bytes > limits_.bytes)
    return reason("expands beyond " + std::to_string(limits_.bytes) + " bytes of strings and data");
  return add(m);
}

std::optional<std::string> Walk::run() {
  if (auto error = trailer()) return error;
  measures_.assign(objectCount_, Measure{});
  if (auto error = reach(root_)) return error;
  while (!stack_.empty()) {
    Frame& top = stack_.back();
    if (top.next == top.refCount) {
      Measure done = top.sum;
      done.state = State::Done;
      measures_[top.object] = done;
      stack_.pop_back();
      if (auto error = add(done)) return error;
      continue;
    }
    const std::uint64_t child = bigEndian(data_ + top.refsAt + top.next * refWidth_, refWidth_);
    const std::uint64_t parent = top.object;
    ++top.next;
    if (child >= objectCount_)
      return reason(objectText(parent) + " refers to missing object " + std::to_string(child));
    if (auto error = reach(child)) return error;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> BinaryPropertyListCheck::refusal(std::string_view bytes, const Limits& limits) {
  return Walk(bytes, limits).run();
}

}  // namespace platform
