#pragma once
// Paths of the product's sample files and small owners of what the product
// tests open: a libcups PPD handle, a temporary folder, a run of the
// ppd-data-attrs tool.

#include <cups/ppd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace product_tests {

inline const std::string kSamplePpd = KZ_SOURCE_DIR "/product/ppd/KZ-Press.ppd";
inline const std::string kListsFolder = KZ_SOURCE_DIR "/product/lists";
inline const std::string kTool = KZ_PPD_DATA_ATTRS;

// Every named resource list, in the order the pane manager reads them all.
inline constexpr std::array<std::string_view, 18> kListNames = {"CalibFile",
                                                                "DeviceLinkFile",
                                                                "UserTrcProfile",
                                                                "DensityAdjustProfile",
                                                                "Font",
                                                                "JobResource-IMPOSITION",
                                                                "JobResource-NORMALIZER",
                                                                "JobResource-TRAPPING",
                                                                "JobResource-WATERMARK",
                                                                "JobResource-FORM",
                                                                "JobResource-PAGENATION",
                                                                "JobResource-CUSTOM_NOTE",
                                                                "JobResource-NOTE",
                                                                "PrePostDevice",
                                                                "JobFolder",
                                                                "DeviceList",
                                                                "FeederInfoList",
                                                                "StackerInfoList"};

struct PpdClose {
  void operator()(ppd_file_t* ppd) const;
};
using PpdPtr = std::unique_ptr<ppd_file_t, PpdClose>;

// Opens a PPD; on failure answers null and describes libcups' error.
PpdPtr openPpd(const std::string& path, std::string* error = nullptr);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, std::string_view bytes);

// The text between the resource-list marker lines (without them).
std::string resourceBlock(std::string_view ppdText);

class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  std::string file(std::string_view name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct ToolRun {
  int status = -1;  // exit status; -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

// Runs the ppd-data-attrs tool with the arguments and waits for it.
ToolRun runTool(const std::vector<std::string>& args);

}  // namespace product_tests
