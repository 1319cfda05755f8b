#pragma once
// The masked entry field of option controls (see RVSLTextEntry.h for the
// checks). A typed number above the maximum is left to the end of editing,
// which reports and clamps it.
//
// Layouts name it "RVSLSecureTextField", with the same defaults and keys as
// "RVSLTextField".

#include <memory>

#include "util/RVSLTextEntry.h"

namespace ComTavRinKZ2M4_Plugin {

class RVSLSecureTextField : public RVSLTextEntry<platform::ui::SecureTextField> {
 public:
  explicit RVSLSecureTextField(platform::ui::Rect frame = {}) : RVSLTextEntry(frame) {}
  static std::shared_ptr<RVSLSecureTextField> makeForLayout();

  std::string className() const override { return "RVSLSecureTextField"; }

 protected:
  bool refusesNumbersAboveMaximum() const override { return false; }
};

}  // namespace ComTavRinKZ2M4_Plugin
