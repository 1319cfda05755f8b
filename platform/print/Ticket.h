#pragma once
// A print ticket: top-level items keyed by name, each with its value, the
// client that wrote it and whether that client locked it. Only the top level
// exists; node indices other than (kPMTopLevel, kPMTopLevel) answer paramErr.
// Every operation answers a status (PrintStatus.h) and never throws.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/Value.h"
#include "platform/print/PrintStatus.h"
#include "platform/print/TextArg.h"

namespace platform::print {

inline constexpr std::uint32_t kPMTopLevel = 0;

class Ticket {
 public:
  struct Item {
    Value value;
    std::string clientId;
    bool locked = false;
  };

  const std::map<std::string, Item, std::less<>>& items() const { return items_; }
  const Item* find(std::string_view key) const;

 private:
  friend OSStatus PMTicketSetCFString(Ticket*, TextArg, TextArg, TextArg, bool);
  friend OSStatus PMTicketSetSInt32(Ticket*, TextArg, TextArg, std::int32_t, bool);
  OSStatus set(TextArg clientId, TextArg key, Value value, bool locked);

  std::map<std::string, Item, std::less<>> items_;
};

// The text under key: noErr, kPMKeyNotFound when absent, paramErr when the
// item is not a text (and for missing arguments).
OSStatus PMTicketGetCFString(const Ticket* ticket, std::uint32_t nodeIndex1, std::uint32_t nodeIndex2,
                             TextArg key, std::string* outValue);
// The number under key as a signed 32-bit integer: noErr, kPMKeyNotFound when
// absent, paramErr when the item is not a whole number in range.
OSStatus PMTicketGetSInt32(const Ticket* ticket, std::uint32_t nodeIndex1, std::uint32_t nodeIndex2,
                           TextArg key, std::int32_t* outValue);

// Writes an item for the client. A missing ticket, client id, key or value
// answers paramErr; an item locked by another client answers kPMItemLocked and
// stays as it was.
OSStatus PMTicketSetCFString(Ticket* ticket, TextArg clientId, TextArg key, TextArg value, bool locked);
OSStatus PMTicketSetSInt32(Ticket* ticket, TextArg clientId, TextArg key, std::int32_t value, bool locked);

}  // namespace platform::print
