#pragma once
// A text field for an e-mail address that must not be left empty: as
// NoEmptyTextField, with a MailAddressFieldEditor. Layouts name it
// "MailAddressTextField".

#include <memory>
#include <string>

#include "util/MailAddressFieldEditor.h"
#include "util/NoEmptyTextField.h"

namespace ComTavRinKZ2M4_Plugin {

class MailAddressTextField : public NoEmptyTextField {
 public:
  explicit MailAddressTextField(platform::ui::Rect frame = {}) : NoEmptyTextField(frame) {}
  std::string className() const override { return "MailAddressTextField"; }

 protected:
  std::shared_ptr<NoEmptyFieldEditor> makeFieldEditor() const override;
};

}  // namespace ComTavRinKZ2M4_Plugin
