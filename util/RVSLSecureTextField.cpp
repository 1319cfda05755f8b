/*
 * Registers the masked field under the layout name "RVSLSecureTextField" when the program starts.
 * A layout then builds it through makeForLayout and passes its attributes to configureFromLayout.
 */
#include "util/RVSLSecureTextField.h"

#include "platform/ui/ClassRegistry.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

[[maybe_unused]] const bool registered = [] {
  platform::ui::ClassRegistry::shared().registerViewClass(
      "RVSLSecureTextField", [] { return RVSLSecureTextField::makeForLayout(); },
      [](platform::ui::View& view, const platform::Dictionary& attributes) {
        static_cast<RVSLSecureTextField&>(view).configureFromLayout(attributes);
      });
  return true;
}();

}  // namespace

std::shared_ptr<RVSLSecureTextField> RVSLSecureTextField::makeForLayout() {
  // make_shared comes first because takeLayoutDefaults takes a weak pointer to the field for its
  // notification observer.
  auto field = std::make_shared<RVSLSecureTextField>();
  field->takeLayoutDefaults();
  return field;
}

}  // namespace ComTavRinKZ2M4_Plugin
