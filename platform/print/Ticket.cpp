/*
 * Implements ticket lookup and the typed getters and setters. Both getters share findItem for the
 * argument, level and presence checks, then check the item's kind. Both setters go through
 * Ticket::set, which enforces per-client locking. Each item stores the id of the client that last
 * wrote it, so a lock binds every other client but not its owner.
 */
#include "platform/print/Ticket.h"

#include <cmath>
#include <limits>

namespace platform::print {

const Ticket::Item* Ticket::find(std::string_view key) const {
  auto it = items_.find(key);
  return it == items_.end() ? nullptr : &it->second;
}

namespace {

bool isTopLevel(std::uint32_t nodeIndex1, std::uint32_t nodeIndex2) {
  return nodeIndex1 == kPMTopLevel && nodeIndex2 == kPMTopLevel;
}

// Shared checks of the two getters: the item, or the status to answer.
OSStatus findItem(const Ticket* ticket, std::uint32_t nodeIndex1, std::uint32_t nodeIndex2, TextArg key,
                  const void* outValue, const Ticket::Item** item) {
  // outValue is taken as a void pointer so one helper serves both getters; every argument failure
  // answers paramErr before any lookup.
  if (!ticket || !isTopLevel(nodeIndex1, nodeIndex2) || key.isMissingOrEmpty() || !outValue) return paramErr;
  *item = ticket->find(key.view());
  // On kPMKeyNotFound *item is null, and the callers return before using it.
  return *item ? noErr : kPMKeyNotFound;
}

}  // namespace

OSStatus Ticket::set(TextArg clientId, TextArg key, Value value, bool locked) {
  if (clientId.isMissingOrEmpty() || key.isMissingOrEmpty()) return paramErr;
  auto it = items_.find(key.view());
  // The owning client may rewrite its locked item; another client gets kPMItemLocked and the item
  // stays as it was.
  if (it != items_.end() && it->second.locked && it->second.clientId != clientId.view()) return kPMItemLocked;
  // The whole item is replaced, so the writer becomes the owner and the locked flag is taken from
  // this call; an owner can therefore unlock by writing with locked false.
  items_[key.str()] = Item{std::move(value), clientId.str(), locked};
  return noErr;
}

OSStatus PMTicketGetCFString(const Ticket* ticket, std::uint32_t nodeIndex1, std::uint32_t nodeIndex2,
                             TextArg key, std::string* outValue) {
  const Ticket::Item* item = nullptr;
  // Any nonzero status from findItem is returned as is.
  if (OSStatus status = findItem(ticket, nodeIndex1, nodeIndex2, key, outValue, &item)) return status;
  const std::string* text = item->value.stringIf();
  // An item of another kind answers paramErr, not kPMKeyNotFound.
  if (!text) return paramErr;
  *outValue = *text;
  return noErr;
}

OSStatus PMTicketGetSInt32(const Ticket* ticket, std::uint32_t nodeIndex1, std::uint32_t nodeIndex2,
                           TextArg key, std::int32_t* outValue) {
  const Ticket::Item* item = nullptr;
  if (OSStatus status = findItem(ticket, nodeIndex1, nodeIndex2, key, outValue, &item)) return status;
  if (!item->value.isNumber()) return paramErr;
  double number = item->value.asReal();
  // Rejects fractions and values outside the 32-bit range, such as 3.5 or 3e9; NaN is rejected
  // too, because it never equals its floor.
  if (number != std::floor(number) || number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max())
    return paramErr;
  *outValue = static_cast<std::int32_t>(number);
  return noErr;
}

OSStatus PMTicketSetCFString(Ticket* ticket, TextArg clientId, TextArg key, TextArg value, bool locked) {
  // Only a missing value is refused; an empty text is stored. The client id and key are checked in
  // set.
  if (!ticket || value.isMissing()) return paramErr;
  return ticket->set(clientId, key, Value(value.view()), locked);
}

OSStatus PMTicketSetSInt32(Ticket* ticket, TextArg clientId, TextArg key, std::int32_t value, bool locked) {
  // The client id, key and lock checks happen in Ticket::set.
  if (!ticket) return paramErr;
  return ticket->set(clientId, key, Value(value), locked);
}

}  // namespace platform::print
