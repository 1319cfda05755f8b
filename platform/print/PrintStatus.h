#pragma once
// Status codes of the print system and of the print dialog's boundary, all in
// one place. Operations answer them as plain integers; 0 is success.

#include <cstdint>

namespace platform::print {

using OSStatus = std::int32_t;

inline constexpr OSStatus noErr = 0;
// A missing or unusable argument: no object, no key, no out-pointer, a value
// of the wrong kind or out of range.
inline constexpr OSStatus paramErr = -50;
// The key has no entry.
inline constexpr OSStatus kPMKeyNotFound = -9589;
// The save was refused because a constraint stays unresolved.
inline constexpr OSStatus kPMSaveRefusedByConstraint = -9531;
// Something went wrong inside the print system or a panel.
inline constexpr OSStatus kPMInternalError = -9507;
// A pop-up has no item with the value asked for.
inline constexpr OSStatus kPMPopUpValueNotFound = -30870;

// Codes of this print system whose values the dialog's contract leaves open.
// The session has no current printer.
inline constexpr OSStatus kPMNoCurrentPrinter = -30872;
// The printer has no command filter, so no command can be sent to it.
inline constexpr OSStatus kPMNoCommandFilter = -30873;
// A ticket item or a print-settings entry is locked.
inline constexpr OSStatus kPMItemLocked = -30874;
// The printer has no device URI, or it is not a URL.
inline constexpr OSStatus kPMInvalidDeviceURI = -30875;

}  // namespace platform::print
