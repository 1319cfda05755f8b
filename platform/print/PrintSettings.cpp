/*
 * Implements the print-settings operations: a generic get and set over the entries, with collation
 * and duplex built on the generic set so they obey locks and removal the same way. Reads of the
 * two named settings fall back to the print system's defaults when there is no entry, and refuse
 * entries of the wrong kind.
 */
#include "platform/print/PrintSettings.h"

#include <cmath>

namespace platform::print {

OSStatus PMPrintSettingsGetValue(const PrintSettings* settings, TextArg key, Value* outValue) {
  if (!settings || key.isMissingOrEmpty() || !outValue) return paramErr;
  const Value* value = settings->find(key.view());
  // The out value is reset to none so a caller never reads a stale value after kPMKeyNotFound.
  if (!value) {
    *outValue = Value();
    return kPMKeyNotFound;
  }
  *outValue = *value;
  return noErr;
}

OSStatus PMPrintSettingsSetValue(PrintSettings* settings, TextArg key, const Value& value, bool locked) {
  if (!settings || key.isMissingOrEmpty()) return paramErr;
  std::string k = key.str();
  // The lock check comes before removal, so a locked entry can be neither overwritten nor erased
  // with a none value.
  if (settings->locked_.contains(k)) return kPMItemLocked;
  // A none value erases the entry and ignores locked, so removing never locks the key.
  if (value.isNone()) {
    settings->entries_.erase(k);
    return noErr;
  }
  settings->entries_[k] = value;
  if (locked) settings->locked_.insert(std::move(k));
  return noErr;
}

OSStatus PMGetCollate(const PrintSettings* settings, bool* outCollate) {
  if (!settings || !outCollate) return paramErr;
  const Value* value = settings->find(kPMCopyCollateKey);
  if (!value) {
    *outCollate = true;
    return noErr;
  }
  // Numbers are accepted as well as booleans.
  if (!value->isBool() && !value->isNumber()) return paramErr;
  *outCollate = value->boolValue();
  return noErr;
}

OSStatus PMSetCollate(PrintSettings* settings, bool collate) {
  return PMPrintSettingsSetValue(settings, kPMCopyCollateKey, Value(collate));
}

namespace {
bool isDuplexMode(double mode) {
  // Only whole numbers from 1 to 4 pass: 2.0 passes, 2.5 and 5 do not, and NaN fails the first
  // comparison.
  return mode >= kPMDuplexNone && mode <= kPMSimplexTumble && mode == std::floor(mode);
}
}  // namespace

OSStatus PMGetDuplex(const PrintSettings* settings, std::int32_t* outMode) {
  if (!settings || !outMode) return paramErr;
  const Value* value = settings->find(kPMDuplexingKey);
  if (!value) {
    *outMode = kPMDuplexNone;
    return noErr;
  }
  // The real value is checked before the narrowing cast, so a fractional or out-of-range number
  // answers paramErr instead of being truncated.
  if (!value->isNumber() || !isDuplexMode(value->asReal())) return paramErr;
  *outMode = static_cast<std::int32_t>(value->asReal());
  return noErr;
}

OSStatus PMSetDuplex(PrintSettings* settings, std::int32_t mode) {
  // The mode is validated here so that a bad mode is never stored.
  if (!settings || !isDuplexMode(mode)) return paramErr;
  return PMPrintSettingsSetValue(settings, kPMDuplexingKey, Value(mode));
}

}  // namespace platform::print
