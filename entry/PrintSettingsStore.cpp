/*
 * Keeps the panel's saved values in one of two stores, and make picks which one: the print
 * dialog's current print settings or a print ticket. The base class does the shared work. It
 * escapes text through CustomEntryCodec before the virtual write and unescapes it after the
 * virtual read. It prefixes option keys for the custom-entry calls and turns the stored duplex
 * number into its PPD choice. The two subclasses only move raw text and numbers to and from their
 * storage.
 */
#include "entry/PrintSettingsStore.h"

#include "entry/CustomEntryCodec.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Value.h"
#include "platform/print/PrintSettings.h"

namespace ComTavRinKZ2M4_Plugin {

namespace ps = platform::print;
using platform::Value;

namespace {

class PrintSettingsBackedStore : public PrintSettingsStore {
 public:
  explicit PrintSettingsBackedStore(std::shared_ptr<ps::PrintDialogCallback> callback)
      : callback_(std::move(callback)) {}
  bool printSettingsMode() const override { return true; }

  // Only a number entry counts here, so a string entry such as "2" is refused with paramErr; the
  // number is narrowed to 32 bits with static_cast.
  OSStatus getSInt32(Ticket*, const std::string& key, std::int32_t* value) override {
    ps::PrintSettings* settings = printSettings();
    if (!settings || key.empty()) return ps::paramErr;
    Value stored;
    if (ps::PMPrintSettingsGetValue(settings, key, &stored) != ps::noErr || !stored.isNumber())
      return ps::paramErr;
    if (value) *value = static_cast<std::int32_t>(stored.intValue());
    return ps::noErr;
  }

 protected:
  OSStatus read(Ticket*, const std::string& key, std::optional<std::string>* text) override {
    ps::PrintSettings* settings = printSettings();
    if (!settings) return ps::paramErr;
    Value stored;
    OSStatus status = ps::PMPrintSettingsGetValue(settings, key, &stored);
    // The lookup's status is returned as it is. When the lookup fails, or the entry is neither a
    // string nor a number, text is left as the caller passed it. A number comes back in its text
    // form, which getString then unescapes like any stored string.
    if (stored.isString())
      *text = stored.asString();
    else if (stored.isNumber())
      *text = stored.toText();
    return status;
  }

  OSStatus write(Ticket*, const std::string& key, const std::optional<std::string>& text) override {
    ps::PrintSettings* settings = printSettings();
    if (!settings) return ps::paramErr;
    // An absent text is passed on as an empty Value rather than refused.
    return ps::PMPrintSettingsSetValue(settings, key, text ? Value(*text) : Value());
  }

 private:
  // Looked up again on each call rather than held. It is null when there is no callback or the
  // callback holds no settings, and every caller answers null with paramErr.
  ps::PrintSettings* printSettings() const { return callback_ ? callback_->printSettings().get() : nullptr; }

  std::shared_ptr<ps::PrintDialogCallback> callback_;
};

class TicketBackedStore : public PrintSettingsStore {
 public:
  explicit TicketBackedStore(std::string clientId) : clientId_(std::move(clientId)) {}
  bool printSettingsMode() const override { return false; }

  OSStatus getSInt32(Ticket* ticket, const std::string& key, std::int32_t* value) override {
    if (!ticket) return ps::paramErr;
    // The lookup names kPMTopLevel at both levels, whereas write stores entries under clientId_.
    return ps::PMTicketGetSInt32(ticket, ps::kPMTopLevel, ps::kPMTopLevel, key, value);
  }

 protected:
  OSStatus read(Ticket* ticket, const std::string& key, std::optional<std::string>* text) override {
    if (!ticket) return ps::paramErr;
    std::string stored;
    OSStatus status = ps::PMTicketGetCFString(ticket, ps::kPMTopLevel, ps::kPMTopLevel, key, &stored);
    // On failure text stays untouched, so getString learns of a missing entry only through the
    // status.
    if (status == ps::noErr) *text = std::move(stored);
    return status;
  }

