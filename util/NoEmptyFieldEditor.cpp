/*
 * Keeps a field editor from giving up the focus while its text is empty, and shows why in a sheet
 * on the editing window.
 */
#include "util/NoEmptyFieldEditor.h"

#include <memory>

#include "platform/Format.h"
#include "platform/ui/Alert.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "util/BundleFunctions.h"
#include "util/NoEmptyTextField.h"

namespace ComTavRinKZ2M4_Plugin {

bool NoEmptyFieldEditor::resignFirstResponder() {
  platform::ui::Window* window = editingWindow();
  platform::ui::TextField* field = delegate();
  // A missing or hidden window, a missing delegate or a non-empty text falls back to the base
  // behaviour, so only an empty edit in a visible window is refused.
  if (!window || !window->isVisible() || !field || !string().empty())
    return FieldEditor::resignFirstResponder();
  auto alert = std::make_shared<platform::ui::Alert>();
  alert->setMessageText(emptyMessage(*field));
  // The handler captures the alert, so the shared pointer keeps it alive until the sheet ends; the
  // result is ignored.
  alert->beginSheetModalForWindow(*window, [alert](long) {});
  // Answering false keeps the focus in the empty field.
  return false;
}

std::string NoEmptyFieldEditor::emptyMessage(const platform::ui::TextField& field) const {
  return platform::format(BSLocalizedStringOrKey("Enter the %@."), NoEmptyTextField::titleOf(field));
}

}  // namespace ComTavRinKZ2M4_Plugin
