#pragma once
// The sample product's plug-in bundle as the plug-in's own bundle, so that the
// converter finds its convert table; a test may put a table of its own in its
// place. The password encoder is loaded for the test and unloaded after it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "favorites/FavoritesFixture.h"
#include "options/EncoderLibrary.h"
#include "options/PpdTestSupport.h"
#include "options/PrintOptionConverter.h"
#include "platform/Log.h"
#include "platform/Value.h"
#include "support/TempFolder.h"

namespace options_tests {

class ConverterTest : public favorites_tests::FavoritesTest {
 protected:
  void SetUp() override {
    favorites_tests::FavoritesTest::SetUp();
    ASSERT_EQ(ComTavRinKZ2M4_Plugin::loadEncDec(KZ_ENCODER_DIR), 0);
  }
  void TearDown() override {
    ComTavRinKZ2M4_Plugin::unloadEncDec();
    favorites_tests::FavoritesTest::TearDown();
  }

  std::string convertTablePath() const {
    return bundlePath_ + "/Contents/Resources/KZ-Press_ConvertTable.plist";
  }
  void useConvertTable(const platform::Dictionary& table) {
    writePlist(convertTablePath(), platform::Value(table));
  }
  void removeConvertTable() { std::filesystem::remove(convertTablePath()); }

  ComTavRinKZ2M4_Plugin::PrintOptionConverter& converter() {
    return *ComTavRinKZ2M4_Plugin::PrintOptionConverter::sharedInstance();
  }

  // The encoder traces every call on standard output.
  platform::LogCapture quietOutput_{platform::LogChannel::StandardOutput};
};

// Convert-table rows.
inline platform::Value item(const char* optionKeyword, platform::Value tagValue) {
  return platform::Dictionary{{"optionKeyword", optionKeyword}, {"tagValue", std::move(tagValue)}};
}
inline platform::Value itemsEntry(const char* tagKey, platform::Array items) {
  return platform::Dictionary{{"tagKey", tagKey}, {"items", std::move(items)}};
}

}  // namespace options_tests
