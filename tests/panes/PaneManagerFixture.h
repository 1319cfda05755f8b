#pragma once
// The pane manager with a plug-in bundle of its own laid out in a temporary
// folder: the "miscellaneous" informations naming a small PPD, the product's
// English string table, and a scripted user who answers the alerts.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

#include "panes/PanePlugInMgr.h"
#include "platform/Bundle.h"
#include "platform/LanguagePreferences.h"
#include "platform/Log.h"
#include "platform/Value.h"
#include "platform/ui/ScriptedInteraction.h"
#include "rvsl/RVSLUI.h"
#include "support/TempFolder.h"
#include "util/BundleFunctions.h"

namespace panes_tests {

using ComTavRinKZ2M4_Plugin::PanePlugInMgr;
using platform::Array;
using platform::Dictionary;
using platform::Value;

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The options the control tests bind to. "ColorModel" offers "CMYK2" only
// when asked to; "Duplex" is of the boolean user-interface type.
inline std::string testPpd(bool withCmyk2) {
  std::string ppd =
      "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
      "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n*Manufacturer: \"Test\"\n"
      "*Product: \"(Test)\"\n*ModelName: \"Test\"\n*ShortNickName: \"Test\"\n*NickName: \"Test\"\n"
      "*OpenUI *ColorModel/Colour: PickOne\n*DefaultColorModel: CMYK1\n"
      "*ColorModel CMYK1/Colour: \"\"\n";
  if (withCmyk2) ppd += "*ColorModel CMYK2/Colour, Enhanced Black: \"\"\n";
  ppd +=
      "*ColorModel Gray/Grayscale: \"\"\n*CloseUI: *ColorModel\n"
      "*OpenUI *Density/Density: PickOne\n*DefaultDensity: B\n"
      "*Density A/Light: \"\"\n*Density B/Normal: \"\"\n*Density C/Dark: \"\"\n*CloseUI: *Density\n"
      "*OpenUI *Staple/Staple: PickOne\n*DefaultStaple: False\n"
      "*Staple False/Off: \"\"\n*Staple True/On: \"\"\n*CloseUI: *Staple\n"
      "*OpenUI *Duplex/Two-Sided: Boolean\n*DefaultDuplex: False\n"
      "*Duplex False/Off: \"\"\n*Duplex True/On: \"\"\n*CloseUI: *Duplex\n"
      "*OpenUI *Profile/Profile: PickOne\n*DefaultProfile: Profile1\n"
      "*Profile Profile1/Profile 1: \"\"\n*Profile Profile2/Profile 2: \"\"\n*CloseUI: *Profile\n";
  return ppd;
}

// A pop-up description over the values (each value its own label).
inline Dictionary popupDescription(const std::string& keyword, std::initializer_list<const char*> values) {
  Array choices;
  for (const char* v : values) choices.push_back(Value(Dictionary{{"choice", Value(v)}, {"text", Value(v)}}));
  return Dictionary{{"mainKeyword", Value(keyword)},
                    {"control_type", Value("PopupButton")},
                    {"text", Value(keyword)},
                    {"choices", Value(choices)}};
}

class PaneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { makePlugIn(true); }

  // Lays out the plug-in bundle and makes the manager for it.
  void makePlugIn(bool withCmyk2) {
    manager.reset();
    platform::LanguagePreferences::setPreferredLanguages({"en"});
    plugInPath = tmp / (withCmyk2 ? "KZPrintPanel.plugin" : "Other/KZPrintPanel.plugin");
    writePlist(plugInPath + "/Contents/Info.plist",
               Value(Dictionary{{"CFBundleName", Value("KZPrintPanel")},
                                {"CFBundleIdentifier", Value("com.tavrin.kz2.psdriver.m4_plugin")}}));
    writePlist(plugInPath + "/Contents/Resources/miscellaneous.plist",
               Value(Dictionary{{"KZPrintPanel", Value(Dictionary{{"ppdFileName", Value("Test")}})}}));
    writeFile(plugInPath + "/Contents/Resources/Test.ppd", testPpd(withCmyk2));
    writeFile(plugInPath + "/Contents/Resources/en.lproj/Localizable.strings",
              readText(KZ_SOURCE_DIR "/product/plugin/Resources/en.lproj/Localizable.strings"));
    plugIn = platform::Bundle::bundleWithPath(plugInPath);
    ASSERT_TRUE(plugIn);
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(plugIn);
    ComTavRinKZ2M4_Plugin::SetNSBundleForLocalizedString(plugIn);
    // Without the encoder library beside it the manager says so on standard output.
    platform::LogCapture quiet(platform::LogChannel::StandardOutput);
    manager = PanePlugInMgr::sharedInstance();
  }

  void TearDown() override {
    manager.reset();
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(nullptr);
    ComTavRinKZ2M4_Plugin::SetNSBundleForLocalizedString(nullptr);
    platform::LanguagePreferences::setPreferredLanguages({});
  }

  // The plug-in's English text for a key.
  std::string localized(const std::string& key) const { return plugIn->localizedString(key); }

  // A bundle with an English default string table.
  std::shared_ptr<platform::Bundle> bundleWithStrings(const std::string& name, const Dictionary& strings) {
    const std::string root = tmp / name;
    writePlist(root + "/Contents/Info.plist",
               Value(Dictionary{{"CFBundleIdentifier", Value("jp.example." + name)}}));
    writePlist(root + "/Contents/Resources/en.lproj/Localizable.strings", Value(strings));
    return platform::Bundle::bundleWithPath(root);
  }

  // A pop-up control registered with the manager's constraint engine.
  std::shared_ptr<ComTavRinKZ2M4_Plugin::RVSLUI> registerPopup(const std::string& keyword,
                                                               std::initializer_list<const char*> values) {
    auto control = std::make_shared<ComTavRinKZ2M4_Plugin::RVSLUI>(platform::ui::Rect(0, 0, 300, 72));
    control->setControlDictionary(popupDescription(keyword, values), nullptr);
    control->updateControl();
    manager->setRvslUiToRvslMgr(control);
    return control;
  }

  TempFolder tmp;
  std::string plugInPath;
  std::shared_ptr<platform::Bundle> plugIn;
  std::shared_ptr<PanePlugInMgr> manager;
  platform::ui::ScriptedInteraction user;
};

}  // namespace panes_tests
