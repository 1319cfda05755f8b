#pragma once
// The field editor of a MailAddressTextField: refuses to give up the focus
// with an empty text like NoEmptyFieldEditor, asking for a valid e-mail
// address. Only emptiness is tested; the address itself is not checked.

#include <string>

#include "util/NoEmptyFieldEditor.h"

namespace ComTavRinKZ2M4_Plugin {

class MailAddressFieldEditor : public NoEmptyFieldEditor {
 public:
  std::string className() const override { return "MailAddressFieldEditor"; }

 protected:
  // The localized "Enter a valid E-mail address.".
  std::string emptyMessage(const platform::ui::TextField& field) const override;
};

}  // namespace ComTavRinKZ2M4_Plugin
