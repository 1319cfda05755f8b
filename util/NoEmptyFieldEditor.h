#pragma once
// The field editor of a NoEmptyTextField: while its field is edited in a
// visible window it will not give up the focus with an empty text; instead a
// sheet on the window asks for the field's content. In a hidden window, or
// between editing sessions, it lets go like any editor.

#include <string>

#include "platform/ui/FieldEditor.h"

namespace ComTavRinKZ2M4_Plugin {

class NoEmptyFieldEditor : public platform::ui::FieldEditor {
 public:
  std::string className() const override { return "NoEmptyFieldEditor"; }
  bool resignFirstResponder() override;

 protected:
  // The sheet's message: the localized "Enter the %@." filled with the
  // field's title.
  virtual std::string emptyMessage(const platform::ui::TextField& field) const;
};

}  // namespace ComTavRinKZ2M4_Plugin
