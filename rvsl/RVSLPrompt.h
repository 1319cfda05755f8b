#pragma once
// How the constraint engine puts a question to the user: a message and up to
// two buttons. The panel answers it with a modal alert (RVSLAlertPrompt);
// front-ends without the toolkit answer it their own way.

#include <optional>
#include <string>

namespace ComTavRinKZ2M4_Plugin {

class RVSLPrompt {
 public:
  // The answers, the same codes as the platform alert's.
  static constexpr long kFirstButton = 1000;
  static constexpr long kSecondButton = 1001;

  virtual ~RVSLPrompt() = default;

  // Shows the message with the buttons given (a missing button is left out)
  // and answers which one was chosen. Any other answer is neither button:
  // the engine accepts an unrepaired change then, but refuses a candidate.
  virtual long ask(const std::string& message, const std::optional<std::string>& button1,
                   const std::optional<std::string>& button2) = 0;
};

}  // namespace ComTavRinKZ2M4_Plugin
