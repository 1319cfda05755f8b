/*
 * Tests the process-wide encoder library: loading it from an absolute folder, encoding and
 * decoding through its entries, unloading it, and checkEncDec. checkEncDec loads the library,
 * round-trips a password, and unloads it again unless it was already loaded. Most checks compare
 * the exact trace each step writes to standard output, captured by LogCapture. Files in kFakeDir
 * choose their behaviour from the input text, which lets the tests reach failure statuses and
 * oversized results. TearDown unloads after every test, so one test's load never carries over to
 * the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "options/EncoderLibrary.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

using namespace ComTavRinKZ2M4_Plugin;

namespace {

const std::string kEncoderDir = KZ_ENCODER_DIR;
const std::string kFakeDir = KZ_FAKE_ENCODER_DIR;
const std::string kIncompleteDir = KZ_INCOMPLETE_ENCODER_DIR;

// The encoder is process-wide: every test leaves it unloaded.
class EncoderLibraryTest : public ::testing::Test {
 protected:
  void TearDown() override { unloadEncDec(); }
};

// rfind with position 0 can match only at the start of the text.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

TEST_F(EncoderLibraryTest, CheckEncDecFailsToLoadFromAFolderWithoutTheLibrary) {
  TempFolder folder;
  platform::LogCapture out(platform::LogChannel::StandardOutput);
  std::string libraryPath;
  // checkEncDec reports the library path it tried through the pointer argument, even when loading
  // fails.
  EXPECT_EQ(checkEncDec("secret", folder.path(), &libraryPath), -1);
  EXPECT_EQ(libraryPath, folder / kEncoderLibraryName);
  std::vector<std::string> lines = out.lines();
  ASSERT_EQ(lines.size(), 3u) << out.text();
  EXPECT_EQ(lines[0], folder.path() + "\n");
  // The file is missing from the empty folder, so dlopen fails with ENOENT.
  EXPECT_EQ(lines[1], "xxx dlopen(" + libraryPath + ") error " + std::to_string(ENOENT) + "\n");
  EXPECT_EQ(lines[2], "checkEncDec:loadEncDec error\n");
  EXPECT_FALSE(isEncDecLoaded());
}

TEST_F(EncoderLibraryTest, CheckEncDecPassesWithTheLibraryAndUnloadsItAgain) {
  platform::LogCapture out(platform::LogChannel::StandardOutput);
  EXPECT_EQ(checkEncDec("secret", kEncoderDir), 0);
  std::vector<std::string> lines = out.lines();
  ASSERT_EQ(lines.size(), 8u) << out.text();
  EXPECT_EQ(lines[0], kEncoderDir + "\n");
  EXPECT_EQ(lines[1], "ENCODE:\n");
  // The clear password never reaches standard output.
  ASSERT_TRUE(startsWith(lines[2], "\"********\" -> \"KZ1:")) << lines[2];
  // The encoded text starts 15 characters in, after the quote, eight asterisks, quote, space,
  // arrow, space and quote. The last 2 characters, a closing quote and a newline, are dropped.
  std::string encoded = lines[2].substr(15, lines[2].size() - 15 - 2);
  EXPECT_EQ(lines[3], "checkEncDec:encode " + encoded + "\n");
  EXPECT_EQ(lines[4], "DECODE:\n");
  EXPECT_EQ(lines[5], "\"" + encoded + "\" -> \"********\"\n");
  EXPECT_EQ(lines[6], "checkEncDec:decode secret\n");
  EXPECT_EQ(lines[7], "checkEncDec:OK\n");
  EXPECT_FALSE(isEncDecLoaded());

  // A library that its owner loaded stays loaded for it.
  ASSERT_EQ(loadEncDec(kEncoderDir), 0);
  // When the library was already loaded before checkEncDec, it is still loaded afterwards.
  EXPECT_EQ(checkEncDec("secret", kEncoderDir), 0);
  EXPECT_TRUE(isEncDecLoaded());
}

TEST_F(EncoderLibraryTest, EncodesAndDecodesThroughTheLoadedLibrary) {
  platform::LogCapture out(platform::LogChannel::StandardOutput);
  char encoded[kEncoderOutputSpace];
  // Encoding before any load returns kEncoderNotLoaded instead of calling into the library.
  EXPECT_EQ(encode("p@ss", encoded, sizeof encoded), kEncoderNotLoaded);

  ASSERT_EQ(loadEncDec(kEncoderDir), 0);
  ASSERT_EQ(loadEncDec(kEncoderDir), 0) << "loading twice keeps the first load";
  // Clears the load trace so that only the encode trace is compared.
  out.clear();
  ASSERT_EQ(encode("p@ss", encoded, sizeof encoded), 0);
  EXPECT_EQ(out.text(), "ENCODE:\n\"********\" -> \"" + std::string(encoded) + "\"\n");
  EXPECT_EQ(out.text().find("p@ss"), std::string::npos);

  char decoded[kEncoderOutputSpace];
  ASSERT_EQ(decode(encoded, decoded, sizeof decoded), 0);
  EXPECT_STREQ(decoded, "p@ss");

  // A foreign text fails at the count entry, a damaged one at the conversion;
  // either way the output is empty.
  struct Case {
    std::string text;
    std::string line;
  };
  std::string damaged = encoded;
  // Changes the character at index 6, past the four-character "KZ1:" prefix, so the text still
  // passes the count entry but fails at conversion.
  damaged[6] = damaged[6] == 'A' ? 'B' : 'A';
  const Case cases[] = {{"p@ss", "xxx encryption_decode_guess_count() error=4\n"},
                        {damaged, "xxx encryption_decode() error=5\n"}};
  for (const Case& c : cases) {
    out.clear();
    EXPECT_NE(decode(c.text, decoded, sizeof decoded), 0);
    EXPECT_STREQ(decoded, "");
    EXPECT_EQ(out.text(), c.line);
  }

  unloadEncDec();
  out.clear();
  EXPECT_EQ(decode(encoded, decoded, sizeof decoded), kEncoderNotLoaded);
  // A decode without a loaded library writes nothing to standard output.
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(loadEncDec(kEncoderDir), 0) << "loads again after an unload";
}

TEST_F(EncoderLibraryTest, RefusesRelativeFolders) {
  // An empty folder, a bare name and names starting with "./" or "../" are all refused. The trace
  // still echoes the folder first.
  for (std::string folder : {"", "encoder", "./encoder", "../build/test/encoder"}) {
    platform::LogCapture out(platform::LogChannel::StandardOutput);
    EXPECT_EQ(loadEncDec(folder), -1) << folder;
    EXPECT_EQ(out.text(), folder + "\nxxx not an absolute folder: " + folder + "\n");
    EXPECT_FALSE(isEncDecLoaded());
  }
}

TEST_F(EncoderLibraryTest, ALibraryWithoutAllEntriesIsClosedAgain) {
  platform::LogCapture out(platform::LogChannel::StandardOutput);
  EXPECT_EQ(loadEncDec(kIncompleteDir), -1);
  std::vector<std::string> lines = out.lines();
  ASSERT_EQ(lines.size(), 2u) << out.text();
  EXPECT_TRUE(startsWith(lines[1], "xxx incomplete status 0x")) << lines[1];
  // The handle and three entries were found; the decode entry was not.
  EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ','), 4) << lines[1];
  EXPECT_TRUE(lines[1].ends_with(", 0x0\n")) << lines[1];
  EXPECT_FALSE(isEncDecLoaded());
  char output[kEncoderOutputSpace];
  EXPECT_EQ(encode("secret", output, sizeof output), kEncoderNotLoaded);
  // A successful load right after the failed one shows that the failed load left no half-open
  // handle behind.
  EXPECT_EQ(loadEncDec(kEncoderDir), 0) << "nothing of the failed load is left behind";
}

// The stand-in library fails on request, or asks for or reports more bytes
// than the output space holds.
TEST_F(EncoderLibraryTest, LibraryFailuresAndOversizedResultsLeaveAnEmptyOutput) {
  // Hides the load trace so that each case below captures only its own line.
  platform::LogCapture quiet(platform::LogChannel::StandardOutput);
  ASSERT_EQ(loadEncDec(kFakeDir), 0);
  struct Case {
    bool encoding;
    std::string input;
    int status;
    std::string line;
  };
  const Case cases[] = {
      {true, "guess-fails", 7, "xxx encryption_encode_guess_count() error=7\n"},
      {false, "guess-fails", 7, "xxx encryption_decode_guess_count() error=7\n"},
      {true, "convert-fails", 8, "xxx encryption_encode() error=8\n"},
      {false, "convert-fails", 8, "xxx encryption_decode() error=8\n"},
      {true, "oversized", kEncoderOutputTooSmall,
       "xxx encryption_encode() needs 5000 bytes, output space 1023\n"},
      {false, "overreports", kEncoderOutputTooSmall,
       "xxx encryption_decode() reported 1024 bytes, output space 1023\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    platform::LogCapture out(platform::LogChannel::StandardOutput);
    // The buffer is filled with '#', so the check below proves that every byte was set to zero,
    // not only the first.
    std::vector<char> output(kEncoderOutputSpace, '#');
    int status = c.encoding ? encode(c.input, output.data(), output.size())
                            : decode(c.input, output.data(), output.size());
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(std::string(output.data(), output.size()), std::string(output.size(), '\0'));
    EXPECT_EQ(out.text(), c.line);
  }

  // The terminator needs a byte of its own.
  std::vector<char> small(5, '#');
  // "abcd" needs 5 bytes including the terminator, so a size of 4 is refused. The untouched
  // small[4] shows nothing was written past the given size.
  EXPECT_EQ(encode("abcd", small.data(), 4), kEncoderOutputTooSmall);
  EXPECT_EQ(small[4], '#');
  EXPECT_EQ(encode("abcd", small.data(), 5), 0);
  EXPECT_STREQ(small.data(), "abcd");
  // A null output with size 0 is refused as too small.
  EXPECT_EQ(encode("abcd", nullptr, 0), kEncoderOutputTooSmall);
}

TEST_F(EncoderLibraryTest, CheckEncDecReportsWhichStepFailed) {
  struct Case {
    std::string text;
    int status;
    std::string lastLine;
  };
  // Each failing step has its own status: -2 for encode, -3 for decode and -4 for a round trip
  // that gives back different text. Every path still unloads the library.
  const Case cases[] = {{"convert-fails", -2, "checkEncDec:encode error\n"},
                        {"decode-fails", -3, "checkEncDec:decode error\n"},
                        {"mismatch", -4, "checkEncDec:NG\n"}};
  for (const Case& c : cases) {
    platform::LogCapture out(platform::LogChannel::StandardOutput);
    EXPECT_EQ(checkEncDec(c.text, kFakeDir), c.status) << c.text;
    ASSERT_FALSE(out.lines().empty());
    EXPECT_EQ(out.lines().back(), c.lastLine) << out.text();
    EXPECT_FALSE(isEncDecLoaded()) << c.text;
  }
}
