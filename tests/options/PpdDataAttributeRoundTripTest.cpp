// What PpdDataAttributeWriter stores, PpdDataAttributeReader reads back: one
// chunk or many, streams that end exactly on a chunk boundary or one byte
// past it, the shortest and the longest list names, both property-list forms.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "options/DeflateStream.h"
#include "options/PpdDataAttributeReader.h"
#include "options/PpdDataAttributeWriter.h"
#include "options/PpdTestSupport.h"
#include "platform/Exception.h"
#include "platform/PropertyList.h"
#include "support/TempFolder.h"

using ComTavRinKZ2M4_Plugin::DeflateStream;
using ComTavRinKZ2M4_Plugin::PpdDataAttributeReader;
using ComTavRinKZ2M4_Plugin::PpdDataAttributeWriter;
using ComTavRinKZ2M4_Plugin::StoredForm;

namespace options_tests {
namespace {

// Text that deflate can hardly shrink, so that the stored size follows the
// list's size closely.
std::string noise(std::size_t length, unsigned seed) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += static_cast<char>('!' + (seed >> 16) % 90);
  }
  return text;
}

platform::Value listOf(std::size_t entries, std::size_t lastLength) {
  platform::Array list;
  for (std::size_t i = 0; i < entries; ++i)
    list.push_back(
        platform::Array{noise(i + 1 == entries ? lastLength : 40, static_cast<unsigned>(i)), "Type"});
  return platform::Value(list);
}

std::size_t storedSize(const platform::Value& list, StoredForm form) {
  return DeflateStream::compress(form == StoredForm::Binary ? platform::PropertyList::toBinary(list)
                                                            : platform::PropertyList::toXml(list))
      .size();
}

// A list of about `entries` entries whose stored stream is `chunks` whole
// chunks of the name's size plus `extra` bytes (0 or 1).
platform::Value listStoring(const std::string& name, StoredForm form, std::size_t entries, std::size_t chunks,
                            std::size_t extra) {
  const std::size_t target = chunks * PpdDataAttributeWriter::chunkSize(name) + extra;
  for (std::size_t length = 1; length < 4000; ++length) {
    platform::Value list = listOf(entries, length);
    std::size_t size = storedSize(list, form);
    if (size == target) return list;
    if (size > target + 8) break;
  }
  ADD_FAILURE() << "no list stores in exactly " << target << " bytes";
  return {};
}

struct RoundTrip {
  std::string name;
  StoredForm form;
  platform::Value list;
};

class PpdDataAttributes : public ::testing::Test {
 protected:
  // Writes the list into a PPD, reads it back and checks both sides agree.
  void roundTrip(const RoundTrip& c) {
    std::string lines = PpdDataAttributeWriter::attributeLines(c.name, c.list, c.form);
    std::size_t count = 0;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
      EXPECT_LE(line.size(), PpdDataAttributeWriter::kMaxLineLength) << line;
      ++count;
    }
    std::string path = folder_ / "printer.ppd";
    writeFile(path, "*PPD-Adobe: \"4.3\"\n" + lines);
    std::string error;
    PpdHandle ppd = openPpd(path, &error);
    ASSERT_TRUE(ppd) << error;

    PpdDataAttributeReader::Outcome met;
    std::size_t size = 0;
    auto bytes = PpdDataAttributeReader::readData(ppd.get(), c.name.c_str(), &size, &met);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(met.chunks, count);
    EXPECT_TRUE(met.streamEnded);
    EXPECT_FALSE(met.bytesAfterEnd || met.chunksAfterEnd || met.undecodableChunk || met.capped);
    EXPECT_EQ(met.inflateErrors, 0);
    EXPECT_EQ(std::string_view(bytes->data(), size).starts_with("bplist00"), c.form == StoredForm::Binary);
    EXPECT_EQ(PpdDataAttributeReader::readList(ppd.get(), c.name), c.list);
  }

  TempFolder folder_;
};

TEST_F(PpdDataAttributes, WhatTheWriterStoresTheReaderReadsBack) {
  const std::string shortest = "F";
  const std::string longest(PpdDataAttributeWriter::kMaxListName, 'L');
  // The longest name leaves less room on a line, so its chunks are smaller.
  ASSERT_LT(PpdDataAttributeWriter::chunkSize(longest), PpdDataAttributeWriter::chunkSize(shortest));
  ASSERT_EQ(PpdDataAttributeWriter::chunkSize(shortest), PpdDataAttributeReader::kMaxChunkBytes);

  const RoundTrip cases[] = {
      {"StackerInfoList", StoredForm::Binary, platform::Value(platform::Array{platform::Array{"9", "Type"}})},
      {"JobFolder", StoredForm::Xml, platform::Value(platform::Array{})},
      {shortest, StoredForm::Binary, listStoring(shortest, StoredForm::Binary, 1, 1, 0)},
      {shortest, StoredForm::Binary, listStoring(shortest, StoredForm::Binary, 1, 1, 1)},
      {shortest, StoredForm::Xml, listStoring(shortest, StoredForm::Xml, 20, 7, 0)},
      {shortest, StoredForm::Xml, listStoring(shortest, StoredForm::Xml, 20, 7, 1)},
      {longest, StoredForm::Binary, listStoring(longest, StoredForm::Binary, 30, 12, 0)},
      {longest, StoredForm::Xml, listStoring(longest, StoredForm::Xml, 30, 12, 1)},
      {"Font", StoredForm::Binary, listOf(3000, 40)},  // hundreds of chunks
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name + (c.form == StoredForm::Binary ? " binary " : " xml ") +
                 std::to_string(storedSize(c.list, c.form)) + " bytes");
    roundTrip(c);
  }
}

// The binary form keeps text as ASCII or UTF-16, so a Latin-1 byte would
// come back as another character; the writer refuses rather than store a
// list that reads back changed. The XML form keeps the bytes as they are.
TEST_F(PpdDataAttributes, TextThatIsNotUtf8IsRefusedInBinaryAndKeptInXml) {
  const platform::Value latin1(platform::Array{platform::Array{"9", "Caf\xe9"}});
  const platform::Value latin1Key(platform::Dictionary{{"Caf\xe9", platform::Value("x")}});
  for (const platform::Value& list : {latin1, latin1Key}) {
    try {
      PpdDataAttributeWriter::attributeLines("StackerInfoList", list, StoredForm::Binary);
      ADD_FAILURE() << "stored " << platform::PropertyList::toXml(list);
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.reason(),
                "list \"StackerInfoList\" holds text that is not UTF-8, which the binary form cannot keep");
    }
    roundTrip({"StackerInfoList", StoredForm::Xml, list});
  }
}

}  // namespace
}  // namespace options_tests
