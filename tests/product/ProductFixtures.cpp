#include "product/ProductFixtures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

// libcups marks its whole PPD interface deprecated; it is still the PPD
// reader that the print dialog hands us.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

extern char** environ;

namespace product_tests {

void PpdClose::operator()(ppd_file_t* ppd) const { ppdClose(ppd); }

PpdPtr openPpd(const std::string& path, std::string* error) {
  PpdPtr ppd(ppdOpenFile(path.c_str()));
  if (!ppd && error) {
    int line = 0;
    ppd_status_t status = ppdLastError(&line);
    *error = std::string(ppdErrorString(status)) + " on line " + std::to_string(line);
  }
  return ppd;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("can't read " + path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("can't write " + path);
}

std::string resourceBlock(std::string_view text) {
  const std::string begin = "*% BEGIN KZ RESOURCE LISTS\n";
  const std::string end = "\n*% END KZ RESOURCE LISTS\n";
  std::size_t from = text.find(begin);
  if (from == std::string_view::npos) return "(no begin marker)";
  from += begin.size();
  std::size_t to = text.find(end, from - 1);
  if (to == std::string_view::npos) return "(no end marker)";
  return std::string(text.substr(from, to + 1 - from));
}

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kz-product-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ToolRun runTool(const std::vector<std::string>& args) {
  TemporaryFolder folder;
  std::string out = folder.file("stdout"), err = folder.file("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<std::string> argv{kTool};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);

  ToolRun run;
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, kTool.c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("can't start " + kTool);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readFile(out);
  run.err = readFile(err);
  return run;
}

}  // namespace product_tests
