/*
 * Tests PrintSettingsStore in both of its modes. In print-settings mode, entries go to the
 * PrintSettings held by the dialog callback and the ticket argument may be null. In ticket mode,
 * they go to the Ticket passed to each call, under the client id. Backing builds one store per
 * mode and exposes the raw stored value, so the tests can check both the escaped form and what
 * reads back. The cases cover text escaping, error codes for empty keys and missing places,
 * removal, reading 32-bit numbers, and custom keys with their log lines.
 */
#include <gtest/gtest.h>

#include "entry/PrintSettingsStore.h"
#include "platform/Log.h"
#include "platform/print/PrintSettings.h"

using ComTavRinKZ2M4_Plugin::PrintSettingsStore;
using platform::Value;
namespace ps = platform::print;

namespace {

constexpr const char* kClient = "com.tavrin.kz2.psdriver.m4_plugin.main";

// One store in each mode, with the settings and the ticket either could use.
struct Backing {
  explicit Backing(bool mode) : printSettingsMode(mode) {}
  // Declared before callback and store because members are initialised in declaration order, and
  // both of those read this flag.
  bool printSettingsMode;
  std::shared_ptr<ps::PrintSettings> settings = std::make_shared<ps::PrintSettings>();
  std::shared_ptr<ps::PrintDialogCallback> callback =
      std::make_shared<ps::PrintDialogCallback>(settings, nullptr, nullptr, printSettingsMode);
  ps::Ticket ticket;
  // The store reaches the settings only through the callback, so replacing the callback's settings
  // changes what the store sees.
  std::unique_ptr<PrintSettingsStore> store = PrintSettingsStore::make(callback, printSettingsMode, kClient);

  // The stored form of an entry, wherever this mode keeps it.
  const Value* stored(const std::string& key) const {
    // In settings mode the ticket member is never consulted; in ticket mode a missing item yields
    // null, as a missing setting does.
    if (printSettingsMode) return settings->find(key);
    const ps::Ticket::Item* item = ticket.find(key);
    return item ? &item->value : nullptr;
  }
  const char* name() const { return printSettingsMode ? "print settings" : "ticket"; }
};

}  // namespace

TEST(PrintSettingsStore, TextIsStoredEscapedAndReadsBackInEitherMode) {
  for (bool mode : {true, false}) {
    Backing b{mode};
    EXPECT_EQ(b.store->printSettingsMode(), mode);
    // Texts that already look like escapes must round-trip unchanged, so a literal "%" is escaped
    // itself rather than read back as an escape; the empty text must also survive.
    for (const char* text : {"50%,'a'", "%x25", "%x27", "plain", ""}) {
      ASSERT_EQ(b.store->setString(&b.ticket, "Key", std::string(text)), ps::noErr) << b.name();
      std::optional<std::string> back;
      ASSERT_EQ(b.store->getString(&b.ticket, "Key", &back), ps::noErr) << b.name();
      EXPECT_EQ(back, text) << b.name();
    }
    b.store->setString(&b.ticket, "Key", std::string("50%,'a'"));
    ASSERT_TRUE(b.stored("Key"));
    // The expected stored form shows percent, comma and apostrophe each written as an %x escape,
    // while the digits and letters stay as they are.
    EXPECT_EQ(*b.stored("Key"), Value("50%x25%x2C%x27a%x27")) << b.name();
    // Only the mode's own place is used.
    EXPECT_EQ(mode ? b.ticket.items().size() : b.settings->entries().size(), 0u) << b.name();
  }
}

TEST(PrintSettingsStore, MissingKeyPlaceOrEntryInEitherMode) {
  for (bool mode : {true, false}) {
    Backing b{mode};
    std::optional<std::string> value = "untouched";
    std::int32_t number = 7;
    // An empty key is a parameter error for both reading and writing, before any lookup happens.
    EXPECT_EQ(b.store->getString(&b.ticket, "", &value), ps::paramErr) << b.name();
    EXPECT_EQ(b.store->setString(&b.ticket, "", std::string("v")), ps::paramErr) << b.name();
    // A key that is not there gives kPMKeyNotFound and leaves the output exactly as it was.
    EXPECT_EQ(b.store->getString(&b.ticket, "Absent", &value), ps::kPMKeyNotFound) << b.name();
    EXPECT_EQ(value, "untouched") << b.name();
    // For numbers, the test only requires some error, and that the out value stays 7.
    EXPECT_NE(b.store->getSInt32(&b.ticket, "Absent", &number), ps::noErr) << b.name();
    EXPECT_EQ(number, 7) << b.name();
  }
  // Without settings or without a ticket nothing is read or written.
  Backing settingsMode{true};
  // With the callback's settings removed, the settings-mode store has nowhere to read or write;
  // the ticket-mode store gets a null ticket instead.
  settingsMode.callback->setPrintSettings(nullptr);
  Backing ticketMode{false};
  for (Backing* b : {&settingsMode, &ticketMode}) {
    std::optional<std::string> value;
    std::int32_t number = 0;
    EXPECT_EQ(b->store->getString(nullptr, "k", &value), ps::paramErr) << b->name();
    EXPECT_EQ(b->store->setString(nullptr, "k", std::string("v")), ps::paramErr) << b->name();
    EXPECT_EQ(b->store->getSInt32(nullptr, "k", &number), ps::paramErr) << b->name();
  }
}

