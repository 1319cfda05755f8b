/*
 * Turns a property list into the PPD attribute lines that PpdDataAttributeReader reads back.
 * attributeLines checks the name, serialises the list in the chosen form and deflates it. It then
 * cuts the stream into chunks sized by chunkSize and writes each chunk as Base64 under the
 * numbered name from attributeName. Each limit it checks mirrors one of the reader's, and a breach
 * raises platform::Exception instead of writing lines that the reader would cut short or drop.
 */
#include "options/PpdDataAttributeWriter.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdio>

#include "options/DeflateStream.h"
#include "platform/Exception.h"
#include "platform/PropertyList.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

// These are the characters that checkListName admits in a list name, all of them plain ASCII.
bool isNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
}

// Gives the Base64 length without the terminator: every started group of 3 bytes takes 4
// characters, so 159 bytes take 212.
std::size_t encodedLength(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

}  // namespace

void PpdDataAttributeWriter::checkListName(std::string_view name) {
  // The quoted name is built before the checks because two of the messages share it.
  std::string quoted = "list name \"" + std::string(name) + "\"";
  if (name.empty()) platform::raise(platform::kInvalidArgumentException, "empty list name");
  if (name.size() > kMaxListName)
    platform::raise(platform::kInvalidArgumentException,
                    quoted + " is " + std::to_string(name.size()) +
                        " characters long; with the chunk number " + "it must fit the PPD's " +
                        std::to_string(kMaxAttributeName) + "-character names, so " + "at most " +
                        std::to_string(kMaxListName) + " characters");
  for (char c : name)
    if (!isNameCharacter(c))
      platform::raise(platform::kInvalidArgumentException,
                      quoted + " may hold only letters, digits, \"-\", \"_\" and \".\"");
}

std::size_t PpdDataAttributeWriter::chunkSize(std::string_view name) {
  // *NAME0000: "BASE64"
  std::size_t fixed = 1 + name.size() + 4 + 3 + 1;
  std::size_t room = kMaxLineLength > fixed ? kMaxLineLength - fixed : 0;
  std::size_t bytes = room / 4 * 3;
  // Worked example: a 10-character name leaves 236 characters of room, which is 177 bytes, capped
  // to 159. A name of 34 characters or fewer always gets 159, and longer names get smaller chunks,
  // such as 156 for 36.
  return bytes < kMaxChunkBytes ? bytes : kMaxChunkBytes;
}

std::string PpdDataAttributeWriter::attributeName(std::string_view name, std::size_t chunk) {
  char digits[16];
  // The "%04X" format produces the reader's four upper-case digits; attributeLines keeps chunk
  // numbers below kMaxChunks so that four digits are enough.
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(chunk));
  return std::string(name) + digits;
}

std::string PpdDataAttributeWriter::attributeLines(std::string_view name, const platform::Value& list,
                                                   StoredForm form) {
  checkListName(name);
  // The binary form is checked up front because it cannot keep text that is not UTF-8.
  if (form == StoredForm::Binary && !platform::PropertyList::holdsOnlyUtf8Text(list))
    platform::raise(
        platform::kInvalidArgumentException,
        "list \"" + std::string(name) + "\" holds text that is not UTF-8, which the binary form cannot keep");
  std::string stored = form == StoredForm::Binary ? platform::PropertyList::toBinary(list)
                                                  : platform::PropertyList::toXml(list);
  if (stored.empty())
    platform::raise(platform::kGenericException,
                    "list \"" + std::string(name) + "\" gave no property-list bytes");
  // The limit applies to the uncompressed bytes, since that is the size the reader's output buffer
  // must hold after inflating.
  if (stored.size() > kMaxListBytes)
    platform::raise(platform::kRangeException,
                    "list \"" + std::string(name) + "\" takes " + std::to_string(stored.size()) +
                        " bytes; a reader keeps at most " + std::to_string(kMaxListBytes));
  std::string compressed = DeflateStream::compress(stored);

  std::size_t chunk = chunkSize(name);
  // Rounds up: 1000 compressed bytes in chunks of 159 make 7 chunks, the last holding 46 bytes.
  std::size_t chunks = (compressed.size() + chunk - 1) / chunk;
  if (chunks > kMaxChunks)
    platform::raise(platform::kRangeException,
                    "list \"" + std::string(name) + "\" needs " + std::to_string(chunks) +
                        " chunks; four hexadecimal digits number at most " + std::to_string(kMaxChunks));

  std::string lines;
  // A single buffer is reused for every chunk; it holds the Base64 of a full chunk plus the
  // terminator.
  std::string encoded(encodedLength(chunk) + 1, '\0');
  for (std::size_t i = 0; i < chunks; ++i) {
    std::size_t offset = i * chunk;
    std::size_t length = std::min(chunk, compressed.size() - offset);
    httpEncode64_2(encoded.data(), static_cast<int>(encoded.size()), compressed.data() + offset,
                   static_cast<int>(length));
    // Reading up to the terminator that httpEncode64_2 writes keeps a shorter last chunk from
    // carrying characters left over from the chunk before it.
    lines += "*" + attributeName(name, i) + ": \"" + encoded.c_str() + "\"\n";
  }
  return lines;
}

}  // namespace ComTavRinKZ2M4_Plugin
