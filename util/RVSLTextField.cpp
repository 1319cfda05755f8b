/*
 * Registers the plain field under the layout name "RVSLTextField" when the program starts, and
 * builds layout fields with a shared owner as takeLayoutDefaults requires.
 */
#include "util/RVSLTextField.h"

#include "platform/ui/ClassRegistry.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

[[maybe_unused]] const bool registered = [] {
  platform::ui::ClassRegistry::shared().registerViewClass(
      "RVSLTextField", [] { return RVSLTextField::makeForLayout(); },
      [](platform::ui::View& view, const platform::Dictionary& attributes) {
        static_cast<RVSLTextField&>(view).configureFromLayout(attributes);
      });
  return true;
}();

}  // namespace

std::shared_ptr<RVSLTextField> RVSLTextField::makeForLayout() {
  auto field = std::make_shared<RVSLTextField>();
  field->takeLayoutDefaults();
  return field;
}

void RVSLTextField::setKeyword(const std::string& keyword) {
  RVSLTextEntry::setKeyword(keyword);
  // Scrolling is turned on for any keyword, the empty one included, and nothing here turns it off.
  setScrollable(true);
}

}  // namespace ComTavRinKZ2M4_Plugin
