/*
 * Converts Base64 text to a record's bytes and back through the platform codec; decoding copies
 * the bytes into a Data, and encoding views them as chars.
 */
#include "Common/WebService/PrintService/Base64Data.h"

#include "platform/Base64.h"

std::optional<platform::Data> Base64Data::deserialize(std::string_view text) {
  auto bytes = platform::base64Decode(text);
  if (!bytes) return std::nullopt;
  return platform::Data{std::vector<std::uint8_t>(bytes->begin(), bytes->end())};
}

std::string Base64Data::serialize(const platform::Data& data) {
  return platform::base64Encode(
      std::string_view(reinterpret_cast<const char*>(data.bytes.data()), data.bytes.size()));
}
