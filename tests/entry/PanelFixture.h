#pragma once
// What a panel test needs around the panel: a plug-in bundle laid out in a
// temporary folder (Info.plist, "miscellaneous" informations, the plug-in's
// PPD copy), the host's open PPD, print settings and a session whose printer
// has a device URI — the print dialog's side of the conversation.

#include <cups/cups.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "entry/KvmoPDEByCocoa.h"
#include "platform/Bundle.h"
#include "platform/print/PpdHandle.h"
#include "platform/print/PrintSession.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/Printer.h"
#include "support/TempFolder.h"

namespace entry_tests {

inline const std::string kSamplePpd = KZ_SOURCE_DIR "/product/ppd/KZ-Press.ppd";

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A PPD with the header lines libcups needs and the given body.
inline std::string minimalPpd(const std::string& body) {
  return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
         "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n*Manufacturer: \"Test\"\n"
         "*Product: \"(Test)\"\n*ModelName: \"Test\"\n*ShortNickName: \"Test\"\n*NickName: \"Test\"\n" +
         body;
}

// Deflates bytes into one zlib stream.
inline std::string deflateBytes(const std::string& input) {
  uLongf size = compressBound(static_cast<uLong>(input.size()));
  std::string out(size, '\0');
  EXPECT_EQ(
      compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(input.data()),
                static_cast<uLong>(input.size()), Z_BEST_COMPRESSION),
      Z_OK);
  out.resize(size);
  return out;
}

inline std::string base64(const std::string& bytes) {
  std::string out(bytes.size() * 4 / 3 + 8, '\0');
  httpEncode64_2(out.data(), static_cast<int>(out.size()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(std::strlen(out.c_str()));
  return out;
}

// Data attribute lines of `name` for the chunks given (chunk number, bytes).
inline std::string attributeLines(const std::string& name,
                                  const std::vector<std::pair<unsigned, std::string>>& chunks) {
  std::string lines;
  for (const auto& [number, bytes] : chunks) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", number);
    lines += "*" + name + digits + ": \"" + base64(bytes) + "\"\n";
  }
  return lines;
}

// Cuts bytes into numbered chunks of at most 159 bytes, numbered from `first`.
inline std::vector<std::pair<unsigned, std::string>> chunked(const std::string& bytes, unsigned first = 0) {
  std::vector<std::pair<unsigned, std::string>> chunks;
  for (std::size_t i = 0; i < bytes.size(); i += 159) chunks.emplace_back(first++, bytes.substr(i, 159));
  return chunks;
}

class PanelFixture : public ::testing::Test {
 protected:
  // Lays out the plug-in bundle with the sample PPD as the plug-in's own copy.
  void SetUp() override {
    bundlePath = tmp / "KZPrintPanel.plugin";
    platform::Array supported{platform::Value("StapleMode"), platform::Value("Punch")};
    platform::Dictionary info{{"CFBundleName", platform::Value("KZPrintPanel")},
                              {"CFBundleIdentifier", platform::Value("com.tavrin.kz2.psdriver.m4_plugin")}};
    if (withSupportedKeys) info["PMPPDKeysSupported"] = platform::Value(supported);
    for (const auto& [key, value] : extraInfo) info[key] = value;
    writePlist(bundlePath + "/Contents/Info.plist", platform::Value(info));
    writePlist(bundlePath + "/Contents/Resources/miscellaneous.plist",
               platform::Value(platform::Dictionary{
                   {"KZPrintPanel", platform::Value(platform::Dictionary{
                                        {"ppdFileName", platform::Value("KZ-Press")},
                                        {"panesTreeFileName", platform::Value("PanesTree")}})}}));
    writePlist(bundlePath + "/Contents/Resources/PanesTree.plist",
               platform::Value(platform::Dictionary{
                   {"items", platform::Value(platform::Array{platform::Value(
                                 platform::Dictionary{{"bundleName", platform::Value("Options")}})})}}));
    givePanes({});
    writeFile(bundlePath + "/Contents/Resources/KZ-Press.ppd", readText(kSamplePpd));
    bundle = platform::Bundle::bundleWithPath(bundlePath);
    ASSERT_TRUE(bundle);
    openHostPpd(kSamplePpd);
  }

  // The panel's one pane: a text field per option, showing its default
  // (booleans as "True" and "False"). The fixture panes' module builds it.
  void givePanes(const platform::Dictionary& defaults) {
    const std::string pane = bundlePath + "/Contents/PlugIns/Options.bundle";
    platform::Dictionary descriptions;
    for (const auto& [key, value] : defaults)
      descriptions[key] = platform::Value(platform::Dictionary{
          {"mainKeyword", platform::Value(key)},
          {"control_type", platform::Value("TextField_text")},
          {"default",
           platform::Value(value.isBool() ? (value.asBool() ? "True" : "False") : value.toText())}});
    writePlist(
        pane + "/Contents/Info.plist",
        platform::Value(platform::Dictionary{{"CFBundleExecutable", platform::Value("Options")},
                                             {"NSPrincipalClass", platform::Value("TestPaneController")}}));
    writePlist(pane + "/Contents/Resources/Descriptions.plist", platform::Value(descriptions));
    std::filesystem::create_directories(pane + "/Contents/Linux");
    std::error_code ec;
    std::filesystem::create_symlink(KZ_FIXTURE_PANES_MODULE, pane + "/Contents/Linux/Options", ec);
  }

  void openHostPpd(const std::string& path) {
    std::string error;
    ppd = platform::print::PpdHandle::open(path, &error);
    ASSERT_TRUE(ppd) << error;
  }

  // The print dialog's callback and the panel it makes.
  std::shared_ptr<ComTavRinKZ2M4_Plugin::KvmoPDEByCocoa> makePanel(bool printSettingsMode = true) {
    printer = std::make_shared<platform::print::Printer>("KZPress", deviceURI);
    auto session = std::make_shared<platform::print::PrintSession>(printer);
    callback = std::make_shared<platform::print::PrintDialogCallback>(settings, session, ppd.get(),
                                                                      printSettingsMode);
    return std::make_shared<ComTavRinKZ2M4_Plugin::KvmoPDEByCocoa>(callback, bundle);
  }

  const platform::Value* setting(const std::string& key) const { return settings->find(key); }
  const platform::Value* custom(const std::string& key) const {
    return settings->find(ComTavRinKZ2M4_Plugin::PrintSettingsStore::customKey(key));
  }

  bool withSupportedKeys = true;
  // More keys for the plug-in's Info.plist, set before SetUp.
  platform::Dictionary extraInfo;
  TempFolder tmp;
  std::string bundlePath;
  std::string deviceURI = "lpd://printserver.example/KZPress";
  std::shared_ptr<platform::Bundle> bundle;
  platform::print::PpdHandle ppd;
  std::shared_ptr<platform::print::PrintSettings> settings =
      std::make_shared<platform::print::PrintSettings>();
  std::shared_ptr<platform::print::Printer> printer;
  std::shared_ptr<platform::print::PrintDialogCallback> callback;
};

}  // namespace entry_tests
