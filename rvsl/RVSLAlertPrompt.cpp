/*
 * Puts up a modal alert with the message and up to two buttons, added in the order given, and
 * returns what runModal reports.
 */
#include "rvsl/RVSLAlertPrompt.h"

#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"

namespace ComTavRinKZ2M4_Plugin {

// These tie the engine's button codes to the toolkit's, so the runModal result passes through
// unconverted.
static_assert(RVSLPrompt::kFirstButton == platform::ui::kAlertFirstButtonReturn);
static_assert(RVSLPrompt::kSecondButton == platform::ui::kAlertSecondButtonReturn);

long RVSLAlertPrompt::ask(const std::string& message, const std::optional<std::string>& button1,
                          const std::optional<std::string>& button2) {
  platform::ui::Alert alert;
  alert.setMessageText(message);
  if (button1) alert.addButtonWithTitle(*button1);
  if (button2) alert.addButtonWithTitle(*button2);
  return alert.runModal();
}

}  // namespace ComTavRinKZ2M4_Plugin
