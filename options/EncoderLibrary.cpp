/*
 * Loads the password encoder library once per process and runs its encode and decode entries into
 * caller buffers. load opens the library from an absolute folder and looks up four entries into
 * one shared EncoderState. A library lacking any entry is closed and the state cleared, so later
 * calls see it as not loaded. encode and decode hand their pair of entries to convert, which asks
 * for the size first, checks it against the space, converts and terminates. checkEncDec runs a
 * round trip and unloads the library again when it was the one that loaded it.
 */
#include "options/EncoderLibrary.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "encoder/encryption.h"
#include "platform/DynamicLibrary.h"
#include "platform/Format.h"
#include "platform/Log.h"

namespace ComTavRinKZ2M4_Plugin {

#ifdef __APPLE__
const char kEncoderLibraryName[] = "libencryption.dylib";
#else
const char kEncoderLibraryName[] = "libencryption.so";
#endif

namespace {

// What the standard-output trace shows in place of a clear password.
constexpr const char* kMaskedPassword = "********";

// The longest library path that load will try to open. A longer one fails with ENAMETOOLONG before
// any open is attempted.
constexpr std::size_t kMaxLibraryPath = 2047;

struct EncoderState {
  std::unique_ptr<platform::DynamicLibrary> library;
  encryption_guess_count_function encodeGuessCount = nullptr;
  encryption_convert_function encodeEntry = nullptr;
  encryption_guess_count_function decodeGuessCount = nullptr;
  encryption_convert_function decodeEntry = nullptr;

