/*
 * Reads a bundle's "<name>.plist" resource as a dictionary, giving none at the first step that
 * fails.
 */
#include "util/ResourceFunctions.h"

#include "platform/PropertyList.h"

namespace ComTavRinKZ2M4_Plugin {

std::optional<platform::Dictionary> DictionaryNamed(const std::string& name,
                                                    const std::shared_ptr<platform::Bundle>& bundle) {
  // An empty name is refused before any resource lookup.
  if (!bundle || name.empty()) return std::nullopt;
  auto path = bundle->pathForResource(name, "plist");
  if (!path) return std::nullopt;
  auto value = platform::PropertyList::readFile(*path);
  if (!value || !value->isDictionary()) return std::nullopt;
  return std::move(value->asDictionary());
}

}  // namespace ComTavRinKZ2M4_Plugin
