/*
 * Registers NoEmptyTextField by name, makes its private field editor on first use through the
 * virtual makeFieldEditor so that subclasses choose the editor class, and reads a field's title
 * for messages.
 */
#include "util/NoEmptyTextField.h"

#include "platform/ui/ClassRegistry.h"

namespace ComTavRinKZ2M4_Plugin {

namespace {

[[maybe_unused]] const bool registered = [] {
  platform::ui::ClassRegistry::shared().registerView<NoEmptyTextField>("NoEmptyTextField");
  return true;
}();

}  // namespace

std::shared_ptr<platform::ui::FieldEditor> NoEmptyTextField::ownFieldEditor() {
  // Made once and kept, so each field reuses a single editor.
  if (!privateEditor_) privateEditor_ = makeFieldEditor();
  return privateEditor_;
}

std::shared_ptr<NoEmptyFieldEditor> NoEmptyTextField::makeFieldEditor() const {
  return std::make_shared<NoEmptyFieldEditor>();
}

std::string NoEmptyTextField::titleOf(const platform::ui::TextField& field) {
  const platform::Value represented = field.representedObject();
  // Only a dictionary holding a string under "title" counts; any other represented value falls
  // through to "--".
  if (const platform::Dictionary* d = represented.dictionaryIf())
    if (const std::string* title = platform::dictString(*d, "title")) return *title;
  return "--";
}

}  // namespace ComTavRinKZ2M4_Plugin
