// Layouts are resources of the plug-in and of pane bundles, written by hand.
// Loading one must either build it or raise InvalidArgumentException, never
// crash, and a layout that is let go must take every window it made with it.
// The input is the layout file (a property list).
#include "platform/ui/Layout.h"

#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/Exception.h"
#include "platform/PropertyList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

// An owner with the outlets and actions the plug-in's dialogs use most.
struct Owner : platform::ui::LayoutOwner {
  std::shared_ptr<platform::ui::Window> window;
  std::shared_ptr<platform::ui::View> view;
  std::shared_ptr<platform::ui::TextField> field;
  std::shared_ptr<platform::ui::PopUpButton> popup;
  std::weak_ptr<platform::ui::Button> button;
  int actions = 0;
  bool awoken = false;

  Owner() {
    addOutlet("window", window);
    addOutlet("view", view);
    addOutlet("_field", field);
    addOutlet("_popup", popup);
    addOutlet("_okButton", button);
    addAction("ok:", [this](platform::ui::View*) { ++actions; });
    addAction("cancel:", [this](platform::ui::View*) { ++actions; });
  }
  void awakeFromLayout() override { awoken = true; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (fuzz::hasNulByte(fuzz::asText(data, size))) return 0;
  const std::optional<platform::Value> contents = platform::PropertyList::read(fuzz::asText(data, size));
  if (!contents) return 0;
  const std::size_t windowsBefore = platform::ui::Application::shared().windows().size();
  {
    Owner owner;
    try {
      const platform::ui::Layout layout = platform::ui::loadLayout(*contents, &owner, "fuzz.layout");
      fuzz::check(owner.awoken, "a loaded layout did not wake its owner");
      for (const std::shared_ptr<platform::ui::Window>& window : layout.windows()) (void)window->title();
    } catch (const platform::Exception& e) {
      fuzz::check(std::string(e.name()) == platform::kInvalidArgumentException,
                  "a layout raised another exception", e.name());
    }
    // Without an owner a file with no outlets and actions loads as well.
    try {
      (void)platform::ui::loadLayout(*contents, nullptr, "fuzz.layout");
    } catch (const platform::Exception&) {
    }
  }
  fuzz::check(platform::ui::Application::shared().windows().size() == windowsBefore,
              "windows of a layout outlive it and its owner");
  return 0;
}
