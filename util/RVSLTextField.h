#pragma once
// The plain entry field of option controls and dialogs (see RVSLTextEntry.h
// for the checks). Besides what both variants do, it refuses a typed number
// above the maximum at once, and a field with a keyword scrolls its text
// horizontally rather than wrapping.
//
// Layouts name it "RVSLTextField"; a field made that way starts numeric with
// unit 2, four digits and the whole range of doubles, answers "VALIDATE", and
// takes the layout keys "num", "unit", "max", "min", "digit" and "keyword".

#include <memory>

#include "util/RVSLTextEntry.h"

namespace ComTavRinKZ2M4_Plugin {

class RVSLTextField : public RVSLTextEntry<platform::ui::TextField> {
 public:
  explicit RVSLTextField(platform::ui::Rect frame = {}) : RVSLTextEntry(frame) {}
  // A field as a layout makes it (the defaults above).
  static std::shared_ptr<RVSLTextField> makeForLayout();

  std::string className() const override { return "RVSLTextField"; }
  void setKeyword(const std::string& keyword) override;

 protected:
  bool refusesNumbersAboveMaximum() const override { return true; }
};

}  // namespace ComTavRinKZ2M4_Plugin
