#pragma once
// The plug-in runs inside another application, so the application's main
// bundle is the wrong place for its resources. The panel records its own
// bundle here when it is created; everything else finds the plug-in's
// resources and localized strings through these functions.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bundle.h"

namespace platform::ui {
class LayoutOwner;
}

namespace ComTavRinKZ2M4_Plugin {

// The bundle itself is kept.
void SetNSBundleForPrincipalBundle(std::shared_ptr<platform::Bundle> bundle);
// Only a reference is kept; its path is taken on first use and kept.
void SetCFBundleRefForPrincipalBundle(std::shared_ptr<platform::Bundle> bundleRef);
// The bundle set; else the bundle at the reference's path; none when nothing is set.
std::shared_ptr<platform::Bundle> BSPrincipalBundle();

void SetNSBundleForLocalizedString(std::shared_ptr<platform::Bundle> bundle);
void SetCFBundleRefForLocalizedString(std::shared_ptr<platform::Bundle> bundleRef);
// The key in the default string table of the bundle set (the key itself when
// the table lacks it); none when no bundle is set.
std::optional<std::string> BSLocalizedString(std::string_view key);
// The same, with the key as the answer when nothing is set: for callers that
// show the text whatever happens.
std::string BSLocalizedStringOrKey(std::string_view key);

// A resource bundle that the plug-in ships, by its identifier: wherever
// platform::Bundle::bundleWithIdentifier finds it, else inside the principal
// bundle's Contents/Resources or Contents/PlugIns; none when it is nowhere.
std::shared_ptr<platform::Bundle> BSBundleWithIdentifier(std::string_view identifier);

// Loads a window layout of the bundle (the principal bundle when none is
// given) with its owner; a layout that does not load is logged
// ("### ## Couldn't load NAME EXCEPTION: REASON") and leaves the owner's
// outlets as they were. False when there is no bundle to load from.
bool BSLoadLayout(const char* layoutName, platform::ui::LayoutOwner& owner,
                  const platform::Bundle* bundle = nullptr);

}  // namespace ComTavRinKZ2M4_Plugin
