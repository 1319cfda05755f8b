// Listing a favorites folder of 10,000 entries through
// AppPreference::arrayForFavoritePath beside the least a listing can do:
// readdir, then stat and the invisibility attribute of each ".pfj" entry.
// Both run in each iteration, one after the other, so the "ratio" counter
// compares them under the same conditions.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "favorites/AppPreference.h"
#include "platform/Bundle.h"
#include "platform/FileServices.h"
#include "platform/StandardFolders.h"
#include "util/BundleFunctions.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 10000;

// A user whose favorites folder holds 10,000 entries: mostly favorites, one
// in ten of them invisible, and some files of other kinds, hidden files and
// a sub-folder.
class Setting {
 public:
  Setting() {
    std::string pattern = (fs::temp_directory_path() / "kzbench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    const std::string bundlePath = root_ + "/KZPrintPanel.plugin";
    fs::create_directories(bundlePath + "/Contents");
    fs::copy_file(KZ_SOURCE_DIR "/product/plugin/Info.plist", bundlePath + "/Contents/Info.plist");
    fs::copy(KZ_SOURCE_DIR "/product/plugin/Resources", bundlePath + "/Contents/Resources",
             fs::copy_options::recursive);
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(platform::Bundle::bundleWithPath(bundlePath));
    platform::StandardFolders::setUserLibraryFolder(root_ + "/home/Library");
    platform::StandardFolders::setMachineLibraryFolder(root_ + "/machine/Library");

    const std::vector<std::string> folders = preference_.favoriteFolderPathArray(true);
    if (folders.size() != 1) std::abort();
    folder_ = folders.front();
    fs::create_directory(folder_ + "/Folder.pfj");
    for (int i = 1; i < kEntries; ++i) {
      std::string name = "Favorite " + std::to_string(i) + ".pfj";
      if (i % 50 == 0) name = "Notes " + std::to_string(i) + ".txt";
      if (i % 97 == 0) name = ".hidden " + std::to_string(i) + ".pfj";
      const std::string path = folder_ + "/" + name;
      std::ofstream(path) << "2\n4\n0\nComment=\nCopies=1\t\t";
      if (i % 10 == 0) platform::FileServices::setFinderFlags(path, platform::FileServices::kIsInvisible);
    }
  }
  ~Setting() {
    ComTavRinKZ2M4_Plugin::SetNSBundleForPrincipalBundle(nullptr);
    platform::StandardFolders::setUserLibraryFolder(std::nullopt);
    platform::StandardFolders::setMachineLibraryFolder(std::nullopt);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;

  const std::string& folder() const { return folder_; }
  const ComTavRinKZ2M4_Plugin::AppPreference& preference() const { return preference_; }

 private:
  std::string root_, folder_;
  ComTavRinKZ2M4_Plugin::AppPreference preference_;
};

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// The floor: the same name filter, one stat and one attribute read per
// candidate, and the full paths of the visible regular files.
std::vector<std::string> rawListing(const std::string& folder) {
  std::vector<std::string> paths;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name.starts_with('.') || !name.ends_with(".pfj")) continue;
    std::string path = folder + "/" + entry->d_name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    unsigned char flags[2];
    if (::getxattr(path.c_str(), platform::FileServices::kFinderFlagsAttribute, flags, sizeof flags) == 2 &&
        (flags[0] & 0x40) != 0)
      continue;
    paths.push_back(std::move(path));
  }
  return paths;
}

void BM_FavoritesFolderListing(benchmark::State& state) {
  Setting setting;
  using Clock = std::chrono::steady_clock;
  Clock::duration raw{}, ours{};
  std::size_t rawCount = 0, ourCount = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const std::vector<std::string> floor = rawListing(setting.folder());
    const Clock::time_point middle = Clock::now();
    const std::vector<std::string> listed = setting.preference().arrayForFavoritePath();
    const Clock::time_point end = Clock::now();
    raw += middle - start;
    ours += end - middle;
    rawCount = floor.size();
    ourCount = listed.size();
  }
  if (rawCount != ourCount) state.SkipWithError("the two listings disagree");
  const auto micros = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations());
  };
  state.counters["files"] = static_cast<double>(ourCount);
  state.counters["raw_us"] = micros(raw);
  state.counters["ours_us"] = micros(ours);
  state.counters["ratio"] = micros(ours) / micros(raw);
}
BENCHMARK(BM_FavoritesFolderListing)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