  OSStatus write(Ticket* ticket, const std::string& key, const std::optional<std::string>& text) override {
    // Entries cannot be removed through this store: an absent text is refused with paramErr.
    if (!ticket || !text) return ps::paramErr;
    return ps::PMTicketSetCFString(ticket, clientId_, key, *text, false);
  }

 private:
  std::string clientId_;
};

}  // namespace

std::unique_ptr<PrintSettingsStore> PrintSettingsStore::make(
    std::shared_ptr<ps::PrintDialogCallback> callback, bool printSettingsMode, std::string clientId) {
  // The callback is kept only in print-settings mode and the client id only in ticket mode; the
  // other argument is dropped.
  if (printSettingsMode) return std::make_unique<PrintSettingsBackedStore>(std::move(callback));
  return std::make_unique<TicketBackedStore>(std::move(clientId));
}

PrintSettingsStore::OSStatus PrintSettingsStore::getString(Ticket* ticket, const std::string& key,
                                                           std::optional<std::string>* value) {
  if (key.empty()) return ps::paramErr;
  std::optional<std::string> text;
  OSStatus status = read(ticket, key, &text);
  // value is filled only on success. A successful read that produced no text, such as a
  // print-settings entry of another type, yields an empty optional; any other text is unescaped.
  if (status == ps::noErr && value)
    *value = text ? std::optional<std::string>(CustomEntryCodec::unescape(*text)) : std::nullopt;
  return status;
}

PrintSettingsStore::OSStatus PrintSettingsStore::setString(Ticket* ticket, const std::string& key,
                                                           const std::optional<std::string>& value) {
  if (key.empty()) return ps::paramErr;
  return write(ticket, key,
               value ? std::optional<std::string>(CustomEntryCodec::escape(*value)) : std::nullopt);
}

std::optional<std::string> PrintSettingsStore::duplexName(Ticket* ticket) {
  // Indexed by the stored mode minus one: mode 1 gives "None", 2 gives "DuplexNoTumble" and 3
  // gives "DuplexTumble".
  static const char* const kNames[] = {"None", "DuplexNoTumble", "DuplexTumble"};
  std::int32_t mode = 0;
  // A failed read, the initial 0 left in mode, or any number outside 1 to 3 all answer nothing.
  if (getSInt32(ticket, platform::print::kPMDuplexingKey, &mode) != platform::print::noErr || mode < 1 ||
      mode > 3)
    return std::nullopt;
  return kNames[mode - 1];
}

std::string PrintSettingsStore::customKey(std::string_view optionKey) {
  return std::string(kCustomTicketKeyPrefix) + std::string(optionKey);
}

PrintSettingsStore::OSStatus PrintSettingsStore::getCustomString(Ticket* ticket, const std::string& optionKey,
                                                                 std::optional<std::string>* value) {
  if (optionKey.empty()) return ps::noErr;
  OSStatus status = getString(ticket, customKey(optionKey), value);
  // An absent entry is an ordinary outcome, so it is returned without a log line.
  if (status != ps::noErr && status != ps::kPMKeyNotFound)
    platform::systemLog(
        platform::format("### ## err=%ld fail to get custom-ticket for %@.", status, optionKey));
  return status;
}

PrintSettingsStore::OSStatus PrintSettingsStore::setCustomString(Ticket* ticket, const std::string& optionKey,
                                                                 const std::optional<std::string>& value) {
  if (optionKey.empty()) return ps::noErr;
  OSStatus status = setString(ticket, customKey(optionKey), value);
  // Every failure is logged here, including a failed removal, and an absent value shows as an
  // empty Value.
  if (status != ps::noErr)
    platform::systemLog(platform::format("### ## err=%d fail to set custom-ticket (%@=%@).", status,
                                         optionKey, value ? Value(*value) : Value()));
  return status;
}

}  // namespace ComTavRinKZ2M4_Plugin
