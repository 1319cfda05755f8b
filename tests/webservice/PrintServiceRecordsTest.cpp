/*
 * Checks the print-service SOAP layer against fixed texts: request envelopes written byte for
 * byte, property dictionaries read from replies with xsi:type resolved through namespace
 * declarations, a nesting cap, refusal of DTDs and broken markup, result enums mapped both ways,
 * and the readers and writers for booleans, numbers, ISO 8601 dates and Base64. The
 * anonymous-namespace helpers wrap an element in the envelope the requests are expected to produce
 * and read a dictionary the way a reply is read. The only shared instance touched is USGlobals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Common/WebService/PrintService/Base64Data.h"
#include "Common/WebService/PrintService/ISO8601Date.h"
#include "Common/WebService/PrintService/PrintServiceRequests.h"
#include "Common/WebService/PrintService/PrintService_PropKeyValue.h"
#include "Common/WebService/PrintService/SoapXml.h"
#include "Common/WebService/PrintService/USBoolean.h"
#include "Common/WebService/PrintService/USGlobals.h"
#include "Common/WebService/PrintService/USNumber.h"

namespace {

// xsi and xsd are declared on Body rather than Envelope; since the comparisons are plain string
// equality, the expected texts must match this wrapping exactly.
std::string envelope(const std::string& element) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">" +
         element + "</s:Body></s:Envelope>";
}

// The dictionary that an element of the document holds, read as the service
// reads one.
std::shared_ptr<PrintService_PropDict> dictFrom(const std::string& xml) {
  // The document's root is the dict element itself. A parse failure is reported with the XML text
  // and yields nullptr, so callers assert before dereferencing.
  auto document = SoapXmlDocument::parse(xml);
  EXPECT_TRUE(document) << xml;
  if (!document) return nullptr;
  return PrintService_PropDict::deserializeNode(document->root());
}

const PrintService_PropKeyValue* entryOf(const PrintService_PropDict& dict, std::size_t i) {
  // at() throws for an index past the end; an item that holds plain text or any other alternative
  // gives nullptr rather than an entry.
  auto* held = std::get_if<std::shared_ptr<PrintService_PropKeyValue>>(&dict.item.at(i));
  return held ? held->get() : nullptr;
}

}  // namespace

// Default-constructed requests must produce these exact texts, so attribute order, self-closing
// forms and the absence of whitespace all count.
TEST(PrintServiceRequests, EnvelopesAreFixedTexts) {
  auto job = std::make_shared<PrintService_GetJobResourceList>();
  // Set away from its default so the case shows the value reaching <type>7</type>.
  job->type = 7;
  struct Case {
    std::string actual, expected;
  } cases[] = {
      {PrintService_getStackerInfoList().soapEnvelope(),
       envelope("<getStackerInfoList xmlns=\"tavrin:rvsl\"><iotId>1</iotId></getStackerInfoList>")},
      {PrintService_getFeederInfoList().soapEnvelope(),
       envelope("<getFeederInfoList xmlns=\"tavrin:rvsl\"><iotId>1</iotId></getFeederInfoList>")},
      {PrintService_getJobFolderList().soapEnvelope(), envelope("<getJobFolderList xmlns=\"tavrin:rvsl\"/>")},
      {PrintService_getPrePostDeviceList().soapEnvelope(),
       envelope("<getPrePostDeviceList xmlns=\"tavrin:rvsl\"><iotId>1</iotId></getPrePostDeviceList>")},
      {PrintService_getCmsSpotGetAllListData().soapEnvelope(),
       envelope("<getCmsSpotGetAllListData xmlns=\"tavrin:rvsl\"><dict d=\"0\">"
                "<item key=\"Print\"><val xsi:type=\"xsd:string\">1</val></item>"
                "<item key=\"ColorMode\"><val xsi:type=\"xsd:int\">0</val></item>"
                "<item key=\"ProfileType\"><val xsi:type=\"xsd:string\"/></item>"
                "<item key=\"ProfileName\"><val xsi:type=\"xsd:string\"/></item>"
                "<item key=\"Intent\"><val xsi:type=\"xsd:int\">2</val></item>"
                "<item key=\"iotId\"><val xsi:type=\"xsd:unsignedInt\">1</val></item>"
                "<item key=\"IsWithouDelete\"><val xsi:type=\"xsd:boolean\">true</val></item>"
                "</dict></getCmsSpotGetAllListData>")},
      {PrintService_getSpotColorAllInfoListData().soapEnvelope(),
       envelope("<getSpotColorAllInfoListData xmlns=\"tavrin:rvsl\"><dict d=\"0\"><item key=\"iotId\">"
                "<val xsi:type=\"xsd:unsignedInt\">1</val></item></dict></getSpotColorAllInfoListData>")},
      {PrintService_getColorSubstListData().soapEnvelope(),
       envelope("<getColorSubstListData xmlns=\"tavrin:rvsl\"><dict d=\"0\"><item key=\"IotId\">"
                "<val xsi:type=\"xsd:int\">1</val></item></dict></getColorSubstListData>")},
      {job->soapEnvelope(),
       envelope("<GetJobResourceList xmlns=\"tavrin:rvsl\"><type>7</type><select>SYSTEM_DEFAULT</select>"
                "</GetJobResourceList>")},
      {PrintService_getCalibFileList().soapEnvelope(),
       envelope("<getCalibFileList xmlns=\"tavrin:rvsl\"><initDict d=\"0\"><item key=\"IotId\">"
                "<val xsi:type=\"xsd:unsignedInt\">1</val></item></initDict></getCalibFileList>")},
      {PrintService_getDensityAdjustProfileList().soapEnvelope(),
       envelope("<getDensityAdjustProfileList xmlns=\"tavrin:rvsl\"><iotId>1</iotId>"
                "<resourceSet>SYSTEM_DEFAULT</resourceSet></getDensityAdjustProfileList>")},
      {PrintService_getUserTrcProfileList().soapEnvelope(),
       envelope("<getUserTrcProfileList xmlns=\"tavrin:rvsl\"><iotId>1</iotId>"
                "<resourceSet>SYSTEM_DEFAULT</resourceSet></getUserTrcProfileList>")},
      {PrintService_getFontList().soapEnvelope(),
       envelope("<getFontList xmlns=\"tavrin:rvsl\"><lang>ja-HJP</lang></getFontList>")},
      {PrintService_getOutputProfileList().soapEnvelope(),
       envelope("<getOutputProfileList xmlns=\"tavrin:rvsl\"><iotId>1</iotId></getOutputProfileList>")},
      {PrintService_getRGBInputProfileList().soapEnvelope(),
       envelope("<getRGBInputProfileList xmlns=\"tavrin:rvsl\"/>")},
      {PrintService_getCMYKInputProfileList().soapEnvelope(),
       envelope("<getCMYKInputProfileList xmlns=\"tavrin:rvsl\"/>")},
      {PrintService_getDeviceLinkFileList().soapEnvelope(),
       envelope("<getDeviceLinkFileList xmlns=\"tavrin:rvsl\"><initDict d=\"0\"><item key=\"IotId\">"
                "<val xsi:type=\"xsd:int\">1</val></item></initDict></getDeviceLinkFileList>")},
  };
  // EXPECT rather than ASSERT, so one mismatch still lets the remaining cases be checked.
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);

  // Only the resource type reaches the wire.
  PrintService_getStackerInfoList stackers;
  // An iotId of 42 leaves the envelope identical to the default one, which carries 1.
  stackers.iotId = 42;
  EXPECT_EQ(stackers.soapEnvelope(), PrintService_getStackerInfoList().soapEnvelope());
}

// Items 0 to 7 each cover one case named in the markup; the trailing notAnItem child is skipped,
// which is why exactly eight items are expected.
TEST(PrintServiceRecords, XsiTypeIsResolvedThroughTheNamespacesInScope) {
  auto dict = dictFrom(
      "<dict d=\"3\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:q1=\"tavrin:rvsl\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:other=\"urn:other\">"
      // 0: a nested array under the service's namespace
      "<item xsi:type=\"q1:PropKeyValue\" key=\"Trays\"><val xsi:type=\"q1:PropArray\" d=\"1\">"
      "<item xsi:type=\"xsd:string\">A</item><item>B</item></val></item>"
      // 1: the same content typed as a string is its text
      "<item xsi:type=\"q1:PropKeyValue\" key=\"Trays\"><val xsi:type=\"xsd:string\">"
      "<item>A</item><item>B</item></val></item>"
      // 2: a prefix declared on the item itself, for another namespace URI
      "<item xmlns:svc=\"tavrin:rvsl\" xsi:type=\"svc:PropKeyValue\" key=\"Deep\">"
      "<val xsi:type=\"svc:PropDict\"><item xsi:type=\"svc:PropKeyValue\" "
      "key=\"k\"><val>v</val></item></val></item>"
      // 3: a type of a namespace the service does not know stays text
      "<item xsi:type=\"q1:PropKeyValue\" key=\"Foreign\"><val xsi:type=\"other:PropArray\">text</val></item>"
      // 4: a type without prefix is the whole record type name
      "<item xsi:type=\"PrintService_PropKeyValue\" key=\"Plain\"><val xsi:type=\"PropArray\">p</val></item>"
      // 5: an item without a type is its text
      "<item key=\"Untyped\"><val>u</val></item>"
      // 6: an undeclared prefix names nothing
      "<item xsi:type=\"q1:PropKeyValue\" key=\"Undeclared\"><val xsi:type=\"nope:PropArray\">n</val></item>"
      // 7: an entry without a val
      "<item xsi:type=\"q1:PropKeyValue\" key=\"Empty\"/>"
      "<notAnItem>ignored</notAnItem>"
      "</dict>");
  ASSERT_TRUE(dict);
  // The dict's d attribute is read as the number 3.
  EXPECT_EQ(dict->d, 3);
  ASSERT_EQ(dict->item.size(), 8u);

  // Item 0: a val typed q1:PropArray becomes an array with d 1, and both children become strings,
  // the untyped second one included.
  auto* trays = entryOf(*dict, 0);
  ASSERT_TRUE(trays && trays->val);
  auto* array = std::get_if<std::shared_ptr<PrintService_PropArray>>(&*trays->val);
  ASSERT_TRUE(array && *array);
  EXPECT_EQ((*array)->d, 1);
  ASSERT_EQ((*array)->item.size(), 2u);
  EXPECT_EQ(std::get<std::string>((*array)->item[0]), "A");
  EXPECT_EQ(std::get<std::string>((*array)->item[1]), "B");

  // Item 1: the same children under an xsd:string val collapse into their concatenated text "AB".
  auto* asText = entryOf(*dict, 1);
  ASSERT_TRUE(asText && asText->valText());
  EXPECT_EQ(*asText->valText(), "AB");

  // Item 2: svc is declared on the item itself and maps to the service namespace, so its val
  // resolves to a PropDict whose untyped inner val is the text "v".
  auto* deep = entryOf(*dict, 2);
  ASSERT_TRUE(deep && deep->val);
  auto* nested = std::get_if<std::shared_ptr<PrintService_PropDict>>(&*deep->val);
  ASSERT_TRUE(nested && *nested);
  ASSERT_EQ((*nested)->item.size(), 1u);
  EXPECT_EQ(*entryOf(**nested, 0)->valText(), "v");

  // Items 3, 4 and 6 all keep their val as text: a foreign namespace, an unprefixed short name and
  // an undeclared prefix resolve to no known type. Item 4 is still an entry because its unprefixed
  // type is the full record name.
  EXPECT_EQ(*entryOf(*dict, 3)->valText(), "text");
  ASSERT_TRUE(entryOf(*dict, 4));
  EXPECT_EQ(*entryOf(*dict, 4)->valText(), "p");
  // Item 5 has no xsi:type, so it is not an entry at all; the item itself is the string "u".
  EXPECT_EQ(entryOf(*dict, 5), nullptr);
  EXPECT_EQ(std::get<std::string>(dict->item[5]), "u");
  EXPECT_EQ(*entryOf(*dict, 6)->valText(), "n");
  // Item 7 keeps its key while its val stays empty.
  ASSERT_TRUE(entryOf(*dict, 7));
  EXPECT_EQ(*entryOf(*dict, 7)->key, "Empty");
  EXPECT_FALSE(entryOf(*dict, 7)->val);
}

// 200 nested arrays are far more than the cap; the loop counts arrays from the top until an item
// is no longer an array.
TEST(PrintServiceRecords, DeepNestingIsCutOffInsteadOfRecursingWithoutEnd) {
  std::string open, close;
  for (int i = 0; i < 200; ++i) {
    open += "<item xsi:type=\"q1:PropArray\">";
    close += "</item>";
  }
  auto dict =
      dictFrom("<dict xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:q1=\"tavrin:rvsl\">" +
               open + "bottom" + close + "</dict>");
  ASSERT_TRUE(dict);
  int depth = 0;
  // at() throws on a missing child instead of reading past the end.
  const PrintService_PropItem* item = &dict->item.at(0);
  while (auto* array = std::get_if<std::shared_ptr<PrintService_PropArray>>(item)) {
    ++depth;
    item = &(*array)->item.at(0);
  }
  // The reader stops building arrays at kMaximumPropNesting; the item at the cap is read as text,
  // and everything below it holds only "bottom".
  EXPECT_EQ(depth, kMaximumPropNesting);
  EXPECT_EQ(std::get<std::string>(*item), "bottom");
}

TEST(PrintServiceRecords, RepliesWithADtdOrBrokenMarkupAreRefused) {
  // Refused in turn: empty input, an unclosed element, an internal entity declared in a DTD, an
  // external DTD, and an entity that was never declared.
  const char* refused[] = {
      "",
      "<a>",
      "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
      "<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/a.dtd\"><a/>",
      "<a>&undeclared;</a>",
  };
  for (const char* text : refused) EXPECT_FALSE(SoapXmlDocument::parse(text)) << text;
  // Predefined entities still parse, so refusal is about DTDs and unknown entities, not entities
  // in general.
  EXPECT_TRUE(SoapXmlDocument::parse("<a>&lt;&amp;</a>"));
}

// Matching is exact and case-sensitive with no trimming: any unknown text gives 0, and a number
// with no name, none, or a negative value gives an empty string.
TEST(PrintServiceResults, TextsAndNumbersMapBothWays) {
  EXPECT_EQ(PrintService_ServiceResult_enumFromString("OK"), 1);
  EXPECT_EQ(PrintService_ServiceResult_enumFromString("ok"), 0);  // case matters
  EXPECT_EQ(PrintService_ServiceResult_enumFromString(" OK"), 0);
  EXPECT_EQ(PrintService_ServiceResult_enumFromString("Error"), 41);
  EXPECT_EQ(PrintService_ServiceResult_stringFromEnum(static_cast<PrintService_ServiceResult>(41)), "Error");
  EXPECT_EQ(PrintService_ServiceResult_stringFromEnum(static_cast<PrintService_ServiceResult>(42)), "");
  EXPECT_EQ(PrintService_ServiceResult_stringFromEnum(PrintService_ServiceResult_none), "");
  EXPECT_EQ(PrintService_ServiceResult_stringFromEnum(static_cast<PrintService_ServiceResult>(-1)), "");

  // Each result enum has its own table, so the same number can name different texts in different
  // enums.
  EXPECT_EQ(PrintService_ResourceResult_enumFromString("IccVersionError"), 51);
  EXPECT_EQ(PrintService_ResourceResult_stringFromEnum(static_cast<PrintService_ResourceResult>(2)), "Error");
  EXPECT_EQ(PrintService_ResourceResult_stringFromEnum(static_cast<PrintService_ResourceResult>(52)), "");
  EXPECT_EQ(PrintService_CmsResResult_enumFromString("CalibPrtPapsizeTooSmall"), 6);
  EXPECT_EQ(PrintService_CmsResResult_stringFromEnum(static_cast<PrintService_CmsResResult>(7)), "");
  EXPECT_EQ(PrintService_CmsResResult_stringFromEnum(PrintService_CmsResResult_OK), "OK");
}

// The first reply has no status-bearing result, since "ok" is not the exact "OK", so the result
// stays 0.
TEST(PrintServiceRecords, AMissingResultElementLeavesNoResult) {
  auto document = SoapXmlDocument::parse(
      "<getFontListResponse><stdFontList d=\"0\"/><result>ok</result></getFontListResponse>");
  ASSERT_TRUE(document);
  EXPECT_EQ(PrintService_getFontListResponse::deserializeNode(document->root())->result, 0);
  // The second reply has no status element at all, so status stays none; nDetail "4abc" reads its
  // leading number 4, and bResult "True" is no boolean, so it stays unset.
  document = SoapXmlDocument::parse(
      "<GetJobResourceListResponse><nDetail>4abc</nDetail><bResult>True</bResult>"
      "</GetJobResourceListResponse>");
  ASSERT_TRUE(document);
  auto job = PrintService_GetJobResourceListResponse::deserializeNode(document->root());
  EXPECT_EQ(job->status, PrintService_ServiceResult_none);
  EXPECT_EQ(job->nDetail, 4.0);
  EXPECT_FALSE(job->bResult);  // only "true" and "false" are booleans
  EXPECT_FALSE(job->resInfo);
}

// Only the exact lowercase texts are booleans; anything else, including a leading space, gives an
// empty optional.
TEST(PrintServiceValues, BooleansAndNumbers) {
  EXPECT_EQ(USBoolean::deserialize("true"), USBoolean(true));
  EXPECT_EQ(USBoolean::deserialize("false"), USBoolean(false));
  for (const char* text : {"True", "1", "yes", "", " true"})
    EXPECT_FALSE(USBoolean::deserialize(text)) << text;
  EXPECT_EQ(USBoolean(true).stringValue(), "true");

  // Numbers are read from their leading numeric part: leading spaces are skipped, trailing text
  // such as "kg" is ignored, and text with no number gives 0, as does "nan".
  struct Case {
    const char* text;
    double value;
  } numbers[] = {{"0", 0},    {"  12.5kg", 12.5}, {"-3", -3}, {"+4e2", 400},
                 {".5", 0.5}, {"abc", 0},         {"", 0},    {"nan", 0}};
  for (const auto& c : numbers) EXPECT_EQ(USNumber::deserialize(c.text), c.value) << c.text;
  // An out-of-range exponent reads as infinity, and 0.1 survives a write and read unchanged.
  EXPECT_TRUE(std::isinf(USNumber::deserialize("1e999")));
  EXPECT_EQ(USNumber::deserialize(USNumber::serialize(0.1)), 0.1);
}

TEST(PrintServiceValues, Iso8601DatesInTheirThreeForms) {
  // 2024-03-05 is the 65th day of 2024 and the Tuesday of its week 10.
  const double day = 19787 * 86400.0;
  struct Case {
    const char* text;
    double seconds;
  } dates[] = {
      {"2024-03-05", day},
      {"20240305", day},
      {"2024-065", day},
      {"2024065", day},
      {"2024-W10-2", day},
      {"2024W102", day},
      {"2024-W10", day - 86400},
      {"2024-03-05T10:20:30Z", day + 37230},
      {"2024-03-05T10:20:30.25Z", day + 37230.25},
      {"20240305T102030+0900", day + 37230 - 9 * 3600},
      {"2024-03-05T10:20-01:30", day + 37200 + 5400},
      {"2024-03-05T10", day + 36000},
      {"2024-03-05T24:00:00", day + 86400},
      {"2020-W53-7", 18630 * 86400.0},  // 2021-01-03
      {"1969-12-31T23:59:59Z", -1},
  };
  for (const auto& c : dates) {
    auto date = ISO8601Date::deserialize(c.text);
    ASSERT_TRUE(date) << c.text;
    EXPECT_DOUBLE_EQ(date->secondsSince1970, c.seconds) << c.text;
  }
  // Refused in turn: empty, a non-leap 29 February, month 13, day 366 of a common year, a missing
  // week 53, weekday 8, hour 25, minute 60, trailing text, a year-month date without separators, a
  // zone of 25 hours, and a two-digit year.
  for (const char* bad :
       {"", "2023-02-29", "2024-13-01", "2023-366", "2021-W53-1", "2024-W10-8", "2024-03-05T25:00",
        "2024-03-05T10:60", "2024-03-05X", "202403", "2024-03-05T10:20:30+2500", "24-03-05"})
    EXPECT_FALSE(ISO8601Date::deserialize(bad)) << bad;

  // The writer always uses the extended form in UTC with Z, and adds three fraction digits only
  // when there is a fraction.
  EXPECT_EQ(ISO8601Date::serialize({day + 37230}), "2024-03-05T10:20:30Z");
  EXPECT_EQ(ISO8601Date::serialize({day + 37230.25}), "2024-03-05T10:20:30.250Z");
  EXPECT_EQ(ISO8601Date::serialize({-1}), "1969-12-31T23:59:59Z");
}

// Every instant is written as a text that reads back: the representable
// ones as themselves, the ones beyond four-digit years as the nearest edge.
TEST(PrintServiceValues, Iso8601EdgeInstantsRoundTrip) {
  // The first instant of year 0 and the first of year 10000; the writer clamps to these, with the
  // upper edge written as its last millisecond.
  const double year0 = -62167219200.0;  // 0000-01-01T00:00:00Z
  const double year10000 = 253402300800.0;
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double seconds;
    const char* text;
    double readBack;
  } cases[] = {
      {year0, "0000-01-01T00:00:00Z", year0},
      {year0 + 0.5, "0000-01-01T00:00:00.500Z", year0 + 0.5},
      {-30610224000.0, "1000-01-01T00:00:00Z", -30610224000.0},
      {-30610224001.0, "0999-12-31T23:59:59Z", -30610224001.0},
      {-2147483648.0, "1901-12-13T20:45:52Z", -2147483648.0},  // int32 time_t
      {2147483647.0, "2038-01-19T03:14:07Z", 2147483647.0},
      {4294967295.0, "2106-02-07T06:28:15Z", 4294967295.0},
      {year10000 - 1, "9999-12-31T23:59:59Z", year10000 - 1},
      {year10000 - 0.001, "9999-12-31T23:59:59.999Z", year10000 - 0.001},
      // Beyond the four-digit years: the nearest edge.
      {year10000 - 0.0004, "9999-12-31T23:59:59.999Z", year10000 - 0.001},
      {year10000, "9999-12-31T23:59:59.999Z", year10000 - 0.001},
      {year0 - 1, "0000-01-01T00:00:00Z", year0},
      {-9.3e18, "0000-01-01T00:00:00Z", year0},  // the far ends of a 64-bit time_t
      {9.3e18, "9999-12-31T23:59:59.999Z", year10000 - 0.001},
      {1e300, "9999-12-31T23:59:59.999Z", year10000 - 0.001},
      {-inf, "0000-01-01T00:00:00Z", year0},
      {inf, "9999-12-31T23:59:59.999Z", year10000 - 0.001},
      {std::numeric_limits<double>::quiet_NaN(), "1970-01-01T00:00:00Z", 0},
  };
  // Read-back is compared within 1e-4, so year10000 - 0.0004 rounding to .999 and clamping to the
  // edge both pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = ISO8601Date::serialize({c.seconds});
    EXPECT_EQ(text, c.text);
    const auto date = ISO8601Date::deserialize(text);
    ASSERT_TRUE(date);
    EXPECT_NEAR(date->secondsSince1970, c.readBack, 1e-4);
  }
  // The reader's own edges: a zone or "24:00" can name an instant just past
  // them, which is then written as the edge.
  for (const char* text : {"0000-01-01T00:00:00+01:00", "9999-12-31T24:00:00"}) {
    const auto date = ISO8601Date::deserialize(text);
    ASSERT_TRUE(date) << text;
    EXPECT_TRUE(ISO8601Date::deserialize(ISO8601Date::serialize(*date))) << text;
  }
}

TEST(PrintServiceValues, Base64Data) {
  // The five bytes end with padding because 5 is not a multiple of 3.
  platform::Data bytes{{0x00, 0xff, 0x10, 'K', 'Z'}};
  EXPECT_EQ(Base64Data::serialize(bytes), "AP8QS1o=");
  // Newlines and spaces in the input are skipped, padding is optional, and empty text gives empty
  // data.
  EXPECT_EQ(Base64Data::deserialize("AP8Q\n S1o="), bytes);
  EXPECT_EQ(Base64Data::deserialize("AP8QS1o"), bytes);
  EXPECT_EQ(Base64Data::deserialize(""), platform::Data{});
  // Refused: too much padding, a single character, padding in the middle, a character outside the
  // alphabet, and data after the padding.
  for (const char* bad : {"AP8QS1o==", "A", "AP8Q=S1o", "AP*Q", "AP8QS1o=A"})
    EXPECT_FALSE(Base64Data::deserialize(bad)) << bad;
}

TEST(USGlobals, KnowsTheFiveNamespaces) {
  const auto& namespaces = USGlobals::sharedInstance().wsdlStandardNamespaces;
  // The map is compared whole, so any namespace added to or dropped from the shared instance fails
  // this test.
  EXPECT_EQ(namespaces, (std::map<std::string, std::string>{
                            {"http://www.w3.org/2001/XMLSchema", "xsd"},
                            {"tavrin:rvsl", "PrintService"},
                            {"http://schemas.xmlsoap.org/soap/envelope/", "SOAPENV"},
                            {"http://schemas.xmlsoap.org/soap/encoding/", "SOAPENC"},
                            {"http://www.w3.org/2001/XMLSchema-instance", "xsi"},
                        }));
}
