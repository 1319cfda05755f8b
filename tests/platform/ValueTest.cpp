#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/Value.h"

using namespace platform;

TEST(Value, LenientReadings) {
  struct Case {
    Value v;
    bool b;
    long long i;
  } cases[] = {
      {Value("True"), true, 0}, {Value("yes"), true, 0}, {Value("  12abc"), true, 12},
      {Value("0"), false, 0},   {Value("-7"), true, -7}, {Value("False"), false, 0},
      {Value(2.9), true, 2},    {Value(true), true, 1},  {Value(), false, 0},
      {Value("00"), false, 0},  {Value("3.5"), true, 3}, {Value(Array{}), false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.boolValue(), c.b) << c.v.description();
    EXPECT_EQ(c.v.intValue(), c.i) << c.v.description();
  }
}

TEST(Value, EqualityIsDeepAndNumeric) {
  EXPECT_EQ(Value(1), Value(1.0));
  EXPECT_NE(Value(true), Value(1));
  EXPECT_NE(Value("1"), Value(1));
  Dictionary a{{"k", Value(Array{Value("x"), Value(2)})}};
  Dictionary b{{"k", Value(Array{Value("x"), Value(2.0)})}};
  EXPECT_EQ(Value(a), Value(b));
  b["k"].asArray().push_back(Value());
  EXPECT_NE(Value(a), Value(b));
}

TEST(Value, BooleanText) {
  EXPECT_EQ(Value(true).toText(), "True");
  EXPECT_EQ(Value(false).toText(), "False");
  EXPECT_EQ(boolFromText("True"), true);
  EXPECT_EQ(boolFromText("False"), false);
  EXPECT_EQ(boolFromText("true"), std::nullopt);
}

TEST(Value, DictionaryOrderIsFixed) {
  Dictionary d;
  d["b"] = 1;
  d["a"] = 2;
  d["B"] = 3;
  std::string keys;
  for (auto& [k, v] : d) keys += k;
  EXPECT_EQ(keys, "Bab");
}

TEST(Value, WrongTypeRaisesNamedException) {
  try {
    (void)Value(3).asString();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), kInvalidArgumentException);
  }
}

TEST(Format, ConversionsAndMissingArguments) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {format("### ## err=%d saveValuesAndReturnError", -9531), "### ## err=-9531 saveValuesAndReturnError"},
      {format("%@-%@", "3", "Thick"), "3-Thick"},
      {format("%s%04X", "Font", 3), "Font0003"},
      {format("%.01f", 2.0), "2.0"},
      {format("%05.3f", 0.1), "0.100"},
      {format("%1.2x", 7), "07"},
      {format("%@ and %@", "one"), "one and (null)"},
      {format("%d%%", 50), "50%"},
      {format("%2$@ %1$@", "a", "b"), "b a"},
      {format("%@", Value(true)), "1"},
      {format("%u", 4000000000u), "4000000000"},
      {format("tail %"), "tail %"},
      {format("%ld", 12L), "12"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(PropertyList, XmlAndBinaryRoundTrip) {
  Dictionary d{{"string", Value("日本語")},
               {"int", Value(-42)},
               {"big", Value(1LL << 40)},
               {"real", Value(0.25)},
               {"bool", Value(true)},
               {"data", Value(Data{{0, 1, 2, 255}})},
               {"date", Value(Date{1700000000})},
               {"array", Value(Array{Value("a"), Value(Dictionary{{"x", Value(false)}})})}};
  Value v(d);
  auto fromXml = PropertyList::read(PropertyList::toXml(v));
  ASSERT_TRUE(fromXml);
  EXPECT_EQ(*fromXml, v);
  auto fromBinary = PropertyList::read(PropertyList::toBinary(v));
  ASSERT_TRUE(fromBinary);
  EXPECT_EQ(*fromBinary, v);
}

TEST(PropertyList, RejectsGarbage) {
  EXPECT_FALSE(PropertyList::read(""));
  EXPECT_FALSE(PropertyList::read("not a plist"));
  EXPECT_FALSE(PropertyList::read("<?xml version=\"1.0\"?><plist><dict><key>a</key>"));
  EXPECT_FALSE(PropertyList::read(std::string("bplist00\xff\xff", 10)));
}

TEST(Log, CaptureSeesExactLinesPerChannel) {
  LogCapture system;
  {
    LogCapture out(LogChannel::StandardOutput);
    systemLog("### ## ppd_file_t is nil");
    writeStandardOutput("xxx dlopen(/x) error 2\n");
    EXPECT_EQ(out.text(), "xxx dlopen(/x) error 2\n");
  }
  EXPECT_EQ(system.lines(), std::vector<std::string>{"### ## ppd_file_t is nil"});
}
