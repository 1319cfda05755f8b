// kzprint-ticket: the sample printer's CUPS filter. It puts the job's ticket
// (the panel's custom entries, which CUPS keeps as job options) at the head
// of the job stream and passes the document on unchanged behind it.
//   kzprint-ticket JOB USER TITLE COPIES OPTIONS [FILE]
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "product/filter/PpdChoices.h"
#include "product/filter/TicketHead.h"

namespace {

using kzfilter::PpdChoices;

bool writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The document's PJL language, from the type CUPS says it has.
std::string_view language() {
  const char* type = std::getenv("CONTENT_TYPE");
  if (type && std::string_view(type) == "application/postscript") return "POSTSCRIPT";
  return "PDF";
}

class InputFile {
 public:
  explicit InputFile(const char* path) : fd_(path ? ::open(path, O_RDONLY | O_CLOEXEC) : 0), owned_(path) {}
  ~InputFile() {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || argc > 7) {
    std::fputs("Usage: kzprint-ticket job-id user title copies options [file]\n", stderr);
    return 1;
  }
  InputFile input(argc == 7 ? argv[6] : nullptr);
  if (input.fd() < 0) {
    std::fprintf(stderr, "ERROR: kzprint-ticket: cannot open %s: %s\n", argv[6], std::strerror(errno));
    return 1;
  }
  kzfilter::TicketHead::Content content;
  content.choices = PpdChoices::ofJob(std::getenv("PPD"), argv[5]);
  content.entries = kzfilter::TicketHead::entriesFromOptions(argv[5]);
  const std::string head = kzfilter::TicketHead::write(content, language());
  if (!writeAll(1, head.data(), head.size())) {
    std::fprintf(stderr, "ERROR: kzprint-ticket: cannot write the job: %s\n", std::strerror(errno));
    return 1;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(input.fd(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::fprintf(stderr, "ERROR: kzprint-ticket: cannot read the document: %s\n", std::strerror(errno));
      return 1;
    }
    if (n == 0) break;
    if (!writeAll(1, buffer, static_cast<std::size_t>(n))) {
      std::fprintf(stderr, "ERROR: kzprint-ticket: cannot write the job: %s\n", std::strerror(errno));
      return 1;
    }
  }
  const std::string_view exit = kzfilter::TicketHead::kUniversalExit;
  if (!writeAll(1, exit.data(), exit.size())) return 1;
  std::fprintf(stderr, "INFO: kzprint-ticket: %zu PPD choices, %zu ticket entries\n", content.choices.size(),
               content.entries.size());
  return 0;
}
