#pragma once
// A CUPS scheduler of the test's own: the system's cupsd as a child process,
// listening on a free loopback port, with its configuration, spool, cache,
// state and log folders in a temporary folder, and a queue whose backend
// writes each job to a file. The process's libcups (and every program the
// test starts) talks to it: CUPS_SERVER names it, and HOME is a folder of
// its own so that the user's lpoptions stay out. Stopped when it goes.
//
// Run as root, cupsd runs filters as its unprivileged user and refuses
// backends and filters that are not root's or are writable by others: the
// folder is readable by all, the programs are copies with the modes it wants.

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

extern char** environ;

// The smallest PDF a printer takes: one empty page.
inline const std::string kSmallPdf =
    "%PDF-1.4\n"
    "1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
    "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
    "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\n"
    "trailer<</Root 1 0 R>>\n"
    "%%EOF\n";

class PrivateCups {
 public:
  PrivateCups() {
    namespace fs = std::filesystem;
    const std::string root = folder_.path();
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const char* sub :
         {"conf", "bin/filter", "bin/backend", "spool", "cache", "state", "tmp", "log", "jobs", "home"})
      fs::create_directories(folder_ / sub);
    // The system's programs, and ours beside them.
    for (const char* kind : {"filter", "backend"}) {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(std::string("/usr/lib/cups/") + kind, ec))
        fs::create_symlink(entry.path(),
                           folder_ / (std::string("bin/") + kind + "/" + entry.path().filename().string()));
    }
    for (const char* link : {"daemon", "notifier", "monitor"})
      if (fs::exists(std::string("/usr/lib/cups/") + link))
        fs::create_directory_symlink(std::string("/usr/lib/cups/") + link,
                                     folder_ / (std::string("bin/") + link));
    fs::copy_file(KZ_TICKET_FILTER, folder_ / "bin/filter/kzprint-ticket");
    ::chmod((folder_ / "bin/filter/kzprint-ticket").c_str(), 0755);
    // kzcapture:/path writes the job there, byte for byte.
    writeFile(folder_ / "bin/backend/kzcapture",
              "#!/bin/sh\n"
              "[ $# -eq 0 ] && { echo 'file kzcapture \"Unknown\" \"Job capture\"'; exit 0; }\n"
              "out=${DEVICE_URI#kzcapture:}\n"
              "cat ${6:+\"$6\"} > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
    // A backend only root may run runs as root, and may write anywhere.
    ::chmod((folder_ / "bin/backend/kzcapture").c_str(), 0700);
    ::chmod((folder_ / "jobs").c_str(), 0777);

    port_ = freePort();
    writeFile(folder_ / "conf/cupsd.conf", "Listen 127.0.0.1:" + std::to_string(port_) +
                                               "\n"
                                               "LogLevel debug\nDefaultAuthType None\nWebInterface No\n"
                                               "Browsing No\n<Location />\n  Order allow,deny\n  Allow all\n"
                                               "</Location>\n<Policy default>\n  <Limit All>\n"
                                               "    Order deny,allow\n  </Limit>\n</Policy>\n");
    writeFile(folder_ / "conf/cups-files.conf",
              "ServerRoot " + (folder_ / "conf") + "\nServerBin " + (folder_ / "bin") + "\nRequestRoot " +
                  (folder_ / "spool") + "\nCacheDir " + (folder_ / "cache") + "\nStateDir " +
                  (folder_ / "state") + "\nTempDir " + (folder_ / "tmp") + "\nAccessLog " +
                  (folder_ / "log/access_log") + "\nErrorLog " + (folder_ / "log/error_log") + "\nPageLog " +
                  (folder_ / "log/page_log") + "\nPrintcap " + (folder_ / "state/printcap") +
                  "\nFileDevice No\nSandboxing relaxed\n");

    ::setenv("CUPS_SERVER", server().c_str(), 1);
    ::setenv("HOME", (folder_ / "home").c_str(), 1);
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");

    std::vector<std::string> args = {"/usr/sbin/cupsd",           "-f", "-c",
                                     folder_ / "conf/cupsd.conf", "-s", folder_ / "conf/cups-files.conf"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = folder_ / "log/cupsd.out";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    running_ = pid_ > 0 && waitUntilListening();
  }

  ~PrivateCups() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Whether the scheduler came up; log() tells why not.
  bool running() const { return running_; }
  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string log() const { return readAll(folder_ / "log/cupsd.out") + readAll(folder_ / "log/error_log"); }
  // The folder HOME names (the user's lpoptions go in .cups/lpoptions).
  std::string home() const { return folder_ / "home"; }

  // Adds an enabled queue on the PPD whose jobs land in capturedJobPath(queue);
  // lpadmin's output when it fails.
  std::optional<std::string> addQueue(const std::string& queue, const std::string& ppd) {
    ProgramRun run = runProgram(
        {"/usr/sbin/lpadmin", "-p", queue, "-E", "-v", "kzcapture:" + capturedJobPath(queue), "-P", ppd});
    if (run.exitCode == 0) return std::nullopt;
    return run.output + run.errors;
  }
  std::string capturedJobPath(const std::string& queue) const { return folder_ / ("jobs/" + queue); }

  // The job as its backend wrote it, once it is there (none after the timeout).
  std::optional<std::string> capturedJob(const std::string& queue,
                                         std::chrono::seconds timeout = std::chrono::seconds(30)) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (std::filesystem::exists(capturedJobPath(queue))) return readAll(capturedJobPath(queue));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

 private:
  static int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    ::close(fd);
    return port;
  }

  bool waitUntilListening() const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) return false;
      int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<uint16_t>(port_));
      const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      ::close(fd);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  static std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempFolder folder_;
  int port_ = 0;
  pid_t pid_ = -1;
  bool running_ = false;
};
