#pragma once
// Every diagnostic line of the system leaves through one of three channels:
// the system log, standard output or standard error. Tests install a capture
// hook to read the exact lines.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogChannel { System, StandardOutput, StandardError };

// The system log (syslog, identity "kzprint"). The line is passed as it is:
// no level, no prefix is added.
void systemLog(const std::string& line);

// Text from outside (a server's reply, a host name the user typed) made fit
// for a log line: a carriage return, line feed or tab becomes the two
// characters \r, \n or \t, any other control byte \xHH; everything else,
// UTF-8 included, stays. Unescaped, such text could end a line early or
// forge one. A line's own line breaks are the caller's and stay.
std::string escapeForLog(std::string_view outsideText);

// Text written to standard output or standard error exactly as given (the
// caller supplies any line feed).
void writeStandardOutput(const std::string& text);
void writeStandardError(const std::string& text);

// A hook sees every line of every channel first; it answers true when it has
// consumed the line (it then does not reach its real channel).
using LogHook = std::function<bool(LogChannel, const std::string&)>;
// Installs a hook; answers the previous one (a hook usually chains to it).
LogHook setLogHook(LogHook hook);

// Collects the lines of one channel for the lifetime of the object, and keeps
// them out of the real channel. Nested captures see the same lines.
class LogCapture {
 public:
  explicit LogCapture(LogChannel channel = LogChannel::System);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  // Everything written, concatenated (useful for standard output text that
  // arrives in pieces).
  std::string text() const;
  bool contains(const std::string& line) const;
  void clear();

 private:
  LogChannel channel_;
  LogHook previous_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace platform
