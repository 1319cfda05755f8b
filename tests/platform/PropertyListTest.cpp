/*
 * Tests the property list reader against hand-built binary inputs and files. binaryList lays out
 * the header, objects, offset table and trailer, while marker, array, dictionary, ascii and utf16
 * encode single objects, so a test can build exactly the damaged or hostile shape it wants. The
 * tests check that each refusal comes with its reason within a second, that shared references read
 * as separate copies, that BinaryPropertyListCheck's object, byte and depth budgets hold at their
 * edges, that readFile takes only bounded regular files, and that PropertyList::read agrees with
 * readWithLibplist on valid, truncated and byte-flipped input.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/BinaryPropertyListCheck.h"
#include "platform/BinaryPropertyListReader.h"
#include "platform/PropertyList.h"
#include "platform/Value.h"
#include "support/TempFolder.h"

using namespace platform;

namespace {

// Writes the low width bytes of v, most significant first; v = 0x0102 with width 2 appends 0x01
// then 0x02.
void appendBigEndian(std::string& out, std::uint64_t v, unsigned width) {
  for (unsigned i = width; i-- > 0;) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A binary property list laid out by hand: the objects in order, object 0 the
// root, four-byte offsets.
std::string binaryList(const std::vector<std::string>& objects, unsigned refWidth = 1) {
  std::string out = "bplist00";
  std::vector<std::uint64_t> offsets;
  for (const auto& o : objects) {
    offsets.push_back(out.size());
    out += o;
  }
  // The offset table follows the last object, and its position goes into the trailer's final
  // field.
  const std::uint64_t tableAt = out.size();
  for (auto offset : offsets) appendBigEndian(out, offset, 4);
  // The 32-byte trailer: six zero bytes, the offset width 4, the reference width, then the object
  // count, the root index 0 and the table position as eight-byte big-endian numbers.
  out.append(6, '\0');
  out += static_cast<char>(4);
  out += static_cast<char>(refWidth);
  appendBigEndian(out, objects.size(), 8);
  appendBigEndian(out, 0, 8);
  appendBigEndian(out, tableAt, 8);
  return out;
}

// Marker of a sized object: the length in the low nibble, or an integer after it.
std::string marker(unsigned type, std::uint64_t count) {
  std::string out;
  // Counts up to 14 fit in the low nibble; from 15 on the nibble is 0xF and the count follows as a
  // two-byte integer object with marker 0x11.
  if (count < 15) return std::string(1, static_cast<char>(type << 4 | count));
  out += static_cast<char>(type << 4 | 0xF);
  out += static_cast<char>(0x11);
  appendBigEndian(out, count, 2);
  return out;
}

std::string array(const std::vector<unsigned>& refs, unsigned refWidth = 1) {
  std::string out = marker(0xA, refs.size());
  // References are object indices written with refWidth bytes each.
  for (unsigned r : refs) appendBigEndian(out, r, refWidth);
  return out;
}

std::string dictionary(const std::vector<unsigned>& keys, const std::vector<unsigned>& values) {
  std::string out = marker(0xD, keys.size());
  // All key references come first, then all value references, one byte each, pairing keys with
  // values by position.
  for (unsigned r : keys) appendBigEndian(out, r, 1);
  for (unsigned r : values) appendBigEndian(out, r, 1);
  return out;
}

std::string ascii(const std::string& text) { return marker(0x5, text.size()) + text; }

// Every array holds `fanOut` references to the next one: a few hundred bytes
// that name fanOut^levels leaves.
std::string sharedReferenceBomb(unsigned levels, unsigned fanOut, const std::string& leaf) {
  std::vector<std::string> objects;
  // Level n refers fanOut times to object n + 1 and the last object is the leaf, so (6, 16) names
  // 16^6 = 16777216 leaves from seven objects.
  for (unsigned level = 0; level < levels; ++level)
    objects.push_back(array(std::vector<unsigned>(fanOut, level + 1)));
  objects.push_back(ascii(leaf));
  return binaryList(objects);
}

std::string nestedArrays(unsigned levels) {
  std::vector<std::string> objects;
  // With 601 objects a one-byte reference could not reach them all, so the arrays and the trailer
  // both use two-byte references.
  for (unsigned level = 0; level < levels; ++level) objects.push_back(array({level + 1}, 2));
  objects.push_back(ascii("x"));
  return binaryList(objects, 2);
}

// Takes the bytes by value and returns the changed copy, so the valid input stays intact for the
// next case.
std::string withByte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

const std::string kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";

}  // namespace

TEST(PropertyList, RefusesHostileBytesQuicklyWithTheReason) {
  const std::string valid = binaryList({array({1, 1}), ascii("ab")});
  // Start of the offset table, with two four-byte offsets and the 32-byte trailer after it.
  // Counting back from the end, - 26 is the offset width, - 20 lies in the object count, - 9 is
  // the low byte of the root index and - 2 lies in the table position.
  const std::size_t offsetTable = valid.size() - 32 - 2 * 4;
  // Strings holding NUL bytes are built with an explicit length, since a plain literal would stop
  // at the first NUL; "cut short" keeps 39 bytes, less than the 8-byte header plus the 32-byte
  // trailer.
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"NUL in an XML string", kXmlHead + std::string("<string>a\0b</string></plist>", 28),
       "property list: NUL byte in XML"},
      {"NUL in an XML key",
       kXmlHead + std::string("<dict><key>\0</key><string>b</string></dict></plist>", 51),
       "property list: NUL byte in XML"},
      {"arrays sharing one array, six levels deep", sharedReferenceBomb(6, 16, "x"),
       "property list: expands beyond 1000000 objects"},
      {"arrays sharing one long string", sharedReferenceBomb(4, 16, std::string(2000, 's')),
       "property list: expands beyond 67108864 bytes of strings and data"},
      {"an array inside itself", binaryList({array({1}), array({0})}),
       "property list: binary object 0 contains itself"},
      {"NUL in a binary string", binaryList({array({1}), ascii(std::string("a\0b", 3))}),
       "property list: NUL character in a string"},
      {"NUL in a UTF-16 key", binaryList({dictionary({1}, {1}), marker(0x6, 2) + std::string("\0a\0\0", 4)}),
       "property list: NUL character in a string"},
      {"nested deeper than the stack allows", nestedArrays(600),
       "property list: nested deeper than 512 levels"},
      {"reference to a missing object", binaryList({array({5})}),
       "property list: binary object 0 refers to missing object 5"},
      {"array count beyond the file",
       binaryList({std::string("\xAF\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10)}),
       "property list: binary object 0 is truncated"},
      {"length of a malformed kind", binaryList({std::string("\xAF\x50\x01", 3)}),
       "property list: binary object 0 has a malformed length"},
      {"offset past the objects", withByte(valid, offsetTable + 3, '\x70'),
       "property list: binary object 0 lies outside the file"},
      {"offset table past the end", withByte(valid, valid.size() - 2, '\x70'),
       "property list: binary offset table lies outside the file"},
      {"more objects than the table holds", withByte(valid, valid.size() - 20, '\x09'),
       "property list: binary offset table lies outside the file"},
      {"no offset width", withByte(valid, valid.size() - 26, '\0'),
       "property list: binary trailer is malformed"},
      {"root beyond the objects", withByte(valid, valid.size() - 9, '\x02'),
       "property list: binary trailer is malformed"},
      {"cut short", valid.substr(0, 39), "property list: binary form too short"},
  };
  // Each case must fail with and without an error string, give exactly its reason and finish
  // within a second. The long-string bomb has 1 + 16 + 256 + 4096 + 65536 = 69905 objects, within
  // a million, but 65536 copies of 2000 bytes, past 67108864, so the byte budget is what refuses
  // it.
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_FALSE(PropertyList::read(c.bytes, &error)) << c.name;
    EXPECT_EQ(error, c.reason) << c.name;
    EXPECT_FALSE(PropertyList::read(c.bytes)) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
  }
  // The input naming millions of leaves is itself under 200 bytes.
  EXPECT_LT(sharedReferenceBomb(6, 16, "x").size(), 200u);
}

TEST(PropertyList, ReadsSharedReferencesAsCopies) {
  // Writers share equal objects; each reference reads as its own copy.
  const std::string bytes = binaryList(
      {array({1, 1, 2, 2, 3}), ascii("shared"), array({1}), dictionary({1}, {2}), marker(0x4, 3) + "abc"});
  // The root refers twice each to the string and to the one-element array, then to the dictionary
  // mapping that string to the array; the data object at index 4 is never referred to and does not
  // appear in the result.
  std::string error;
  auto value = PropertyList::read(bytes, &error);
  ASSERT_TRUE(value) << error;
  Value inner(Array{Value("shared")});
  EXPECT_EQ(*value, Value(Array{Value("shared"), Value("shared"), inner, inner,
                                Value(Dictionary{{"shared", inner}})}));
  // A successful read leaves the error string empty.
  EXPECT_TRUE(error.empty());
}

TEST(PropertyList, BudgetsHoldAtTheirEdges) {
  // 1 + 3 + 9 nodes, 9 copies of a 4-byte string, 2 levels below the root.
  const std::string bytes = binaryList({array({1, 1, 1}), array({2, 2, 2}), ascii("abcd")});
  // Limits run objects, bytes of strings and data, then depth: {13, 36, 2} admits exactly 13
  // nodes, 9 × 4 = 36 bytes and 2 levels, and one less in any field is refused with that field's
  // reason.
  struct Case {
    BinaryPropertyListCheck::Limits limits;
    const char* reason;
  } cases[] = {
      {{13, 36, 2}, nullptr},
      {{12, 36, 2}, "property list: expands beyond 12 objects"},
      {{13, 35, 2}, "property list: expands beyond 35 bytes of strings and data"},
      {{13, 36, 1}, "property list: nested deeper than 1 levels"},
      {{2, 36, 2}, "property list: expands beyond 2 objects"},
  };
  for (const auto& c : cases) {
    // refusal gives the reason, or nothing when the input fits the limits.
    auto refusal = BinaryPropertyListCheck::refusal(bytes, c.limits);
    if (!c.reason)
      EXPECT_FALSE(refusal) << *refusal;
    else
      EXPECT_EQ(refusal.value_or("accepted"), c.reason);
  }
}

TEST(PropertyList, DamagedBinaryNeverCrashes) {
  const Value sample(Dictionary{{"list", Value(Array{Value("a"), Value(Array{Value("b"), Value(3)})})},
                                {"data", Value(Data{{1, 2, 3}})},
                                {"text", Value("日本語")},
                                {"real", Value(0.5)}});
  const std::string bytes = PropertyList::toBinary(sample);
  // The sample must read back unchanged from toBinary before its damaged copies are tried.
  ASSERT_EQ(PropertyList::read(bytes), sample);
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    std::string error;
    EXPECT_FALSE(PropertyList::read(bytes.substr(0, length), &error)) << length;
    // Every shorter prefix is refused with a message starting "property list: "; rfind from
    // position 0 tests only the start.
    EXPECT_EQ(error.rfind("property list: ", 0), 0u) << length;
  }
  // Each byte after the eight-byte header is set to five values in turn; the result is ignored, so
  // only the absence of a crash is tested.
  for (std::size_t at = 8; at < bytes.size(); ++at)
    for (char value : {'\x00', '\x01', '\x0F', '\x7F', '\xFF'})
      (void)PropertyList::read(withByte(bytes, at, value));
}

TEST(PropertyList, ReadFileTakesOnlyRegularFilesOfBoundedSize) {
  TempFolder tmp;
  const std::string fifo = tmp / "fifo", folder = tmp / "folder", large = tmp / "large.plist",
                    good = tmp / "good.plist";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  writePlist(good, Value(Dictionary{{"k", Value("v")}}));
  // Sparse: the size is what counts, no disk is spent.
  writeFile(large, kXmlHead);
  // Extends the file to one byte past kMaxFileBytes without writing data, so readFile must refuse
  // it by size.
  ASSERT_EQ(::truncate(large.c_str(), PropertyList::kMaxFileBytes + 1), 0);
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {fifo, "property list: " + fifo + " is not a regular file"},
      {folder, "property list: " + folder + " is not a regular file"},
      {"/dev/zero", "property list: /dev/zero is not a regular file"},
      {large, "property list: " + large + " is larger than 67108864 bytes"},
      {tmp / "missing", "property list: " + (tmp / "missing") + " cannot be read: No such file or directory"},
  };
  // A FIFO, a folder and /dev/zero are refused as not regular, and the missing path reports the
  // system's error text.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(PropertyList::readFile(c.path, &error)) << c.path;
    EXPECT_EQ(error, c.reason);
    EXPECT_FALSE(PropertyList::readFile(c.path)) << c.path;
  }
  std::string error;
  EXPECT_EQ(PropertyList::readFile(good, &error), Value(Dictionary{{"k", Value("v")}})) << error;
}

namespace {

// Both reads answer the same: a value (compared as XML, where a NaN equals
// itself) or none with the same reason.
void expectSameAsLibplist(const std::string& bytes, const std::string& label) {
  std::string error, libplistError;
  auto value = PropertyList::read(bytes, &error);
  auto reference = PropertyList::readWithLibplist(bytes, &libplistError);
  ASSERT_EQ(value.has_value(), reference.has_value()) << label;
  // When both fail, the reasons must match word for word.
  if (value)
    EXPECT_EQ(PropertyList::toXml(*value), PropertyList::toXml(*reference)) << label;
  else
    EXPECT_EQ(error, libplistError) << label;
}

std::string object(unsigned markerByte, const std::string& payload) {
  return std::string(1, static_cast<char>(markerByte)) + payload;
}

std::string utf16(const std::vector<unsigned>& units) {
  std::string out = marker(0x6, units.size());
  // Each UTF-16 unit is written as two big-endian bytes after a marker carrying the unit count.
  for (unsigned u : units) appendBigEndian(out, u, 2);
  return out;
}

}  // namespace

TEST(PropertyList, BinaryReadAnswersWhatLibplistAnswers) {
  struct Case {
    const char* name;
    std::vector<std::string> objects;  // objects 1, 2, ... under a root array
    bool direct;                       // decoded without libplist
  } cases[] = {
      {"booleans", {object(0x08, ""), object(0x09, "")}, true},
      {"integers of 1, 2, 4 and 8 bytes",
       {object(0x10, "\xFF"), object(0x11, std::string("\x80\x00", 2)), object(0x12, "\xFF\xFF\xFF\xFF"),
        object(0x13, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE")},
       true},
      {"reals of 4 and 8 bytes",
       {object(0x22, std::string("\x3F\xC0\x00\x00", 4)),
        object(0x23, std::string("\xC0\x09\x21\xFB\x54\x44\x2D\x18", 8))},
       true},
      {"texts and data",
       {ascii(""), ascii("caf\xC3\xA9"), utf16({0x41, 0xE9, 0x65E5, 0xFFFD}), marker(0x4, 0),
        marker(0x4, 2) + std::string("\x00\xFF", 2)},
       true},
      {"dictionary with ASCII and UTF-16 keys, the last of equal keys winning",
       {dictionary({2, 3, 2}, {4, 5, 6}), ascii("k"), utf16({0x6B, 0x65E5}), ascii("1"), ascii("2"),
        ascii("3")},
       true},
      {"16-byte integer", {object(0x14, std::string(15, '\0') + "\x07")}, false},
      {"date", {object(0x33, std::string("\x41\xC0\x00\x00\x00\x00\x00\x00", 8))}, false},
      {"UID", {object(0x80, "\x05")}, false},
      {"set", {marker(0xC, 1) + "\x02", ascii("x")}, false},
      {"null and fill markers", {object(0x00, ""), object(0x0F, "")}, false},
      {"empty UTF-16 text", {utf16({})}, false},
      {"surrogate pair and lone surrogates",
       {utf16({0xD83D, 0xDE00}), utf16({0xDC00, 0x41}), utf16({0xD800})},
       false},
      {"integer key", {dictionary({2}, {3}), object(0x10, "\x01"), ascii("v")}, false},
      {"integer of an unknown width", {object(0x15, std::string(32, '\x01'))}, false},
  };
  // In the dictionary case key object 2 appears twice, so "k" ends up mapped to the value of its
  // last pair, object 6.
  for (const auto& c : cases) {
    // The root (object 0) refers to every object of the case, or only to
    // the first when that is a container referring to the others.
    const unsigned first = static_cast<unsigned char>(c.objects[0][0]) >> 4;
    const bool container = first == 0xD || first == 0xC;
    // Index 0 is kept for the root, which is filled in once its references are known.
    std::vector<std::string> objects{""};
    std::vector<unsigned> refs;
    for (std::size_t i = 0; i < c.objects.size(); ++i) {
      objects.push_back(c.objects[i]);
      // For the set case only object 1 is referred to from the root, and the set itself refers to
      // object 2.
      if (!container || i == 0) refs.push_back(static_cast<unsigned>(i + 1));
    }
    objects[0] = array(refs);
    const std::string bytes = binaryList(objects);
    expectSameAsLibplist(bytes, c.name);
    // direct says whether BinaryPropertyListReader alone decodes the list; for the other cases it
    // answers nothing, while PropertyList::read still has to agree with libplist.
    EXPECT_EQ(BinaryPropertyListReader::read(bytes).has_value(), c.direct) << c.name;
  }
}

TEST(PropertyList, DamagedBinaryReadsAsLibplistReadsIt) {
  const Value sample(Dictionary{{"list", Value(Array{Value("a"), Value(Array{Value("b"), Value(3)})})},
                                {"data", Value(Data{{1, 2, 3}})},
                                {"text", Value("日本語")},
                                {"big", Value(-5000000000LL)},
                                {"real", Value(0.5)},
                                {"flag", Value(true)}});
  const std::string bytes = PropertyList::toBinary(sample);
  // The direct reader must accept the undamaged sample, and the full read must give it back
  // unchanged.
  ASSERT_TRUE(BinaryPropertyListReader::read(bytes));
  EXPECT_EQ(PropertyList::read(bytes), sample);
  // Every prefix, and every byte after the header set to each of nine values, must give the same
  // value or the same reason from both readers.
  for (std::size_t length = 0; length < bytes.size(); ++length)
    expectSameAsLibplist(bytes.substr(0, length), "cut at " + std::to_string(length));
  for (std::size_t at = 8; at < bytes.size(); ++at)
    for (char value : {'\x00', '\x01', '\x0F', '\x13', '\x55', '\x7F', '\x80', '\xD1', '\xFF'})
      expectSameAsLibplist(withByte(bytes, at, value),
                           "byte " + std::to_string(at) + " = " + std::to_string(value));
}
