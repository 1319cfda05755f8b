#pragma once
// A text field that must not be left empty (dialog fields such as a name):
// it edits with a NoEmptyFieldEditor of its own, so that leaving it empty in a
// visible window shows a sheet and keeps the focus in it.
//
// The sheet names the field by the entry "title" of the dictionary that the
// field's cell represents ("--" without one). Layouts name it
// "NoEmptyTextField".

#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "util/NoEmptyFieldEditor.h"

namespace ComTavRinKZ2M4_Plugin {

class NoEmptyTextField : public platform::ui::TextField {
 public:
  explicit NoEmptyTextField(platform::ui::Rect frame = {}) : TextField(frame) {}

  std::string className() const override { return "NoEmptyTextField"; }
  // The private editor (made on first use) for the window to lend.
  std::shared_ptr<platform::ui::FieldEditor> ownFieldEditor() override;

  // The field's title for messages: "title" of the represented dictionary,
  // else "--".
  static std::string titleOf(const platform::ui::TextField& field);

 protected:
  virtual std::shared_ptr<NoEmptyFieldEditor> makeFieldEditor() const;

 private:
  std::shared_ptr<NoEmptyFieldEditor> privateEditor_;
};

}  // namespace ComTavRinKZ2M4_Plugin
