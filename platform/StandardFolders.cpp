/*
 * Resolves the standard folders: each getter first consults a process-wide override, then falls
 * back to the XDG variables, HOME or the password database. The overrides live in one static
 * struct guarded by a mutex and are read and written through pointers to its members, so a host or
 * test may change them from any thread. An empty override string means "no folder" for the two
 * Library getters, while the other getters treat it as no override.
 */
#include "platform/StandardFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Overrides {
  std::mutex mutex;
  std::optional<std::string> userLibrary, machineLibrary, userPreferences, home, trash;
};

// A function-local static, built on first use and shared by every getter and setter.
Overrides& overrides() {
  static Overrides o;
  return o;
}

// Returns a copy made under the lock, so the caller never holds a reference into state another
// thread may reset.
std::optional<std::string> overrideOf(std::optional<std::string> Overrides::*field) {
  Overrides& o = overrides();
  std::lock_guard lock(o.mutex);
  return o.*field;
}

void setOverride(std::optional<std::string> Overrides::*field, std::optional<std::string> path) {
  Overrides& o = overrides();
  std::lock_guard lock(o.mutex);
  o.*field = std::move(path);
}

std::string defaultHome() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // sysconf may answer -1 when the system sets no limit; 16384 bytes is used then.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // Reached only when HOME is unset or empty; "/" remains when the lookup fails or finds no entry.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
    return result->pw_dir;
  return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback below the home folder.
std::string xdgFolder(const char* variable, const char* homeRelative) {
  // A relative or empty value is ignored; the fallback goes through homeFolder(), so a home
  // override moves these folders too.
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return StandardFolders::homeFolder() + "/" + homeRelative;
}

}  // namespace

std::optional<std::string> StandardFolders::userLibraryFolder() {
  if (auto path = overrideOf(&Overrides::userLibrary)) {
    // An empty override yields no folder, which differs from no override at all (the default path
    // below).
    if (path->empty()) return std::nullopt;
    return path;
  }
  return xdgFolder("XDG_DATA_HOME", ".local/share") + "/KZPrint/Library";
}

std::optional<std::string> StandardFolders::machineLibraryFolder() {
  if (auto path = overrideOf(&Overrides::machineLibrary)) {
    if (path->empty()) return std::nullopt;
    return path;
  }
  return std::string("/var/lib/KZPrint/Library");
}

std::string StandardFolders::userPreferencesFolder() {
  if (auto path = overrideOf(&Overrides::userPreferences); path && !path->empty()) return *path;
  return xdgFolder("XDG_CONFIG_HOME", ".config") + "/KZPrint/Preferences";
}

std::string StandardFolders::homeFolder() {
  if (auto path = overrideOf(&Overrides::home); path && !path->empty()) return *path;
  return defaultHome();
}

std::string StandardFolders::trashFolder() {
  if (auto path = overrideOf(&Overrides::trash); path && !path->empty()) return *path;
  return xdgFolder("XDG_DATA_HOME", ".local/share") + "/Trash";
}

void StandardFolders::setUserLibraryFolder(std::optional<std::string> path) {
  setOverride(&Overrides::userLibrary, std::move(path));
}
void StandardFolders::setMachineLibraryFolder(std::optional<std::string> path) {
  setOverride(&Overrides::machineLibrary, std::move(path));
}
void StandardFolders::setUserPreferencesFolder(std::optional<std::string> path) {
  setOverride(&Overrides::userPreferences, std::move(path));
}
void StandardFolders::setHomeFolder(std::optional<std::string> path) {
  setOverride(&Overrides::home, std::move(path));
}
void StandardFolders::setTrashFolder(std::optional<std::string> path) {
  setOverride(&Overrides::trash, std::move(path));
}

}  // namespace platform
