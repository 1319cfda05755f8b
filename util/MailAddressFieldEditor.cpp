/*
 * Supplies MailAddressFieldEditor's own empty-field message; the refusal to give up the focus
 * comes from NoEmptyFieldEditor.
 */
#include "util/MailAddressFieldEditor.h"

#include "util/BundleFunctions.h"

namespace ComTavRinKZ2M4_Plugin {

std::string MailAddressFieldEditor::emptyMessage(const platform::ui::TextField&) const {
  return BSLocalizedStringOrKey("Enter a valid E-mail address.");
}

}  // namespace ComTavRinKZ2M4_Plugin
