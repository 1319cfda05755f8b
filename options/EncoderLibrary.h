#pragma once
// The password encoder library ("libencryption"), a separate component of
// the product that encodes the job passwords of the canonical print options.
// It is loaded at run time from a folder given by absolute path (the plug-in
// bundle's Resources folder); one handle and its four entries serve the
// whole process. Every diagnostic goes to standard output.

#include <cstddef>
#include <string>
#include <string_view>

namespace ComTavRinKZ2M4_Plugin {

// The library's file name inside its folder.
extern const char kEncoderLibraryName[];
// The output space that callers of encode and decode give.
inline constexpr std::size_t kEncoderOutputSpace = 1024;

// Statuses of our own; any other non-zero status is the library's.
inline constexpr int kEncoderNotLoaded = -1;
// The result would not fit the output space with its terminator.
inline constexpr int kEncoderOutputTooSmall = -2;

// 0 when the library is loaded with all four entries (already loaded counts),
// -1 otherwise: a relative folder, a library that can't be opened or one that
// lacks an entry (which is then closed again).
int loadEncDec(std::string_view folderPath);
// Closes the library and clears its entries; a later loadEncDec loads again.
void unloadEncDec();
bool isEncDecLoaded();

// Encode or decode the input into output (cleared first, then terminated
// after the result): 0 on success, else the library's status or one of ours.
int encode(std::string_view input, char* output, std::size_t outputSize);
int decode(std::string_view input, char* output, std::size_t outputSize);

// Loads the library from the folder, encodes and decodes the test text and
// compares: 0 OK, -1 load failed, -2 encode failed, -3 decode failed, -4 the
// decoded text differs. The library's path is stored in *libraryPath when
// given. A library that this call loaded is unloaded again before it returns;
// one that was already loaded stays loaded for its owner.
int checkEncDec(std::string_view testText, std::string_view folderPath, std::string* libraryPath = nullptr);

}  // namespace ComTavRinKZ2M4_Plugin
