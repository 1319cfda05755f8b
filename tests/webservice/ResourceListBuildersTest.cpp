/*
 * Tests how WebServiceClient turns print-server SOAP replies into resource lists. Each test starts
 * a fake or single-reply server, points a client at its port, asks for a named list, and compares
 * the rows, the last failure and the captured log with what it expects. Expected rows are arrays
 * of texts made with row(), and replies are put together from the response, status, array,
 * propDict and keyValue helpers. HostApplication sets the main bundle for the tests that depend on
 * the host's name or string table. runHost runs the host program's server commands as a child
 * process whose exit code, output and errors are checked.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "Common/WebService/PrintService/WebServiceClient.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "support/RunProgram.h"
#include "webservice/FakePrintServer.h"

using platform::Array;
using platform::Value;

namespace {

// Folder handed to the fake server's --fixtures switch; the lists stored under product/lists are
// what these sample replies must yield.
const std::string kProductReplies = KZ_SOURCE_DIR "/product/print-server";

// One expected list entry: an array holding each text in the given order, so row({"9", "Type"}) is
// the two-text array 9, Type.
Value row(std::initializer_list<const char*> texts) {
  Array array;
  for (const char* text : texts) array.emplace_back(text);
  return Value(std::move(array));
}

// The client reaches the loopback test server only through this port; the host text is passed
// separately on each call.
WebServiceClient clientFor(const FakePrintServer& server) {
  WebServiceClient client;
  client.setPort(server.port());
  return client;
}

// A main bundle (the host application) in a temporary folder, with a name and
// a string table; the executable's folder again when the object goes.
class HostApplication {
 public:
  // Writes an Info.plist naming the bundle and a Localizable.strings table under
  // <folder>/<name>.app/Contents, then makes that folder the main bundle; the EXPECT fails the
  // test if the bundle cannot be set.
  HostApplication(const std::string& name, const platform::Dictionary& strings) {
    const std::string root = folder_ / (name + ".app");
    writePlist(root + "/Contents/Info.plist", Value(platform::Dictionary{{"CFBundleName", Value(name)}}));
    writePlist(root + "/Contents/Resources/Localizable.strings", Value(strings));
    EXPECT_TRUE(platform::Bundle::setMainBundle(root));
  }
  // Resets the main bundle in the destructor body, which runs before folder_ is destroyed, so no
  // later code sees a main bundle whose files are gone.
  ~HostApplication() { platform::Bundle::setMainBundle(nullptr); }

 private:
  // Owns the temporary folder holding the .app, so the bundle files live exactly as long as this
  // object.
  TempFolder folder_;
};

// XML fragment for a reply's status field, for example status("OK") gives <status>OK</status>.
std::string status(const char* text) { return std::string("<status>") + text + "</status>"; }
// Wraps items in an element of the given name with d="0", for example array("ary", x) gives <ary
// d="0">x</ary>.
std::string array(const char* name, const std::string& items) {
  return std::string("<") + name + " d=\"0\">" + items + "</" + name + ">";
}

// Reads the whole file as bytes; a missing or unreadable file gives an empty string rather than an
// error.
std::string readFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the host with the arguments.
// The host's server commands load libcurl and libxml2 at run time. In some
// builds the leak checker's own thread then crashes at exit while walking
// their thread-local storage ("Tracer caught signal 11"), after the command
// has done its work and before its output is flushed; the leak checking of
// the same client code runs in this test program instead.
ProgramRun runHost(std::vector<std::string> args) {
  // Puts env in front so the child runs with leak detection off, followed by the host executable;
  // the caller's arguments follow unchanged.
  args.insert(args.begin(), {"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0", KZ_PRINT_HOST});
  return runProgram(std::move(args));
}

}  // namespace

// Each case serves one canned reply for one list and checks the rows, that no failure is recorded
// and that nothing is logged. Keys must match exactly, so a lower-case number is skipped. Items
// that are not dictionaries are skipped, and one dictionary with two Number keys gives two rows.
// JobFolder starts with a fixed #共通 row only when FolderArray exists. An Index that follows its
// Name gives no custom paper row. Fonts put the standard list first, and a value that is not text
// becomes an empty text.
TEST(ResourceListBuilders, EntriesAreBuiltAsTheListsRequire) {
  struct Case {
    const char* name;
    std::string listName;
    std::string reply;
    Array expected;
  } cases[] = {
      {"two stackers of type 9",
       "StackerInfoList",
       response("getStackerInfoListResponse",
                status("OK") + array("ary", propDict(keyValue("Type", "9") + keyValue("Name", "A")) +
                                                propDict(keyValue("Name", "B") + keyValue("Type", "9")))),
       {row({"9", "Type"}), row({"9", "Type"})}},
      {"feeders: only texts under Number",
       "FeederInfoList",
       response("getFeederInfoListResponse",
                status("OK") + array("ary", propDict(keyValue("Number", "1") + keyValue("Number", "2")) +
                                                "<item>not a dictionary</item>" +
                                                propDict(keyValue("Size", "A4") + keyValue("number", "3")))),
       {row({"1", "Number"}), row({"2", "Number"})}},
      {"job folders A and B",
       "JobFolder",
       response("GetJobFolderListResponse",
                status("OK") + "<dict d=\"0\">" + keyValue("Count", "2", "xsd:int") +
                    "<item xsi:type=\"q1:PropKeyValue\" key=\"FolderArray\"><val xsi:type=\"q1:PropArray\">"
                    "<item xsi:type=\"xsd:string\">A</item><item>B</item>" +
                    propDict(keyValue("x", "y")) + "</val></item></dict>"),
       {row({"#共通", ""}), row({"A", "A"}), row({"B", "B"})}},
      {"job folders without FolderArray",
       "JobFolder",
       response("GetJobFolderListResponse",
                status("OK") + "<dict d=\"0\">" + keyValue("Count", "0") + "</dict>"),
       {}},
      {"custom paper 3 Thick",
       "PrePostDevice",
       response(
           "getPrePostDeviceResponse",
           status("OK") + "<dict d=\"0\">" + keyValue("offset", "true") +
               "<item xsi:type=\"q1:PropKeyValue\" key=\"CustomPaperArray\"><val xsi:type=\"q1:PropArray\">" +
               propDict(keyValue("Index", "3") + keyValue("Name", "Thick")) +
               propDict(keyValue("Name", "NoIndexYet") + keyValue("Index", "4")) + "</val></item></dict>"),
       {row({"3-Thick", "CustomPaper3"})}},
      {"devices: texts directly in the dictionary",
       "DeviceList",
       response(
           "getPrePostDeviceResponse",
           status("OK") + "<dict d=\"0\">" + keyValue("offset", "true", "xsd:boolean") +
               "<item xsi:type=\"q1:PropKeyValue\" key=\"CustomPaperArray\"><val xsi:type=\"q1:PropArray\">" +
               propDict(keyValue("Index", "3")) + "</val></item>" + keyValue("zFold", "false") + "</dict>"),
       {row({"true", "offset"}), row({"false", "zFold"})}},
      {"calibration file with only a comment",
       "CalibFile",
       response("getCalibFileListResponse",
                status("OK") +
                    array("arry", propDict(keyValue("Comment", "Initial")) +
                                      propDict(keyValue("UpdatedDateTime", "2024") + keyValue("Other", "o") +
                                               keyValue("FileName", "a.cal")))),
       {row({"Initial"}), row({"2024", "a.cal"})}},
      {"fonts: standard ones first",
       "Font",
       response("getFontListResponse", array("optFontList", propDict(keyValue("FontName", "Opt-Font") +
                                                                     keyValue("DisplayName", "Opt"))) +
                                           "<result>OK</result>" +
                                           array("stdFontList", propDict(keyValue("DisplayName", "Std") +
                                                                         keyValue("FontName", "Std-Font")))),
       {row({"Std", "Std-Font"}), row({"Opt-Font", "Opt"})}},
      {"a value that is no text counts as empty",
       "DeviceLinkFile",
       response(
           "getDeviceLinkFileListResponse",
           status("OK") + array("arry", propDict(keyValue("Name", "dl") +
                                                 "<item xsi:type=\"q1:PropKeyValue\" key=\"Comment\">"
                                                 "<val xsi:type=\"q1:PropArray\"/></item>" +
                                                 "<item xsi:type=\"q1:PropKeyValue\" key=\"ModifyTime\"/>"))),
       {row({"dl", "", ""})}},
  };
  // A fresh server and client per case keeps each case's requests and failures apart; SCOPED_TRACE
  // names the case in any failure message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplyServer server(soapReply(c.reply));
    ASSERT_TRUE(server->running());
    WebServiceClient client = clientFor(*server);
    // Captures log lines for this iteration only; a successful build must log nothing.
    platform::LogCapture log;
    auto list = client.listNamed(c.listName, "127.0.0.1");
    // The optional is set whenever a call was made, so an empty Array and a missing list stay
    // distinguishable.
    ASSERT_TRUE(list);
    EXPECT_EQ(Value(*list), Value(c.expected));
    // The streamed text is only evaluated when the expectation fails, so dereferencing lastFailure
    // there is only reached when it holds a value.
    EXPECT_FALSE(client.lastFailure()) << *client.lastFailure();
    EXPECT_TRUE(log.lines().empty());
  }
}

// A result other than OK ends the list. Rows taken before it stay, the client records a failure,
// and only some lists log an error line. Stackers keep the row of the first OK part and then log
// error 41. A lower-case "ok" counts as no known result and logs 0, and profiles log 16. Fonts,
// feeders and device links fail without a line, and a SOAP fault gives an empty list and no line.
TEST(ResourceListBuilders, AResultOtherThanOkEndsTheList) {
  struct Case {
    const char* name;
    std::string listName;
    std::string reply;
    Array expected;
    std::vector<std::string> log;
  } cases[] = {
      {"stackers report the status",
       "StackerInfoList",
       response("getStackerInfoListResponse", status("OK") + array("ary", propDict(keyValue("Type", "1")))) +
           response("getStackerInfoListResponse",
                    status("Error") + array("ary", propDict(keyValue("Type", "2")))),
       {row({"1", "Type"})},
       {"### PrintService error: 41"}},
      {"status in lower case is no result",
       "DeviceList",
       response("getPrePostDeviceResponse", status("ok") + "<dict>" + keyValue("offset", "true") + "</dict>"),
       {},
       {"### PrintService error: 0"}},
      {"profiles read resource results",
       "DensityAdjustProfile",
       response("getDensityAdjustProfileListResponse", status("Unsupperted")),
       {},
       {"### PrintService error: 16"}},
      {"fonts fail silently",
       "Font",
       response("getFontListResponse",
                "<result>Error</result>" + array("stdFontList", propDict(keyValue("DisplayName", "S")))),
       {},
       {}},
      {"feeders fail silently",
       "FeederInfoList",
       response("getFeederInfoListResponse", status("DiskFull")),
       {},
       {}},
      {"device links read their own enumeration",
       "DeviceLinkFile",
       response("getDeviceLinkFileListResponse",
                status("RscExist") + array("arry", propDict(keyValue("Name", "dl")))),
       {},
       {}},
      {"faults give no data",
       "CalibFile",
       "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>down</faultstring></soap:Fault>",
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplyServer server(soapReply(c.reply));
    ASSERT_TRUE(server->running());
    WebServiceClient client = clientFor(*server);
    platform::LogCapture log;
    auto list = client.listNamed(c.listName, "127.0.0.1");
    // Even a failed call returns a list, holding whatever rows were taken before the failure.
    ASSERT_TRUE(list);
    EXPECT_EQ(Value(*list), Value(c.expected));
    // Every case here must leave a failure recorded, whether or not a log line was written.
    EXPECT_TRUE(client.lastFailure());
    EXPECT_EQ(log.lines(), c.log);
  }
}

// Both response parts arrive in one reply. The first always contributes its entry, and the second
// part's entry follows only when the first counts as successful. Success means status OK or
// absent, together with nDetail 0 or, for OK, nDetail absent. No status without a detail, a
// non-zero detail or another status all stop the list after the first entry and record a failure.
TEST(ResourceListBuilders, JobResourcesKeepTheEntriesOfAFailedPartThenStop) {
  // A resInfo entry whose row keeps DateTimeValue, Name and Comment in that order and leaves Size
  // out, giving row({"2024", "N", "C"}).
  const std::string entry = array(
      "resInfo", propDict(keyValue("JobRecListDateTimeValue", "2024") + keyValue("JobRecListName", "N") +
                          keyValue("Size", "9") + keyValue("JobRecListComment", "C")));
  // Second response part in the same reply; its row "later" appears only when the first part
  // counts as success.
  const std::string next = response("GetJobResourceListResponse",
                                    status("OK") + "<nDetail>0</nDetail>" +
                                        array("resInfo", propDict(keyValue("JobRecListName", "later"))));
  struct Case {
    const char* name;
    std::string fields;
    bool fails;
  } cases[] = {
      {"OK with detail 0", status("OK") + "<nDetail>0</nDetail>", false},
      {"OK without detail", status("OK"), false},
      {"no status, detail 0", "<nDetail>0</nDetail>", false},
      {"no status, no detail", "<bResult>true</bResult>", true},
      {"detail not 0", status("OK") + "<nDetail>3</nDetail>", true},
      {"status neither 0 nor 1", status("InitializeError") + "<nDetail>0</nDetail>", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplyServer server(soapReply(response("GetJobResourceListResponse", c.fields + entry) + next));
    ASSERT_TRUE(server->running());
    WebServiceClient client = clientFor(*server);
    platform::LogCapture log;
    // 7 is the resource type, sent in the request next to select SYSTEM_DEFAULT, as the check on
    // the request text below shows.
    auto list = client.GetJobResourceList("127.0.0.1", 7);
    ASSERT_TRUE(list);
    Array expected{row({"2024", "N", "C"})};
    if (!c.fails) expected.push_back(row({"later"}));
    EXPECT_EQ(Value(*list), Value(expected));
    EXPECT_EQ(client.lastFailure().has_value(), c.fails);
    EXPECT_TRUE(log.lines().empty());
    auto requests = server->requests();
    // Both parts come in one reply, so exactly one request is made whether or not the first part
    // fails.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("<type>7</type><select>SYSTEM_DEFAULT</select>"), std::string::npos);
  }
}

// Asks for every named list from the fake server's sample replies and compares each with its
// stored property list. The host bundle's string table has an entry for #共通, the key of
// JobFolder's fixed first row.
TEST(ResourceListBuilders, TheSampleServerGivesTheSampleLists) {
  FakePrintServer server({"--fixtures", kProductReplies});
  ASSERT_TRUE(server.running());
  HostApplication application("Press Desk", {{"#共通", Value("共通")}});
  WebServiceClient client = clientFor(server);
  // Each of the 18 names costs exactly one request, which the count after the loop confirms.
  ASSERT_EQ(WebServiceClient::listNames().size(), 18u);
  for (const std::string& name : WebServiceClient::listNames()) {
    SCOPED_TRACE(name);
    auto list = client.listNamed(name, "127.0.0.1");
    ASSERT_TRUE(list);
    EXPECT_FALSE(client.lastFailure());
    auto stored = platform::PropertyList::readFile(KZ_SOURCE_DIR "/product/lists/" + name + ".plist");
    ASSERT_TRUE(stored);
    EXPECT_EQ(Value(*list), *stored);
  }
  EXPECT_EQ(server.requests().size(), 18u);
}

// No request is made for a missing or empty host, or while the main bundle carries one of the
// three reader names. A longer name that only contains such words is not blocked. A host text with
// a path, user, query or fragment gives an empty list and a log line instead of a request.
TEST(ResourceListBuilders, NoCallWithoutAHostOrFromAReader) {
  FakePrintServer server({"--fixtures", kProductReplies});
  ASSERT_TRUE(server.running());
  WebServiceClient client = clientFor(server);
  // A missing host and an empty host both give nullopt, which differs from the empty Array
  // returned for a refused host text below.
  EXPECT_EQ(client.getStackerInfoList(std::nullopt), std::nullopt);
  EXPECT_EQ(client.getFontList(""), std::nullopt);
  // Before any HostApplication exists, communication is allowed.
  EXPECT_TRUE(WebServiceClient::isCommunicationPossible());
  for (const char* application : {"Adobe Reader", "Adobe Acrobat Pro", "Acrobat"}) {
    HostApplication host(application, {});
    // The blocking also stops list calls with a valid host, which return nullopt.
    EXPECT_FALSE(WebServiceClient::isCommunicationPossible()) << application;
    EXPECT_EQ(client.getCalibFileList("127.0.0.1"), std::nullopt) << application;
    EXPECT_EQ(client.GetJobResourceList("127.0.0.1", 1), std::nullopt) << application;
  }
  {
    HostApplication host("Reader of Adobe files", {});
    // A name that merely contains the blocked words is allowed.
    EXPECT_TRUE(WebServiceClient::isCommunicationPossible());
  }
  // A host text that would turn the endpoint into another address gets an
  // empty list without any request.
  platform::LogCapture log;
  for (const char* host : {"127.0.0.1/evil", "user@127.0.0.1", "127.0.0.1?x", "127.0.0.1#x"}) {
    auto list = client.getDeviceList(host);
    ASSERT_TRUE(list) << host;
    EXPECT_TRUE(list->empty()) << host;
    // The log line names the refused host text exactly as given.
    EXPECT_TRUE(log.contains(std::string("### ## not a print server host: ") + host)) << host;
  }
  // None of the calls above reached the server.
  EXPECT_TRUE(server.requests().empty());
}

TEST(ResourceListBuilders, AnIpv6LoopbackServerIsReachedByItsAddress) {
  FakePrintServer server({"--fixtures", kProductReplies, "--ipv6"});
  // Skipped where the fake server cannot listen on ::1.
  if (!server.running())
    GTEST_SKIP() << "this machine has no IPv6 loopback (::1); the IPv6 endpoint is not tried";
  WebServiceClient client = clientFor(server);
  // Bare and bracketed forms of the address must both reach the server.
  for (const char* host : {"::1", "[::1]"}) {
    auto list = client.getStackerInfoList(host);
    ASSERT_TRUE(list) << host;
    // 4 is the stacker count in the sample replies, the same count the host command prints.
    EXPECT_EQ(list->size(), 4u) << host;
  }
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  // The Host field carries the IPv6 address in brackets.
  EXPECT_NE(requests[0].find("\r\nHost: [::1]\r\n"), std::string::npos) << requests[0];
}

// The server waits 30 seconds before answering, while the client gives up after 0.3. The result is
// an empty list, a failure holding Code=-1001 and exactly one ResponseError log line.
TEST(ResourceListBuilders, ACallThatTimesOutGivesAnEmptyList) {
  FakePrintServer server({"--fixtures", kProductReplies, "--delay", "30"});
  ASSERT_TRUE(server.running());
  WebServiceClient client = clientFor(server);
  client.setTimeout(0.3);
  platform::LogCapture log;
  auto list = client.getFeederInfoList("127.0.0.1");
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->empty());
  ASSERT_TRUE(client.lastFailure());
  EXPECT_NE(client.lastFailure()->find("Code=-1001"), std::string::npos) << *client.lastFailure();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(
      log.lines()[0].starts_with("### ResponseError:\nError Domain=HTTPConnectionErrorDomain Code=-1001"));
}

// --server-lists prints each list with its entry count and its rows joined by " | ", and
// --write-lists-into fills a PPD's resource-list section from the server. With a server that only
// answers with faults, both commands exit 1, leave the PPD as it was and print nothing to standard
// output.
TEST(HostServerCommands, PrintsAndStoresTheServersLists) {
  FakePrintServer server({"--fixtures", kProductReplies});
  ASSERT_TRUE(server.running());
  const std::string address = "127.0.0.1:" + std::to_string(server.port());

  ProgramRun printed = runHost({"--server-lists", address});
  EXPECT_EQ(printed.exitCode, 0);
  EXPECT_NE(printed.output.find("StackerInfoList (4 entries)\n  3 | Type\n"), std::string::npos)
      << printed.output;
  EXPECT_NE(printed.output.find("JobFolder (5 entries)\n  共通 | \n  Brochures | Brochures\n"),
            std::string::npos);
  EXPECT_NE(printed.output.find("CalibFile (3 entries)\n"), std::string::npos);

  // Stored into a PPD whose lists are empty, the server's lists give back
  // the sample PPD byte for byte.
  TempFolder folder;
  // The sample PPD holds its lists between the BEGIN and END marker lines.
  const std::string sample = readFileText(KZ_SOURCE_DIR "/product/ppd/KZ-Press.ppd");
  std::size_t begin = sample.find("*% BEGIN KZ RESOURCE LISTS\n");
  std::size_t end = sample.find("*% END KZ RESOURCE LISTS");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::string ppd = folder / "KZ-Press.ppd";
  // Keeps the BEGIN line and everything from END onwards, dropping the lists between them, so a
  // successful run must restore the sample exactly.
  writeFile(ppd, sample.substr(0, begin) + "*% BEGIN KZ RESOURCE LISTS\n" + sample.substr(end));
  ProgramRun stored = runHost({"--write-lists-into", ppd, "--server", address});
  EXPECT_EQ(stored.exitCode, 0);
  EXPECT_EQ(readFileText(ppd), sample);

  // A server that answers with faults changes nothing.
  FakePrintServer failing({"--fault"});
  ASSERT_TRUE(failing.running());
  // Rewritten so the failing run starts from the emptied section rather than the filled one from
  // the run above.
  writeFile(ppd, sample.substr(0, begin) + "*% BEGIN KZ RESOURCE LISTS\n" + sample.substr(end));
  const std::string before = readFileText(ppd);
  ProgramRun refused =
      runHost({"--write-lists-into", ppd, "--server", "127.0.0.1:" + std::to_string(failing.port())});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(readFileText(ppd), before);
  // Nor does half an answer pass for the lists on standard output.
  ProgramRun unprinted = runHost({"--server-lists", "127.0.0.1:" + std::to_string(failing.port())});
  EXPECT_EQ(unprinted.exitCode, 1);
  EXPECT_EQ(unprinted.output, "");
  EXPECT_FALSE(unprinted.errors.empty());
}

TEST(HostServerCommands, AServerMayBeGivenAsAnHttpUrl) {
  FakePrintServer server({"--fixtures", kProductReplies});
  ASSERT_TRUE(server.running());
  const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port());
  for (const std::string& address :
       {"http://" + hostAndPort, "http://" + hostAndPort + "/", "HTTP://" + hostAndPort}) {
    ProgramRun printed = runHost({"--server-lists", address});
    EXPECT_EQ(printed.exitCode, 0) << address << "\n" << printed.errors;
    EXPECT_NE(printed.output.find("StackerInfoList (4 entries)\n"), std::string::npos) << address;
  }
  // Request count so far, so the check at the end shows the refused addresses added none.
  const std::size_t requestsSoFar = server.requests().size();

  // A URL that says more than the host and port would name another
  // endpoint: refused, and saying why.
  struct Refused {
    std::string address, reason;
  } refused[] = {
      {"http://" + hostAndPort + "/soap", "without a path"},
      {"http://" + hostAndPort + "/?x=1", "without a path"},
      {"http://kz@" + hostAndPort, "without a path, query or user"},
      {"https://" + hostAndPort, "plain HTTP only"},
      {"http://::1:" + std::to_string(server.port()), "square brackets"},
      {"http://", "no host"},
  };
  for (const auto& r : refused) {
    ProgramRun run = runHost({"--server-lists", r.address});
    EXPECT_EQ(run.exitCode, 2) << r.address;
    EXPECT_NE(run.errors.find(r.reason), std::string::npos) << r.address << ": " << run.errors;
  }
  EXPECT_EQ(server.requests().size(), requestsSoFar);
}

// Control characters from outside text reach log and error lines as backslash escapes, so outside
// text cannot start a line of its own. This holds for CR, LF, ESC and tab typed in a host, for
// entity-encoded CR and LF in a fault string, and for a CR in a port.
TEST(ResourceListBuilders, OutsideTextReachesDiagnosticLinesEscaped) {
  // A host text the user typed, refused before any request.
  WebServiceClient client;
  platform::LogCapture log;
  // A refused host text gives an empty Array, not nullopt, and sends nothing.
  EXPECT_EQ(client.getDeviceList("127.0.0.1\r\n### ## forged\x1b[0m\t"), platform::Array{});
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "### ## not a print server host: 127.0.0.1\\r\\n### ## forged\\x1b[0m\\t"});

  // A fault string of the server, told by the host's server command.
  ReplyServer server(
      soapReply("<soap:Fault><faultcode>soap:Server</faultcode>"
                "<faultstring>Busy&#13;kzprint-host: forged&#10;line</faultstring></soap:Fault>"));
  ASSERT_TRUE(server->running());
  ProgramRun run = runHost({"--server-lists", "127.0.0.1:" + std::to_string(server->port())});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(
      run.errors.find("kzprint-host: StackerInfoList: SOAP fault: Busy\\rkzprint-host: forged\\nline\n"),
      std::string::npos)
      << run.errors;
  // No raw carriage return remains anywhere in the error output.
  EXPECT_EQ(run.errors.find('\r'), std::string::npos);

  // The address itself, as the user gave it.
  ProgramRun badPort = runHost({"--server-lists", "127.0.0.1:88\r88"});
  EXPECT_EQ(badPort.exitCode, 2);
  // The port text is shown quoted, with its carriage return escaped.
  EXPECT_EQ(badPort.errors, "kzprint-host: not a port: \"88\\r88\"\n");
}
