#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Exception.h"
#include "platform/ui/Alert.h"

namespace ComTavRinKZ2M4_Plugin {

// Shows a caught exception to the user: a modal alert titled with its name,
// with the host application's "Exception: %@" filled with its (localized)
// reason. Nothing for no exception.
void ExceptionAlert(const platform::Exception* exception);
void ExceptionAlert(const std::optional<platform::CaughtException>& exception);

// A new informational alert with the texts that are given.
std::shared_ptr<platform::ui::Alert> SimpleAlertObject(const std::optional<std::string>& informativeText,
                                                       const std::optional<std::string>& messageText);

}  // namespace ComTavRinKZ2M4_Plugin
