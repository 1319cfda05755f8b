/*
 * Adapts PrintDialogHost to the served panel's interface. save turns the host's saved settings
 * into "key = value" lines, and print saves first, prints only when that save succeeded, and hands
 * back the printed job.
 */
#include "host/ServedHost.h"

#include "platform/print/PrintSettings.h"

namespace kzhost {

HostResult ServedHost::save(std::string& saved) {
  saved.clear();
  HostResult result = host_.save();
  if (result.exitCode) return result;
  // Booleans print as the texts they travel as ("True", "False").
  for (const auto& [key, value] : host_.settings()->entries()) saved += key + " = " + value.toText() + "\n";
  return result;
}

HostResult ServedHost::print(std::string& saved, std::string& job) {
  // The job is cleared first, so a refused save or a failed print leaves it empty rather than
  // holding an earlier job.
  job.clear();
  HostResult result = save(saved);
  if (result.exitCode) return result;
  result = host_.print();
  if (!result.exitCode && host_.printedJob()) job = *host_.printedJob();
  return result;
}

platform::ui::Window* ServedHost::dialogWindow() {
  return host_.dialogWindow() ? &host_.dialogWindow()->window() : nullptr;
}

}  // namespace kzhost
