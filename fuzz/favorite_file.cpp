// Favorite files are read from folders other users may write to, and imported.
// The input is the file; it is rewritten in the (in-memory) scratch folder for
// every input, since the reader takes a path.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "favorites/FavoriteFile.h"

namespace {

std::string favoritePath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLogs();
  favoritePath = fuzz::scratchFolder() + "/fuzz.pfj";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeFile(favoritePath, fuzz::asText(data, size));
  ComTavRinKZ2M4_Plugin::FavoriteFile file(favoritePath);
  return 0;
}
