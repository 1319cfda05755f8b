/*
 * Builds the About panel from the "About" layout of the plug-in's principal bundle. The image
 * comes from the host application's Info dictionary; the version and notice come from the
 * plug-in's. run shows the window modally, and the running_ flag is shared with windowWillClose,
 * which ends the modal session when the window closes during it.
 */
#include "util/AboutPanelController.h"

#include "platform/Bundle.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutResources.h"
#include "util/BundleFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {
// A missing key gives empty text, so the version format below still gets all three parts.
std::string infoText(const platform::Bundle& bundle, const char* key) {
  const platform::Value* value = bundle.objectForInfoDictionaryKey(key);
  return value ? value->toText() : std::string();
}
}  // namespace

AboutPanelController::AboutPanelController() {
  // The outlets are registered before loadLayoutNamed is given this, so their names are known
  // before the layout is loaded.
  addOutlet("window", window_);
  addOutlet("imageView", imageView_);
  addOutlet("versionText", versionText_);
  addOutlet("noticeText", noticeText_);
  auto bundle = BSPrincipalBundle();
  // Without a principal bundle no layout is loaded; window_ stays null and run returns abort.
  if (!bundle) return;
  // A failed load is only logged, so construction always finishes; outlets the layout did not set
  // stay null, and each use below checks them.
  try {
    platform::ui::loadLayoutNamed("About", *bundle, this);
  } catch (...) {
    auto caught = platform::describeCurrentException();
    platform::systemLog(
        platform::format("### ## Couldn't load About panel %@: %@", caught.name, caught.reason));
  }
  if (window_) window_->setDelegate(this);
}

AboutPanelController::~AboutPanelController() {
  // The delegate is cleared only if it is still this object, so a delegate set by other code is
  // left in place.
  if (window_ && window_->delegate() == this) window_->setDelegate(nullptr);
}

void AboutPanelController::awakeFromLayout() {
  auto host = platform::Bundle::mainBundle();
  if (host && imageView_) {
    if (const platform::Value* name = host->objectForInfoDictionaryKey("TNAboutImage");
        name && name->isString()) {
      // Looked up first among the host bundle's images, then by the name alone.
      auto image = platform::ui::imageNamed(name->asString(), *host);
      if (!image) image = platform::ui::Image::named(name->asString());
      if (image) imageView_->setImage(image);
    }
  }
  auto plugIn = BSPrincipalBundle();
  if (!plugIn) return;
  // For example, short version "2.1", build "345" and bundle version "12" give "2.1.345 (12)".
  if (versionText_)
    versionText_->setStringValue(
        platform::format("%@.%@ (%@)", infoText(*plugIn, "CFBundleShortVersionString"),
                         infoText(*plugIn, "TNBuildVersion"), infoText(*plugIn, "CFBundleVersion")));
  if (noticeText_) noticeText_->setStringValue(infoText(*plugIn, "NSHumanReadableCopyright"));
}

long AboutPanelController::runModal() {
  // The controller lives on the stack only for the modal session; its destructor then clears the
  // window's delegate.
  AboutPanelController controller;
  return controller.run();
}

long AboutPanelController::run() {
  if (!window_) return platform::ui::kModalResponseAbort;
  window_->makeFirstResponder(nullptr);
  window_->center();
  running_ = true;
  long code = platform::ui::Application::shared().runModalForWindow(*window_);
  // Cleared before close() below, so the windowWillClose caused by that close does not stop a
  // modal session that has already ended.
  running_ = false;
  window_->endEditingFor(nullptr);
  window_->close();
  return code;
}

void AboutPanelController::windowWillClose(platform::ui::Window&) {
  if (running_) platform::ui::Application::shared().stopModalWithCode(platform::ui::kModalResponseAbort);
}

}  // namespace ComTavRinKZ2M4_Plugin
