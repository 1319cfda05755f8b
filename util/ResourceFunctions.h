#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Bundle.h"
#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

// The bundle's resource "<name>.plist" read as a dictionary; none when the
// bundle or the resource is missing or the file is not a dictionary.
std::optional<platform::Dictionary> DictionaryNamed(const std::string& name,
                                                    const std::shared_ptr<platform::Bundle>& bundle);

}  // namespace ComTavRinKZ2M4_Plugin