TEST(PrintSettingsStore, NoValueRemovesASettingButIsRefusedForATicket) {
  Backing settingsMode{true};
  // Settings mode ignores the ticket argument, so null is accepted here.
  settingsMode.store->setString(nullptr, "Key", std::string("v"));
  EXPECT_EQ(settingsMode.store->setString(nullptr, "Key", std::nullopt), ps::noErr);
  EXPECT_EQ(settingsMode.stored("Key"), nullptr);

  Backing ticketMode{false};
  ticketMode.store->setString(&ticketMode.ticket, "Key", std::string("v"));
  // Ticket mode refuses "no value" with paramErr, and the earlier item stays intact: its value,
  // the store's client id and the unlocked flag.
  EXPECT_EQ(ticketMode.store->setString(&ticketMode.ticket, "Key", std::nullopt), ps::paramErr);
  const ps::Ticket::Item* item = ticketMode.ticket.find("Key");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->value, Value("v"));
  EXPECT_EQ(item->clientId, kClient);
  EXPECT_FALSE(item->locked);
}

TEST(PrintSettingsStore, NumbersReadAsSigned32BitIntegers) {
  Backing settingsMode{true};
  // The duplex constant is stored as a number entry, which the test expects to read as 4.
  ps::PMSetDuplex(settingsMode.settings.get(), ps::kPMSimplexTumble);
  ps::PMPrintSettingsSetValue(settingsMode.settings.get(), "text", Value("3"));
  std::int32_t number = 0;
  EXPECT_EQ(settingsMode.store->getSInt32(nullptr, ps::kPMDuplexingKey, &number), ps::noErr);
  EXPECT_EQ(number, 4);
  // A null out pointer is accepted and still returns noErr.
  EXPECT_EQ(settingsMode.store->getSInt32(nullptr, ps::kPMDuplexingKey, nullptr), ps::noErr);
  // A text entry is not converted to a number, even when its text is "3".
  EXPECT_EQ(settingsMode.store->getSInt32(nullptr, "text", &number), ps::paramErr);
  // A number entry also reads as text.
  std::optional<std::string> text;
  EXPECT_EQ(settingsMode.store->getString(nullptr, ps::kPMDuplexingKey, &text), ps::noErr);
  EXPECT_EQ(text, "4");

  Backing ticketMode{false};
  // The item is written straight into the ticket under the store's own client id, unlocked, and
  // then read back through the store.
  ps::PMTicketSetSInt32(&ticketMode.ticket, kClient, "n", -12, false);
  EXPECT_EQ(ticketMode.store->getSInt32(&ticketMode.ticket, "n", &number), ps::noErr);
  EXPECT_EQ(number, -12);
}

TEST(PrintSettingsStore, CustomEntriesLiveUnderThePrefixAndLogTheirFailures) {
  // customKey puts a fixed dotted prefix and a dot before the option name; the custom calls store
  // under that full key.
  EXPECT_EQ(PrintSettingsStore::customKey("JobName"), "jp.co.tavrin.print.PrintSettingsTicket.JobName");
  Backing b{true};
  // LogCapture collects the log lines written while it exists, so the test can check that
  // successful calls log nothing.
  platform::LogCapture log;
  ASSERT_EQ(b.store->setCustomString(nullptr, "JobName", std::string("a,b")), ps::noErr);
  EXPECT_EQ(*b.stored("jp.co.tavrin.print.PrintSettingsTicket.JobName"), Value("a%x2Cb"));
  std::optional<std::string> value;
  EXPECT_EQ(b.store->getCustomString(nullptr, "JobName", &value), ps::noErr);
  EXPECT_EQ(value, "a,b");
  // An absent entry is no failure worth a line; an empty option key does nothing.
  EXPECT_EQ(b.store->getCustomString(nullptr, "Absent", &value), ps::kPMKeyNotFound);
  // An empty option key returns noErr for both set and get, yet stores nothing: the entry count
  // stays at the single JobName entry.
  EXPECT_EQ(b.store->setCustomString(nullptr, "", std::string("v")), ps::noErr);
  EXPECT_EQ(b.store->getCustomString(nullptr, "", &value), ps::noErr);
  EXPECT_EQ(b.settings->entries().size(), 1u);
  EXPECT_TRUE(log.lines().empty());

  Backing ticketMode{false};
  // With a null ticket in ticket mode, each custom call returns paramErr (-50) and logs one line.
  // A set logs its key and value, with "(null)" standing for no value; a get logs only its key.
  EXPECT_EQ(ticketMode.store->setCustomString(nullptr, "JobName", std::string("a,b")), ps::paramErr);
  EXPECT_EQ(ticketMode.store->setCustomString(nullptr, "Comment", std::nullopt), ps::paramErr);
  EXPECT_EQ(ticketMode.store->getCustomString(nullptr, "JobName", &value), ps::paramErr);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"### ## err=-50 fail to set custom-ticket (JobName=a,b).",
                                      "### ## err=-50 fail to set custom-ticket (Comment=(null)).",
                                      "### ## err=-50 fail to get custom-ticket for JobName."}));
}
