/*
 * Writes temporary PPDs whose resource block holds the sample's lists with every entry repeated,
 * one file per requested size, and hands back their paths. grownText reads each list file of the
 * lists folder, repeats its entries, turns them into binary attribute lines and puts that block in
 * place of the sample's. Copies chooses how many repeats come near a size and keeps each written
 * file under that size. The function-local Copies lives until exit, when its destructor removes
 * every file it wrote.
 */
#include "bench/GrownPpd.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>

#include "options/PpdDataAttributeWriter.h"
#include "options/PpdResourceBlock.h"
#include "options/ResourceListFile.h"

namespace kzbench {

namespace {

using ComTavRinKZ2M4_Plugin::PpdDataAttributeWriter;
using ComTavRinKZ2M4_Plugin::PpdResourceBlock;
using ComTavRinKZ2M4_Plugin::ResourceListFile;

const std::string kSamplePpd = KZ_SOURCE_DIR "/product/ppd/KZ-Press.ppd";
const std::string kListFolder = KZ_SOURCE_DIR "/product/lists";

// The file is read in binary mode so the text keeps every byte; a file that will not open throws.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample's lists with every entry repeated `copies` times; the copies'
// first texts carry a number so that they stay distinct, as a server's would.
std::string grownText(std::size_t copies) {
  std::string block;
  for (const std::string& file : ResourceListFile::inFolder(kListFolder)) {
    platform::Value list = ResourceListFile::read(file);
    platform::Array entries;
    entries.reserve(list.asArray().size() * copies);
    for (std::size_t copy = 0; copy < copies; ++copy) {
      for (const platform::Value& entry : list.asArray()) {
        platform::Array fields = entry.asArray();
        // Copy 0 keeps the original texts; later copies number only a string first field, so
        // "Plain" becomes "Plain 2" in the third copy.
        if (copy > 0 && !fields.empty() && fields[0].isString())
          fields[0] = platform::Value(fields[0].asString() + " " + std::to_string(copy));
        entries.push_back(platform::Value(std::move(fields)));
      }
    }
    block += PpdDataAttributeWriter::attributeLines(ResourceListFile::listName(file),
                                                    platform::Value(std::move(entries)),
                                                    ComTavRinKZ2M4_Plugin::StoredForm::Binary);
  }
  return PpdResourceBlock::replace(readText(kSamplePpd), block, kSamplePpd);
}

class Copies {
 public:
  ~Copies() {
    for (const auto& [bytes, path] : paths_) std::remove(path.c_str());
  }
  // A size asked for before returns the file already written; the reference stays valid because
  // map nodes never move.
  const std::string& path(std::size_t bytes) {
    auto found = paths_.find(bytes);
    if (found != paths_.end()) return found->second;
    // The size grows almost linearly with the copies: two probes and a
    // correction land within a few per cent.
    std::string small = grownText(1);
    std::string text = small;
    // A target at or below the sample's size keeps a single copy.
    if (bytes > small.size()) {
      std::size_t probe = 16;
      // Growth per copy is estimated from 16 copies against 1: with 40,000 and 190,000 bytes it is
      // 10,000, so 512,000 bytes asks for 1 + 472,000 / 10,000 = 48 copies.
      std::size_t perCopy = (grownText(probe).size() - small.size()) / (probe - 1);
      std::size_t copies = 1 + (bytes - small.size()) / perCopy;
      text = grownText(copies);
      if (text.size() != bytes) {
        double scale =
            static_cast<double>(bytes - small.size()) / static_cast<double>(text.size() - small.size());
        // The growth beyond one copy is scaled by wanted over obtained: 530,000 bytes from 48
        // copies gives 472,000 / 490,000, about 0.963, and 1 + 47 × 0.963 gives 46 copies.
        copies = std::max<std::size_t>(1, static_cast<std::size_t>(1 + (copies - 1) * scale));
        text = grownText(copies);
      }
    }
    char name[] = "/tmp/kz-bench-XXXXXX.ppd";
    // The suffix length 4 keeps ".ppd" while the six X's are replaced.
    int fd = mkstemps(name, 4);
    if (fd < 0) throw std::runtime_error("cannot create a temporary PPD");
    const char* data = text.data();
    std::size_t left = text.size();
    // write may take fewer bytes than offered, so the loop continues from where it stopped.
    while (left > 0) {
      ssize_t n = ::write(fd, data, left);
      if (n <= 0) throw std::runtime_error("cannot write a temporary PPD");
      data += n;
      left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The file is kept under the size asked for, not the size obtained.
    return paths_.emplace(bytes, name).first->second;
  }

 private:
  std::map<std::size_t, std::string> paths_;
};

}  // namespace

const std::string& GrownPpd::path(std::size_t bytes) {
  static Copies copies;
  return copies.path(bytes);
}

const std::vector<std::string>& GrownPpd::listNames() {
  // The names come from the same folder listing as grownText uses, so they follow the order the
  // lists were written in.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const std::string& file : ResourceListFile::inFolder(kListFolder))
      all.push_back(ResourceListFile::listName(file));
    return all;
  }();
  return names;
}

}  // namespace kzbench
