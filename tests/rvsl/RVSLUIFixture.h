/*
 * Sets up the shared fixture for the construction tests: a pane bundle in a temporary folder,
 * controls built from small descriptions, and a recorder of posted notifications. Each test runs
 * with English as the preferred language, so labels resolve through the bundle's en.lproj string
 * table. makePane writes a new numbered bundle and makes it the current pane. build creates that
 * pane on first use if the test has not made one, then calls setControlDictionary and then
 * updateControl. TearDown clears the language list and the static print-option setting so that no
 * test carries state into the next.
 */
#pragma once
// A pane bundle in a temporary folder (string table "UI", icons, a
// description file for child controls), controls built from small
// descriptions in it, and a recorder of the notifications they post.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bundle.h"
#include "platform/LanguagePreferences.h"
#include "platform/NotificationCenter.h"
#include "platform/Value.h"
#include "rvsl/RVSLUI.h"
#include "support/TempFolder.h"

namespace platform::ui {
// Frames print as points in failure messages.
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
}  // namespace platform::ui

namespace rvsltest {

using ComTavRinKZ2M4_Plugin::RVSLPopupItem;
using ComTavRinKZ2M4_Plugin::RVSLUI;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using platform::ui::Rect;

// A "choices" array from (value, label key) pairs.
inline Value choices(std::initializer_list<std::pair<const char*, const char*>> entries) {
  // Each entry becomes a dictionary with "choice" holding the value and "text" holding a
  // string-table key that the control localizes.
  Array array;
  for (const auto& [value, text] : entries)
    array.push_back(Value(Dictionary{{"choice", Value(value)}, {"text", Value(text)}}));
  return Value(array);
}

// Builds a plain array of strings, as used for other_controls.
inline Value strings(std::initializer_list<const char*> texts) {
  Array array;
  for (const char* t : texts) array.push_back(Value(t));
  return Value(array);
}

// The header of a PNG file of the given size (enough for the toolkit's images).
inline std::string pngOfSize(unsigned width, unsigned height) {
  // The standard PNG signature, then the IHDR chunk length (13) and type. The bytes stop after the
  // width and height.
  std::string png = "\x89PNG\r\n\x1a\n";
  png += std::string("\0\0\0\x0dIHDR", 8);
  // Each dimension is written as four big-endian bytes, so 32 becomes 00 00 00 20.
  for (unsigned v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xff));
  return png;
}

// One recorded notification: its name, the posting object's address, and its userInfo.
struct Posted {
  std::string name;
  const void* object = nullptr;
  Dictionary userInfo;
};

// Every notification posted while it lives.
class Recorder {
 public:
  // Passes no name and no object to the observer, so every notification on the default center is
  // recorded. The callback captures this, which is why copying is deleted.
  Recorder() {
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        this, std::nullopt, nullptr, [this](const platform::Notification& n) {
          posted.push_back({n.name, n.object, n.userInfo});
        });
  }
  // Removing the observer here keeps the center from calling a destroyed recorder.
  ~Recorder() { platform::NotificationCenter::defaultCenter().removeObserver(token_); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Returns the names in the order they were posted.
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const auto& p : posted) result.push_back(p.name);
    return result;
  }
  void clear() { posted.clear(); }

  std::vector<Posted> posted;

 private:
  platform::ObservationToken token_;
};

class RVSLUITest : public ::testing::Test {
 protected:
  // Labels resolve through en.lproj only while English is preferred.
  void SetUp() override { platform::LanguagePreferences::setPreferredLanguages({"en"}); }
  // Clears the static print-option setting too, since it outlives each control.
  void TearDown() override {
    platform::LanguagePreferences::setPreferredLanguages({});
    RVSLUI::setUpdateWithPrintOption(std::nullopt);
  }

  // A fresh pane bundle whose description file holds the descriptions.
  std::shared_ptr<platform::Bundle> makePane(const Dictionary& descriptions = {}) {
    // The counter gives each call its own folder, so a second makePane never reuses an earlier
    // bundle.
    const std::string root = tmp / ("Pane" + std::to_string(++panes_) + ".bundle");
    writePlist(root + "/Contents/Info.plist",
               Value(Dictionary{{"CFBundleIdentifier", Value("jp.example.pane")}}));
    // "Two lines" holds a carriage return for the line-count tests. "Blank" maps to an empty
    // string for the no-column case.
    writePlist(root + "/Contents/Resources/en.lproj/UI.strings",
               Value(Dictionary{{"Staple", Value("Staple position")},
                                {"Top", Value("Top left")},
                                {"Bottom", Value("Bottom left")},
                                {"None", Value("No staple")},
                                {"Copies", Value("Number of copies")},
                                {"Two lines", Value("First line\rSecond line")},
                                {"Short", Value("S")},
                                {"Light", Value("Lighter")},
                                {"Dark", Value("Darker")},
                                {"Blank", Value("")}}));
    // Without descriptions no UI.plist is written, which is how the missing-child test gets a pane
    // with no description file.
    if (!descriptions.empty()) writePlist(root + "/Contents/Resources/UI.plist", Value(descriptions));
    // Provides 32 × 32 icons for the state, group and named icons the tests expect to load.
    for (const char* icon : {"StapleMode_Top", "StapleMode_None", "Staple_True", "Staple_False", "group_icon",
                             "Copies", "finishing"})
      writeFile(root + "/Contents/Resources/" + icon + ".png", pngOfSize(32, 32));
    // Replaces the current pane, so later build calls use the newest bundle.
    pane = platform::Bundle::bundleWithPath(root);
    return pane;
  }

  // A control built from the description in the pane bundle.
  std::shared_ptr<RVSLUI> build(const Dictionary& description, Rect frame = Rect(0, 0, 300, 72),
                                std::string_view paneName = {}) {
    if (!pane) makePane();
    // setControlDictionary must come before updateControl, which builds the parts from the stored
    // description and the given pane name.
    auto control = std::make_shared<RVSLUI>(frame);
    control->setControlDictionary(description, pane);
    control->updateControl(paneName);
    return control;
  }

  TempFolder tmp;
  std::shared_ptr<platform::Bundle> pane;

 private:
  // Counts the panes made so far and numbers their folders.
  int panes_ = 0;
};

// Small descriptions.
inline Dictionary popupDescription(
    Value entries = choices({{"None", "None"}, {"Top", "Top"}, {"Bottom", "Bottom"}})) {
  return Dictionary{{"mainKeyword", Value("StapleMode")},
                    {"control_type", Value("PopupButton")},
                    {"text", Value("Staple")},
                    {"choices", std::move(entries)}};
}

// isInvert is added only when asked for; otherwise the key is absent.
inline Dictionary checkBoxDescription(bool invert = false) {
  Dictionary d{{"mainKeyword", Value("Staple")},
               {"control_type", Value("CheckBox")},
               {"text", Value("Staple")},
               {"choices", choices({{"On", "Staple on"}, {"Off", "Staple off"}})}};
  if (invert) d["isInvert"] = Value(true);
  return d;
}

// A null limit leaves that key out entirely, which the number tests treat as an open side.
inline Dictionary numberDescription(const char* min, const char* max) {
  Dictionary d{{"mainKeyword", Value("Copies")},
               {"control_type", Value("TextField_number")},
               {"text", Value("Copies")}};
  if (min) d["min"] = Value(min);
  if (max) d["max"] = Value(max);
  return d;
}

}  // namespace rvsltest
