/*
 * Turns caught exceptions into critical modal alerts worded with the host application's strings,
 * and builds informational alerts with optional texts. The pointer overload copies the name and
 * reason into a CaughtException and forwards to the optional overload.
 */
#include "util/AlertFunctions.h"

#include "platform/Bundle.h"
#include "platform/Format.h"

namespace ComTavRinKZ2M4_Plugin {

void ExceptionAlert(const std::optional<platform::CaughtException>& exception) {
  if (!exception) return;
  // The texts come from the host application: it is the one that knows how
  // to word a failure to its user.
  auto host = platform::Bundle::mainBundle();
  // Without a main bundle, the untranslated format and reason are used.
  std::string format = host ? host->localizedString("Exception: %@") : "Exception: %@";
  std::string reason = host ? host->localizedString(exception->reason) : exception->reason;
  platform::ui::Alert alert;
  alert.setTitle(exception->name);
  // With the format "Exception: %@" and the reason "Disk full", the message is "Exception: Disk
  // full".
  alert.setMessageText(platform::format(format, reason));
  alert.setAlertStyle(platform::ui::AlertStyle::Critical);
  alert.runModal();
}

void ExceptionAlert(const platform::Exception* exception) {
  if (!exception) return;
  ExceptionAlert(platform::CaughtException{exception->name(), exception->reason()});
}

// The alert is returned without being shown. A missing text leaves that part of the alert as the
// Alert default.
std::shared_ptr<platform::ui::Alert> SimpleAlertObject(const std::optional<std::string>& informativeText,
                                                       const std::optional<std::string>& messageText) {
  auto alert = std::make_shared<platform::ui::Alert>();
  alert->setAlertStyle(platform::ui::AlertStyle::Informational);
  if (informativeText) alert->setInformativeText(*informativeText);
  if (messageText) alert->setMessageText(*messageText);
  return alert;
}

}  // namespace ComTavRinKZ2M4_Plugin
