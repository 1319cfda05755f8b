/*
 * Routes each line or piece of text to syslog, standard output or standard error after first
 * offering it to a single installable hook, and escapes outside text for log lines. The hook lives
 * in a mutex-guarded static; dispatch copies it out and calls it unlocked, so a hook may log or
 * replace the hook. LogCapture installs a hook that keeps the lines of its own channel, passes
 * other channels to the hook it displaced, and reinstalls that hook when it is destroyed.
 */
#include "platform/Log.h"

#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

struct HookState {
  std::mutex mutex;
  LogHook hook;
};

HookState& state() {
  static HookState s;
  return s;
}

// Returns true when the line still has to go to its real channel.
bool dispatch(LogChannel channel, const std::string& line) {
  // Copied so the hook runs with the mutex released; a hook that logs would otherwise try to lock
  // the mutex again.
  LogHook hook;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    hook = state().hook;
  }
  return !(hook && hook(channel, line));
}

void writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    // A failed write or a zero-length write drops the remaining bytes without any report.
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

std::string escapeForLog(std::string_view outsideText) {
  std::string escaped;
  escaped.reserve(outsideText.size());
  for (char c : outsideText) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 0x80 and above pass unchanged, so UTF-8 stays intact; only C0 controls and DEL are
    // escaped.
    if (byte >= 0x20 && byte != 0x7f) {
      escaped += c;
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\t') {
      escaped += "\\t";
    } else {
      // Two lowercase hex digits: byte 0x1b becomes \x1b and DEL becomes \x7f.
      static constexpr char kHex[] = "0123456789abcdef";
      escaped += "\\x";
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xf];
    }
  }
  return escaped;
}

void systemLog(const std::string& line) {
  if (!dispatch(LogChannel::System, line)) return;
  static std::once_flag opened;
  // openlog runs once per process, on the first line that actually reaches syslog rather than
  // being consumed by a hook.
  std::call_once(opened, [] { openlog("kzprint", LOG_PID, LOG_USER); });
  syslog(LOG_NOTICE, "%s", line.c_str());
  // The host mirrors the system log on standard error when asked to, so that
  // a command-line user sees why something was refused.
  static const bool mirror = std::getenv("KZ_LOG_STDERR") != nullptr;
  // The variable is read once, so setting it later in the process has no effect.
  if (mirror) writeAll(STDERR_FILENO, line + "\n");
}

void writeStandardOutput(const std::string& text) {
  if (!dispatch(LogChannel::StandardOutput, text)) return;
  // The stdio buffer is flushed first, so text printed earlier through stdout is not overtaken by
  // this direct write.
  std::fflush(stdout);
  writeAll(STDOUT_FILENO, text);
}

void writeStandardError(const std::string& text) {
  if (!dispatch(LogChannel::StandardError, text)) return;
  writeAll(STDERR_FILENO, text);
}

LogHook setLogHook(LogHook hook) {
  std::lock_guard<std::mutex> lock(state().mutex);
  LogHook previous = std::move(state().hook);
  state().hook = std::move(hook);
  return previous;
}

LogCapture::LogCapture(LogChannel channel) : channel_(channel) {
  // The lambda captures this, which is why copying is deleted; the object must outlive its hook.
  // Lines of other channels go to the displaced hook and reach their real channel only if no hook
  // consumes them.
  previous_ = setLogHook([this](LogChannel c, const std::string& line) {
    if (c == channel_) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
      return true;
    }
    return previous_ ? previous_(c, line) : false;
  });
}

// Reinstalls the displaced hook, so captures have to end in the reverse order of their creation;
// otherwise a later capture's hook is lost.
LogCapture::~LogCapture() { setLogHook(previous_); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

std::string LogCapture::text() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string all;
  for (const auto& l : lines_) all += l;
  return all;
}

bool LogCapture::contains(const std::string& line) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

}  // namespace platform
