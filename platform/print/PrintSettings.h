#pragma once
// The job's print settings: entries from a key to a property-list value
// (text, number or boolean in practice), and the print system's operations on
// them. Every operation answers a status (PrintStatus.h) and never throws; a
// missing settings object, key or out-pointer answers paramErr.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/Value.h"
#include "platform/print/PrintStatus.h"
#include "platform/print/TextArg.h"

namespace platform::print {

// Where the print system keeps the two settings it has operations for.
inline constexpr const char* kPMDuplexingKey = "com.apple.print.PrintSettings.PMDuplexing";
inline constexpr const char* kPMCopyCollateKey = "com.apple.print.PrintSettings.PMCopyCollate";

// Duplex modes.
inline constexpr std::int32_t kPMDuplexNone = 1;
inline constexpr std::int32_t kPMDuplexNoTumble = 2;
inline constexpr std::int32_t kPMDuplexTumble = 3;
inline constexpr std::int32_t kPMSimplexTumble = 4;

class PrintSettings {
 public:
  // Direct access for hosts and tests; the plug-in goes through the PM
  // operations below.
  const Dictionary& entries() const { return entries_; }
  const Value* find(std::string_view key) const { return dictFind(entries_, key); }
  bool isLocked(std::string_view key) const { return locked_.contains(key); }

 private:
  friend OSStatus PMPrintSettingsSetValue(PrintSettings*, TextArg, const Value&, bool);
  Dictionary entries_;
  std::set<std::string, std::less<>> locked_;
};

// The value under key: noErr with the value, kPMKeyNotFound (out value none)
// when there is no entry.
OSStatus PMPrintSettingsGetValue(const PrintSettings* settings, TextArg key, Value* outValue);
// Stores the value; a none value removes the entry (noErr also when there was
// none). A locked entry cannot be changed or removed afterwards (kPMItemLocked).
OSStatus PMPrintSettingsSetValue(PrintSettings* settings, TextArg key, const Value& value,
                                 bool locked = false);

// Collation: a boolean. With no entry the print system collates (true).
// An entry that is neither a boolean nor a number answers paramErr.
OSStatus PMGetCollate(const PrintSettings* settings, bool* outCollate);
OSStatus PMSetCollate(PrintSettings* settings, bool collate);

// Duplex mode, 1 to 4, kept as a number under kPMDuplexingKey; no entry reads
// as kPMDuplexNone. Setting a mode outside 1 to 4, or reading an entry that is
// not such a number, answers paramErr.
OSStatus PMGetDuplex(const PrintSettings* settings, std::int32_t* outMode);
OSStatus PMSetDuplex(PrintSettings* settings, std::int32_t mode);

}  // namespace platform::print
