#pragma once
// Runs a program of the build as a child process and collects what it wrote
// to standard output and standard error, and how it ended.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

struct ProgramRun {
  std::string output;
  std::string errors;
  int exitCode = -1;
};

// `environment` entries ("NAME=VALUE") are added to the test's own, replacing
// a variable of the same name.
inline ProgramRun runProgram(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
  std::vector<std::string> variables(environment);
  for (char** variable = environ; *variable; ++variable) {
    const std::string entry = *variable;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& own : environment) replaced = replaced || own.starts_with(name);
    if (!replaced) variables.push_back(entry);
  }
  std::vector<char*> envp;
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  TempFolder folder;
  const std::string out = folder / "out.txt";
  const std::string err = folder / "err.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  ProgramRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream o(out, std::ios::binary);
  run.output.assign(std::istreambuf_iterator<char>(o), {});
  std::ifstream e(err, std::ios::binary);
  run.errors.assign(std::istreambuf_iterator<char>(e), {});
  return run;
}
