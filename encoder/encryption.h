#pragma once
// The password encoder: turns a job password into text that can travel in
// print settings and favorite files, and back. The text is "KZ1:" followed by
// Base64 of the password XORed with a keyed stream and a CRC-32 tag, so a
// corrupted or foreign text is refused instead of decoding to garbage. The
// encoding is deterministic: equal passwords give equal texts, which keeps a
// saved favorite comparable with the panel's settings.
//
// Every entry answers 0 on success and one of the ENCRYPTION_* statuses
// otherwise. Counts are in bytes; the conversion entries take the output
// buffer's capacity in *count, never write beyond it, write no terminator and
// answer the number of bytes written in *count. A conversion that fails
// leaves the output untouched and answers 0 in *count, except
// ENCRYPTION_BUFFER_TOO_SMALL, which answers the size needed.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  ENCRYPTION_OK = 0,
  ENCRYPTION_BAD_ARGUMENT = 1,      // a null pointer where bytes are needed
  ENCRYPTION_TOO_LONG = 2,          // the encoded text would exceed ENCRYPTION_MAX_TEXT
  ENCRYPTION_BUFFER_TOO_SMALL = 3,  // *count is less than the result needs
  ENCRYPTION_MALFORMED = 4,         // not a text that this encoder writes
  ENCRYPTION_CORRUPTED = 5,         // the right shape, but its checksum fails
};

// The longest encoded text, so that it fits a 1024-byte space with its
// terminator.
#define ENCRYPTION_MAX_TEXT 1023

// The exact size of the encoded text of the input.
int encryption_encode_guess_count(const char* input, size_t inputLength, uint64_t* count);
int encryption_encode(const char* input, size_t inputLength, char* output, uint64_t* count);
// The size of the decoded input, from the text's shape alone.
int encryption_decode_guess_count(const char* input, size_t inputLength, uint64_t* count);
// Checks the whole text, its checksum included, before writing anything.
int encryption_decode(const char* input, size_t inputLength, char* output, uint64_t* count);

typedef int (*encryption_guess_count_function)(const char*, size_t, uint64_t*);
typedef int (*encryption_convert_function)(const char*, size_t, char*, uint64_t*);

#ifdef __cplusplus
}
#endif
