#pragma once
// A failure that is reported rather than raised: the domain that defines the
// code, the code, a sentence for people and, where known, the detail of what
// went wrong underneath.

#include <string>

namespace platform {

class Error {
 public:
  Error() = default;
  Error(std::string domain, long code, std::string localizedDescription, std::string failureReason = {})
      : domain(std::move(domain)),
        code(code),
        localizedDescription(std::move(localizedDescription)),
        failureReason(std::move(failureReason)) {}

  std::string domain;
  long code = 0;
  std::string localizedDescription;
  std::string failureReason;

  // The form that log lines print for "%@":
  //   Error Domain=<domain> Code=<code> "<description>" (<failure reason>)
  // The parenthesis is left out when there is no failure reason.
  std::string description() const;

  bool operator==(const Error&) const = default;
};

}  // namespace platform
