/*
 * Checks the PM-prefixed functions over PrintSettings, Ticket, PrintSession and Printer, which
 * answer an OSStatus and write results through out pointers. Each null object, null key, empty
 * key, missing out pointer or out-of-range mode must give paramErr without storing anything. The
 * later tests trace round trips of values, duplex and collate with their defaults when nothing is
 * stored, locking of settings and ticket items, the way from a session to its printer's device
 * host, and a printer's command filter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/URL.h"
#include "platform/print/PrintSession.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/Printer.h"
#include "platform/print/Ticket.h"

using namespace platform;
using namespace platform::print;

namespace {

const char* kClient = "com.tavrin.kz2.psdriver.m4_plugin.main";

TEST(PrintSystem, EveryMissingArgumentAnswersParamErr) {
  PrintSettings settings;
  Ticket ticket;
  PrintSession session;
  Printer printer("P", "lpd://host/q");
  Value value;
  bool collate = false;
  std::int32_t number = 0;
  std::string text;
  std::shared_ptr<Printer> printerOut;
  URL url;
  // A const char* holding null, passed wherever a key, client or text is expected.
  const char* nullKey = nullptr;

  struct Case {
    const char* what;
    // Each case defers its call in a lambda so the loop can run them all and label each failure.
    std::function<OSStatus()> call;
  } cases[] = {
      {"get value: no settings", [&] { return PMPrintSettingsGetValue(nullptr, "k", &value); }},
      {"get value: null key", [&] { return PMPrintSettingsGetValue(&settings, nullKey, &value); }},
      {"get value: empty key", [&] { return PMPrintSettingsGetValue(&settings, "", &value); }},
      {"get value: no out", [&] { return PMPrintSettingsGetValue(&settings, "k", nullptr); }},
      {"set value: no settings", [&] { return PMPrintSettingsSetValue(nullptr, "k", Value("v")); }},
      {"set value: null key", [&] { return PMPrintSettingsSetValue(&settings, nullKey, Value("v")); }},
      {"get collate: no settings", [&] { return PMGetCollate(nullptr, &collate); }},
      {"get collate: no out", [&] { return PMGetCollate(&settings, nullptr); }},
      {"set collate: no settings", [&] { return PMSetCollate(nullptr, true); }},
      {"get duplex: no settings", [&] { return PMGetDuplex(nullptr, &number); }},
      {"get duplex: no out", [&] { return PMGetDuplex(&settings, nullptr); }},
      {"set duplex: no settings", [&] { return PMSetDuplex(nullptr, kPMDuplexTumble); }},
      {"set duplex: mode 0", [&] { return PMSetDuplex(&settings, 0); }},
      {"set duplex: mode 5", [&] { return PMSetDuplex(&settings, 5); }},
      {"ticket string: no ticket", [&] { return PMTicketGetCFString(nullptr, 0, 0, "k", &text); }},
      {"ticket string: not top level", [&] { return PMTicketGetCFString(&ticket, 0, 1, "k", &text); }},
      {"ticket string: null key", [&] { return PMTicketGetCFString(&ticket, 0, 0, nullKey, &text); }},
      {"ticket string: no out", [&] { return PMTicketGetCFString(&ticket, 0, 0, "k", nullptr); }},
      {"ticket int: no ticket", [&] { return PMTicketGetSInt32(nullptr, 0, 0, "k", &number); }},
      {"ticket int: not top level", [&] { return PMTicketGetSInt32(&ticket, 1, 0, "k", &number); }},
      {"ticket int: no out", [&] { return PMTicketGetSInt32(&ticket, 0, 0, "k", nullptr); }},
      {"ticket set: no ticket", [&] { return PMTicketSetCFString(nullptr, kClient, "k", "v", false); }},
      {"ticket set: no client", [&] { return PMTicketSetCFString(&ticket, nullKey, "k", "v", false); }},
      {"ticket set: no key", [&] { return PMTicketSetCFString(&ticket, kClient, "", "v", false); }},
      {"ticket set: no value", [&] { return PMTicketSetCFString(&ticket, kClient, "k", nullKey, false); }},
      {"ticket set int: no ticket", [&] { return PMTicketSetSInt32(nullptr, kClient, "k", 1, false); }},
      {"session: no session", [&] { return PMSessionGetCurrentPrinter(nullptr, &printerOut); }},
      {"session: no out", [&] { return PMSessionGetCurrentPrinter(&session, nullptr); }},
      {"device URI: no printer", [&] { return PMPrinterCopyDeviceURI(nullptr, &url); }},
      {"device URI: no out", [&] { return PMPrinterCopyDeviceURI(&printer, nullptr); }},
      {"command: no printer", [&] { return PMPrinterSendCommand(nullptr, "ReportLevels", "T", nullptr); }},
      {"command: no command", [&] { return PMPrinterSendCommand(&printer, nullKey, "T", nullptr); }},
  };
  // Every case must answer paramErr, and the two checks after the loop show that no refused call
  // stored a setting or a ticket item. The ticket reads refuse a non-zero value in either level
  // argument, and duplex modes 0 and 5 lie outside what PMSetDuplex accepts.
  for (const auto& c : cases) EXPECT_EQ(c.call(), paramErr) << c.what;
  EXPECT_TRUE(settings.entries().empty());
  EXPECT_TRUE(ticket.items().empty());
}

TEST(PrintSettings, ValuesRoundTripAndNoneRemoves) {
  PrintSettings settings;
  Value out;
  EXPECT_EQ(PMPrintSettingsGetValue(&settings, "TNInputSlot", &out), kPMKeyNotFound);
  // A missing key answers kPMKeyNotFound and leaves out holding none.
  EXPECT_TRUE(out.isNone());

  ASSERT_EQ(PMPrintSettingsSetValue(&settings, "TNInputSlot", Value("Tray2")), noErr);
  ASSERT_EQ(PMPrintSettingsSetValue(&settings, std::string("Copies"), Value(3)), noErr);
  EXPECT_EQ(PMPrintSettingsGetValue(&settings, "TNInputSlot", &out), noErr);
  EXPECT_EQ(out, Value("Tray2"));
  EXPECT_EQ(PMPrintSettingsGetValue(&settings, "Copies", &out), noErr);
  EXPECT_EQ(out, Value(3));

  EXPECT_EQ(PMPrintSettingsSetValue(&settings, "TNInputSlot", Value()), noErr);
  // Setting none removed the entry; out, which held 3 from the read above, is reset to none
  // because the key is no longer found.
  EXPECT_EQ(PMPrintSettingsGetValue(&settings, "TNInputSlot", &out), kPMKeyNotFound);
  EXPECT_TRUE(out.isNone());
  // Removing a key that was never set still answers noErr, and only Copies remains.
  EXPECT_EQ(PMPrintSettingsSetValue(&settings, "NeverSet", Value()), noErr);
  EXPECT_EQ(settings.entries().size(), 1u);
}

TEST(PrintSettings, LockedEntryRefusesChangeAndRemoval) {
  PrintSettings settings;
  // The fourth argument true locks the entry.
  ASSERT_EQ(PMPrintSettingsSetValue(&settings, "k", Value("fixed"), true), noErr);
  EXPECT_EQ(PMPrintSettingsSetValue(&settings, "k", Value("other")), kPMItemLocked);
  // Setting none is a removal, and the lock refuses that too.
  EXPECT_EQ(PMPrintSettingsSetValue(&settings, "k", Value()), kPMItemLocked);
  EXPECT_EQ(*settings.find("k"), Value("fixed"));
}

TEST(PrintSettings, DuplexRoundTripsAndDefaultsToNone) {
  PrintSettings settings;
  std::int32_t mode = 0;
  ASSERT_EQ(PMGetDuplex(&settings, &mode), noErr);
  // With no stored mode the reading is kPMDuplexNone.
  EXPECT_EQ(mode, kPMDuplexNone);
  for (std::int32_t m : {kPMDuplexNoTumble, kPMDuplexTumble, kPMSimplexTumble, kPMDuplexNone}) {
    ASSERT_EQ(PMSetDuplex(&settings, m), noErr);
    ASSERT_EQ(PMGetDuplex(&settings, &mode), noErr);
    EXPECT_EQ(mode, m);
    // Other readers take the mode as a number under the print system's key.
    EXPECT_EQ(*settings.find(kPMDuplexingKey), Value(m));
  }
  // A refused mode leaves the stored one alone.
  EXPECT_EQ(PMSetDuplex(&settings, 7), paramErr);
  // The last loop pass stored kPMDuplexNone, and that is still what is read after 7 is refused.
  ASSERT_EQ(PMGetDuplex(&settings, &mode), noErr);
  EXPECT_EQ(mode, kPMDuplexNone);

  // An entry that is no duplex mode is reported, not passed on.
  for (const Value& bad : {Value("DuplexTumble"), Value(9), Value(2.5)}) {
    // Storing the raw value under the key goes around PMSetDuplex's check; PMGetDuplex then
    // refuses it and leaves mode at -1.
    ASSERT_EQ(PMPrintSettingsSetValue(&settings, kPMDuplexingKey, bad), noErr);
    mode = -1;
    EXPECT_EQ(PMGetDuplex(&settings, &mode), paramErr) << bad.description();
    EXPECT_EQ(mode, -1);
  }
}

TEST(PrintSettings, CollateRoundTripsAndDefaultsToTrue) {
  PrintSettings settings;
  bool collate = false;
  ASSERT_EQ(PMGetCollate(&settings, &collate), noErr);
  // With no stored value, collate reads as true.
  EXPECT_TRUE(collate);
  for (bool b : {false, true, false}) {
    ASSERT_EQ(PMSetCollate(&settings, b), noErr);
    ASSERT_EQ(PMGetCollate(&settings, &collate), noErr);
    EXPECT_EQ(collate, b);
  }
  ASSERT_EQ(PMPrintSettingsSetValue(&settings, kPMCopyCollateKey, Value("yes")), noErr);
  // A text stored under the collate key is not read as a boolean.
  EXPECT_EQ(PMGetCollate(&settings, &collate), paramErr);
}

TEST(Ticket, TopLevelItemsKeepTheirClientAndLock) {
  Ticket ticket;
  std::string text;
  std::int32_t number = 0;
  EXPECT_EQ(PMTicketGetCFString(&ticket, kPMTopLevel, kPMTopLevel, "JobName", &text), kPMKeyNotFound);

  ASSERT_EQ(PMTicketSetCFString(&ticket, kClient, "JobName", "", false), noErr);  // empty text is a value
  ASSERT_EQ(PMTicketGetCFString(&ticket, kPMTopLevel, kPMTopLevel, "JobName", &text), noErr);
  EXPECT_EQ(text, "");
  ASSERT_EQ(PMTicketSetSInt32(&ticket, kClient, kPMDuplexingKey, -3, false), noErr);
  ASSERT_EQ(PMTicketGetSInt32(&ticket, kPMTopLevel, kPMTopLevel, kPMDuplexingKey, &number), noErr);
  EXPECT_EQ(number, -3);
  // Each item records the client that set it.
  EXPECT_EQ(ticket.find("JobName")->clientId, kClient);

  // Asking for the other kind of value is an error, not a conversion.
  EXPECT_EQ(PMTicketGetSInt32(&ticket, 0, 0, "JobName", &number), paramErr);
  EXPECT_EQ(PMTicketGetCFString(&ticket, 0, 0, kPMDuplexingKey, &text), paramErr);

  // other.client sets the item locked, so kClient is refused; other.client may rewrite it with the
  // lock off, after which kClient succeeds and its "d" is what is read.
  ASSERT_EQ(PMTicketSetCFString(&ticket, "other.client", "Locked", "a", true), noErr);
  EXPECT_EQ(PMTicketSetCFString(&ticket, kClient, "Locked", "b", false), kPMItemLocked);
  EXPECT_EQ(PMTicketSetCFString(&ticket, "other.client", "Locked", "c", false), noErr);
  EXPECT_EQ(PMTicketSetCFString(&ticket, kClient, "Locked", "d", false), noErr);
  ASSERT_EQ(PMTicketGetCFString(&ticket, 0, 0, "Locked", &text), noErr);
  EXPECT_EQ(text, "d");
}

TEST(PrintSession, LeadsFromSessionToTheDeviceHost) {
  auto printer = std::make_shared<Printer>("KZ", "lpd://v1.fe80::1+en0/queue");
  PrintSession session(printer);
  std::shared_ptr<Printer> current;
  ASSERT_EQ(PMSessionGetCurrentPrinter(&session, &current), noErr);
  EXPECT_EQ(current, printer);
  URL uri;
  ASSERT_EQ(PMPrinterCopyDeviceURI(current.get(), &uri), noErr);
  // The host comes back exactly as written in the URI, the part after the plus sign included.
  EXPECT_EQ(CFURLCopyHostName(&uri), "v1.fe80::1+en0");

  printer->setDeviceURI("not a uri");
  // Text that does not parse as a URI and an empty URI both answer kPMInvalidDeviceURI.
  EXPECT_EQ(PMPrinterCopyDeviceURI(printer.get(), &uri), kPMInvalidDeviceURI);
  printer->setDeviceURI("");
  EXPECT_EQ(PMPrinterCopyDeviceURI(printer.get(), &uri), kPMInvalidDeviceURI);

  PrintSession empty;
  current.reset();
  // A session built without a printer has no current printer.
  EXPECT_EQ(PMSessionGetCurrentPrinter(&empty, &current), kPMNoCurrentPrinter);
  EXPECT_EQ(current, nullptr);
}

TEST(Printer, SendsCommandsThroughItsFilter) {
  Printer printer("KZ", "lpd://host/q");
  // Without a filter installed the command goes nowhere and kPMNoCommandFilter comes back.
  EXPECT_EQ(PMPrinterSendCommand(&printer, "ReportLevels", "StackerInfoList", nullptr), kPMNoCommandFilter);

  std::string seenCommand;
  std::optional<std::string> seenTitle;
  const Dictionary unset;
  // seenOptions starts at a non-null address so the check after the first send proves the filter
  // was given null.
  const Dictionary* seenOptions = &unset;
  printer.setCommandFilter(
      [&](const std::string& command, const std::optional<std::string>& title, const Dictionary* options) {
        seenCommand = command;
        seenTitle = title;
        seenOptions = options;
        return OSStatus{-1};
      });
  // The filter's own status is what PMPrinterSendCommand returns.
  EXPECT_EQ(PMPrinterSendCommand(&printer, "ReportLevels", "StackerInfoList", nullptr), -1);
  EXPECT_EQ(seenCommand, "ReportLevels");
  EXPECT_EQ(seenTitle, "StackerInfoList");
  EXPECT_EQ(seenOptions, nullptr);

  Dictionary options{{"k", Value(1)}};
  PMPrinterSendCommand(&printer, "ReportLevels", nullptr, &options);
  // A null title reaches the filter as nullopt, and the options pointer is passed through as
  // given.
  EXPECT_EQ(seenTitle, std::nullopt);
  EXPECT_EQ(seenOptions, &options);
}

}  // namespace
