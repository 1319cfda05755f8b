#pragma once
// Where the panel keeps what it saves: the job's print settings when the
// print dialog takes PPD choices from the panel (print-settings mode), else a
// print ticket (ticket mode). The mode is fixed when the store is made.
//
// Text values are escaped on the way in and unescaped on the way out, so a
// value reads back exactly as it was written. Options that are no PPD choice
// live under custom keys: the prefix followed by the option key.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/print/PrintDialogCallback.h"
#include "platform/print/PrintStatus.h"
#include "platform/print/Ticket.h"

namespace ComTavRinKZ2M4_Plugin {

inline constexpr const char* kCustomTicketKeyPrefix = "jp.co.tavrin.print.PrintSettingsTicket.";

class PrintSettingsStore {
 public:
  using OSStatus = platform::print::OSStatus;
  using Ticket = platform::print::Ticket;

  // In print-settings mode the callback's print settings are asked for on
  // every access (the dialog may replace them); in ticket mode the entries
  // are written with clientId as their client.
  static std::unique_ptr<PrintSettingsStore> make(
      std::shared_ptr<platform::print::PrintDialogCallback> callback, bool printSettingsMode,
      std::string clientId);
  virtual ~PrintSettingsStore() = default;

  virtual bool printSettingsMode() const = 0;

  // Full keys. paramErr for an empty key and when the settings (print-settings
  // mode) or the ticket (ticket mode) are missing; no value removes the entry
  // in print-settings mode and is refused in ticket mode.
  OSStatus getString(Ticket* ticket, const std::string& key, std::optional<std::string>* value);
  OSStatus setString(Ticket* ticket, const std::string& key, const std::optional<std::string>& value);
  // A number entry as a signed 32-bit integer; the out value may be absent.
  virtual OSStatus getSInt32(Ticket* ticket, const std::string& key, std::int32_t* value) = 0;
  // The stored duplex mode as its PPD choice ("None", "DuplexNoTumble",
  // "DuplexTumble"); none when absent or another mode.
  std::optional<std::string> duplexName(Ticket* ticket);

  // Option keys. An empty option key is answered with noErr and nothing done;
  // failures other than an absent entry are logged.
  OSStatus getCustomString(Ticket* ticket, const std::string& optionKey, std::optional<std::string>* value);
  OSStatus setCustomString(Ticket* ticket, const std::string& optionKey,
                           const std::optional<std::string>& value);
  static std::string customKey(std::string_view optionKey);

 protected:
  // The stored text as it is, escaped.
  virtual OSStatus read(Ticket* ticket, const std::string& key, std::optional<std::string>* text) = 0;
  virtual OSStatus write(Ticket* ticket, const std::string& key, const std::optional<std::string>& text) = 0;
};

}  // namespace ComTavRinKZ2M4_Plugin
