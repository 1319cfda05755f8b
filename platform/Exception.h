#pragma once
// The toolkit's exceptions carry a name and a reason. Code raises them with
// platform::raise and catches them exactly where the host boundary or a
// documented guard requires; nothing is allowed to escape into the host.

#include <stdexcept>
#include <string>

namespace platform {

inline constexpr const char* kInternalInconsistencyException = "InternalInconsistencyException";
inline constexpr const char* kInvalidArgumentException = "InvalidArgumentException";
inline constexpr const char* kRangeException = "RangeException";
inline constexpr const char* kGenericException = "GenericException";

class Exception : public std::runtime_error {
 public:
  Exception(std::string name, std::string reason)
      : std::runtime_error(reason), name_(std::move(name)), reason_(std::move(reason)) {}
  const std::string& name() const { return name_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string name_;
  std::string reason_;
};

[[noreturn]] inline void raise(std::string name, std::string reason) {
  throw Exception(std::move(name), std::move(reason));
}

// Name and reason of whatever was caught: a platform::Exception as it is, any
// other std::exception under the generic name, anything else as unknown.
struct CaughtException {
  std::string name;
  std::string reason;
};
CaughtException describeCurrentException();

}  // namespace platform
