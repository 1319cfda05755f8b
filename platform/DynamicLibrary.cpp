#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {

namespace {
// dlerror answers the last loader failure of the process's loader state, so a
// call and the reading of its message are kept together. Recursive: a static
// initializer of the library being opened may open another library.
std::recursive_mutex& loaderMutex() {
  static std::recursive_mutex m;
  return m;
}
}  // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::string& path, Options options,
                                                     std::string* error) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    if (error) *error = "invalid library path";
    return nullptr;
  }
  int flags = RTLD_NOW | (options.globalSymbols ? RTLD_GLOBAL : RTLD_LOCAL);
  if (options.keepCodeLoaded) flags |= RTLD_NODELETE;
  std::lock_guard<std::recursive_mutex> lock(loaderMutex());
  dlerror();
  void* handle = dlopen(path.c_str(), flags);
  if (!handle) {
    const char* message = dlerror();
    if (error) *error = message ? message : "unknown loader error";
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle, path));
}

DynamicLibrary::~DynamicLibrary() {
  if (handle_) dlclose(handle_);
}

void* DynamicLibrary::symbol(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> lock(loaderMutex());
  dlerror();
  return dlsym(handle_, name.c_str());
}

}  // namespace platform
