/*
 * Registers MailAddressTextField by name and has it make a MailAddressFieldEditor, which
 * NoEmptyTextField keeps as the field's private editor.
 */
#include "util/MailAddressTextField.h"

#include "platform/ui/ClassRegistry.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

// The lambda runs once while static objects are initialized, so layouts can create the class by
// name.
[[maybe_unused]] const bool registered = [] {
  platform::ui::ClassRegistry::shared().registerView<MailAddressTextField>("MailAddressTextField");
  return true;
}();

}  // namespace

std::shared_ptr<NoEmptyFieldEditor> MailAddressTextField::makeFieldEditor() const {
  return std::make_shared<MailAddressFieldEditor>();
}

}  // namespace ComTavRinKZ2M4_Plugin