  bool anyEntry() const { return encodeGuessCount || encodeEntry || decodeGuessCount || decodeEntry; }
  bool complete() const {
    return library && encodeGuessCount && encodeEntry && decodeGuessCount && decodeEntry;
  }
  void clear() {
    encodeGuessCount = nullptr;
    encodeEntry = nullptr;
    decodeGuessCount = nullptr;
    decodeEntry = nullptr;
    library.reset();
  }
};

// A function-local static, so the state is built on first use and shared by every call in the
// process.
EncoderState& encoderState() {
  static EncoderState state;
  return state;
}

void writeLine(const std::string& text) { platform::writeStandardOutput(text + "\n"); }

int load(std::string_view folderPath, std::string* libraryPath) {
  std::string folder(folderPath);
  std::string path = folder + "/" + kEncoderLibraryName;
  // Every load traces the folder it was given, before any check on it.
  writeLine(folder);
  if (libraryPath) *libraryPath = path;
  // A relative folder would resolve against whatever the host's current
  // folder happens to be, and could load a library planted there.
  if (folder.empty() || folder.front() != '/') {
    writeLine("xxx not an absolute folder: " + folder);
    return -1;
  }
  EncoderState& state = encoderState();
  // Opening happens only when nothing is held. When the library and its entries are already there,
  // the lookups are skipped and the complete check below decides. After clear() both conditions
  // hold again, so a later call opens afresh.
  if (!state.library && !state.anyEntry()) {
    int error = 0;
    if (path.size() > kMaxLibraryPath) {
      error = ENAMETOOLONG;
    } else if (path.find('\0') != std::string::npos) {
      // A path with an embedded zero byte is refused with EINVAL instead of being opened.
      error = EINVAL;
    } else {
      // errno is cleared first, so the error reported below comes from this open only, or is 0
      // when the open set none.
      errno = 0;
      state.library = platform::DynamicLibrary::open(path, nullptr);
      error = errno;
    }
    if (!state.library) {
      platform::writeStandardOutput(platform::format("xxx dlopen(%s) error %d\n", path, error));
      return -1;
    }
    state.encodeGuessCount = reinterpret_cast<encryption_guess_count_function>(
        state.library->symbol("encryption_encode_guess_count"));
    state.encodeEntry =
        reinterpret_cast<encryption_convert_function>(state.library->symbol("encryption_encode"));
    state.decodeGuessCount = reinterpret_cast<encryption_guess_count_function>(
        state.library->symbol("encryption_decode_guess_count"));
    state.decodeEntry =
        reinterpret_cast<encryption_convert_function>(state.library->symbol("encryption_decode"));
  }
  // A library that opened but lacks an entry is traced with all five pointers and then closed, so
  // the next load opens it again.
  if (state.complete()) return 0;
  platform::writeStandardOutput(platform::format(
      "xxx incomplete status %p, %p, %p, %p, %p\n", static_cast<const void*>(state.library.get()),
      reinterpret_cast<const void*>(state.encodeGuessCount), reinterpret_cast<const void*>(state.encodeEntry),
      reinterpret_cast<const void*>(state.decodeGuessCount),
      reinterpret_cast<const void*>(state.decodeEntry)));
  state.clear();
  return -1;
}

int convert(const char* name, const char* banner, encryption_guess_count_function guessCount,
            encryption_convert_function entry, std::string_view input, char* output, std::size_t outputSize) {
  // The whole output is zeroed before any check, so on every failure path the caller finds an
  // empty text.
  if (output && outputSize > 0) std::memset(output, 0, outputSize);
  if (!guessCount || !entry) return kEncoderNotLoaded;
  if (!output || outputSize == 0) {
    platform::writeStandardOutput(platform::format("xxx %s() no output space\n", name));
    return kEncoderOutputTooSmall;
  }
  std::uint64_t count = 0;
  // The library's size guess comes first, and a non-zero status from it is passed back unchanged.
  if (int status = guessCount(input.data(), input.size(), &count)) {
    platform::writeStandardOutput(platform::format("xxx %s_guess_count() error=%d\n", name, status));
    return status;
  }
  // One byte of the space is kept for the terminator.
  std::uint64_t space = outputSize - 1;
  // Example: an outputSize of 1024 gives a space of 1023, so a guess of 1023 fits and a guess of
  // 1024 is refused.
  if (count > space) {
    platform::writeStandardOutput(
        platform::format("xxx %s() needs %llu bytes, output space %llu\n", name, count, space));
    return kEncoderOutputTooSmall;
  }
  // count goes in as the room the entry may fill and comes back as the bytes it wrote. The full
  // space is offered here, not just the guess.
  count = space;
  if (int status = entry(input.data(), input.size(), output, &count)) {
    std::memset(output, 0, outputSize);
    platform::writeStandardOutput(platform::format("xxx %s() error=%d\n", name, status));
    return status;
  }
  // A library that claims more than it was given must not make us read or
  // terminate past the space.
  if (count > space) {
    std::memset(output, 0, outputSize);
    platform::writeStandardOutput(
        platform::format("xxx %s() reported %llu bytes, output space %llu\n", name, count, space));
    return kEncoderOutputTooSmall;
  }
  // count is at most space here, so the terminator lands at index outputSize - 1 at the latest.
  output[count] = '\0';
  writeLine(banner);
  // The clear side of the conversion is a job password: it is never written
  // out, only the encoded side is, so that a log of standard output leaks nothing.
  if (std::string_view(banner) == "ENCODE:")
    platform::writeStandardOutput(platform::format("\"%s\" -> \"%s\"\n", kMaskedPassword, output));
  else
    platform::writeStandardOutput(
        platform::format("\"%s\" -> \"%s\"\n", std::string(input), kMaskedPassword));
  return 0;
}

}  // namespace

int loadEncDec(std::string_view folderPath) { return load(folderPath, nullptr); }

void unloadEncDec() { encoderState().clear(); }

bool isEncDecLoaded() { return encoderState().complete(); }

int encode(std::string_view input, char* output, std::size_t outputSize) {
  const EncoderState& state = encoderState();
  return convert("encryption_encode", "ENCODE:", state.encodeGuessCount, state.encodeEntry, input, output,
                 outputSize);
}

int decode(std::string_view input, char* output, std::size_t outputSize) {
  const EncoderState& state = encoderState();
  return convert("encryption_decode", "DECODE:", state.decodeGuessCount, state.decodeEntry, input, output,
                 outputSize);
}

// wasLoaded is taken before loading, so finish knows whether this call owns the library and has to
// unload it.
int checkEncDec(std::string_view testText, std::string_view folderPath, std::string* libraryPath) {
  bool wasLoaded = isEncDecLoaded();
  if (load(folderPath, libraryPath) != 0) {
    writeLine("checkEncDec:loadEncDec error");
    return -1;
  }
  auto finish = [wasLoaded](int status) {
    if (!wasLoaded) unloadEncDec();
    return status;
  };
  char encoded[kEncoderOutputSpace];
  if (encode(testText, encoded, sizeof encoded) != 0) {
    writeLine("checkEncDec:encode error");
    return finish(-2);
  }
  writeLine(std::string("checkEncDec:encode ") + encoded);
  char decoded[kEncoderOutputSpace];
  // convert terminated the encoded buffer, so it reads as text up to that terminator.
  if (decode(encoded, decoded, sizeof decoded) != 0) {
    writeLine("checkEncDec:decode error");
    return finish(-3);
  }
  writeLine(std::string("checkEncDec:decode ") + decoded);
  // Compares the test text with the decoded text up to its terminator.
  if (testText != decoded) {
    writeLine("checkEncDec:NG");
    return finish(-4);
  }
  writeLine("checkEncDec:OK");
  return finish(0);
}

}  // namespace ComTavRinKZ2M4_Plugin
