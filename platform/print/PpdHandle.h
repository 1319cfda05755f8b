#pragma once
// Owns a PPD opened with libcups' ppdOpenFile and closes it with ppdClose.
// A host keeps its open PPD in one; the print dialog's callback only borrows
// the handle.

#include <cups/ppd.h>

#include <string>

namespace platform::print {

class PpdHandle {
 public:
  PpdHandle() = default;
  // Takes ownership of an open PPD (null gives an empty handle).
  explicit PpdHandle(ppd_file_t* ppd) : ppd_(ppd) {}
  ~PpdHandle();
  PpdHandle(PpdHandle&& other) noexcept : ppd_(other.release()) {}
  PpdHandle& operator=(PpdHandle&& other) noexcept;
  PpdHandle(const PpdHandle&) = delete;
  PpdHandle& operator=(const PpdHandle&) = delete;

  // libcups' account of why a file did not open: its reason
  // (ppdErrorString of ppdLastError) and the line, 0 when it names none.
  struct OpenFailure {
    std::string reason;
    int line = 0;
    // "cannot open PPD "<path>": <reason> (line <n>)"
    std::string describe(const std::string& path) const;
  };

  // Opens the file as libcups reads it, marking nothing. An empty handle,
  // with libcups' account in *failure, when it cannot be opened or read.
  static PpdHandle openFile(const std::string& path, OpenFailure* failure = nullptr);
  // Opens the file and marks its default choices. An empty handle, with
  // libcups' reason and line in *error, when it cannot be opened or read.
  static PpdHandle open(const std::string& path, std::string* error = nullptr);

  ppd_file_t* get() const { return ppd_; }
  explicit operator bool() const { return ppd_ != nullptr; }
  ppd_file_t* release() {
    ppd_file_t* ppd = ppd_;
    ppd_ = nullptr;
    return ppd;
  }
  void reset(ppd_file_t* ppd = nullptr);

 private:
  ppd_file_t* ppd_ = nullptr;
};

}  // namespace platform::print
