/*
 * Keeps two process-wide slots, one that resolves the plug-in's principal bundle and one used for
 * localized strings. Setters only store values; getters prefer a stored bundle over a stored
 * reference. The principal slot caches only the reference's path and looks the bundle up at that
 * path on each call.
 */
#include "util/BundleFunctions.h"

#include <vector>

#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/ui/LayoutResources.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

struct BundleSlot {
  std::shared_ptr<platform::Bundle> bundle;
  std::shared_ptr<platform::Bundle> reference;
  // Cleared whenever a new reference is set, so the path always belongs to the current reference.
  std::optional<std::string> referencePath;  // taken from the reference on first use
};

// Function-local statics are created on first call and last for the whole process.
BundleSlot& principal() {
  static BundleSlot slot;
  return slot;
}

BundleSlot& localized() {
  static BundleSlot slot;
  return slot;
}

}  // namespace

void SetNSBundleForPrincipalBundle(std::shared_ptr<platform::Bundle> bundle) {
  principal().bundle = std::move(bundle);
}

void SetCFBundleRefForPrincipalBundle(std::shared_ptr<platform::Bundle> bundleRef) {
  principal().reference = std::move(bundleRef);
  principal().referencePath.reset();
}

std::shared_ptr<platform::Bundle> BSPrincipalBundle() {
  BundleSlot& slot = principal();
  // A stored bundle wins even if a reference was set after it.
  if (slot.bundle) return slot.bundle;
  if (!slot.reference) return nullptr;
  if (!slot.referencePath) slot.referencePath = slot.reference->bundlePath();
  return platform::Bundle::bundleWithPath(*slot.referencePath);
}

void SetNSBundleForLocalizedString(std::shared_ptr<platform::Bundle> bundle) {
  localized().bundle = std::move(bundle);
}

void SetCFBundleRefForLocalizedString(std::shared_ptr<platform::Bundle> bundleRef) {
  localized().reference = std::move(bundleRef);
}

std::optional<std::string> BSLocalizedString(std::string_view key) {
  BundleSlot& slot = localized();
  // The bundle is asked with empty second and third arguments, while the reference is asked with
  // the key as its second argument.
  if (slot.bundle) return slot.bundle->localizedString(key, "", "");
  if (slot.reference) return slot.reference->localizedString(key, key, "");
  return std::nullopt;
}

std::string BSLocalizedStringOrKey(std::string_view key) {
  // With no slot set, the key "Cancel" gives "Cancel".
  return BSLocalizedString(key).value_or(std::string(key));
}

std::shared_ptr<platform::Bundle> BSBundleWithIdentifier(std::string_view identifier) {
  std::vector<std::string> inside;
  // The principal bundle's resource and built-in plug-ins paths are passed as search places; with
  // no principal bundle the list stays empty.
  if (auto plugin = BSPrincipalBundle()) inside = {plugin->resourcePath(), plugin->builtInPlugInsPath()};
  return platform::Bundle::bundleWithIdentifier(identifier, inside);
}

bool BSLoadLayout(const char* layoutName, platform::ui::LayoutOwner& owner, const platform::Bundle* bundle) {
  // Keeps the principal bundle alive while bundle points into it.
  std::shared_ptr<platform::Bundle> principal;
  if (!bundle) {
    principal = BSPrincipalBundle();
    bundle = principal.get();
  }
  if (!bundle) return false;
  try {
    platform::ui::loadLayoutNamed(layoutName, *bundle, &owner);
  } catch (...) {
    auto caught = platform::describeCurrentException();
    platform::systemLog(
        platform::format("### ## Couldn't load %@ %@: %@", layoutName, caught.name, caught.reason));
  }
  // This is true even when the load threw and was only logged; false is returned only when there
  // is no bundle.
  return true;
}

}  // namespace ComTavRinKZ2M4_Plugin
