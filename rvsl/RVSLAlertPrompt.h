#pragma once
// The engine's questions as the print dialog's modal alert.

#include "rvsl/RVSLPrompt.h"

namespace ComTavRinKZ2M4_Plugin {

class RVSLAlertPrompt final : public RVSLPrompt {
 public:
  long ask(const std::string& message, const std::optional<std::string>& button1,
           const std::optional<std::string>& button2) override;
};

}  // namespace ComTavRinKZ2M4_Plugin
