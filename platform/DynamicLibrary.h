#pragma once
// A dlopen'ed shared object, closed when the last owner lets it go.

#include <memory>
#include <string>

namespace platform {

class DynamicLibrary {
 public:
  struct Options {
    // RTLD_GLOBAL: the library's symbols also resolve later libraries'
    // references. Off by default: modules keep their symbols to themselves.
    bool globalSymbols = false;
    // RTLD_NODELETE: closing the handle leaves the code mapped, for libraries
    // whose functions or objects may be used after their owner is gone.
    bool keepCodeLoaded = false;
  };

  // Opens the library with every symbol bound now (RTLD_NOW), so that a
  // library with a missing dependency fails here and not at its first call.
  // None on failure; the loader's message is stored in *error when given.
  static std::unique_ptr<DynamicLibrary> open(const std::string& path, Options options, std::string* error);
  static std::unique_ptr<DynamicLibrary> open(const std::string& path, std::string* error) {
    return open(path, Options{}, error);
  }
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  const std::string& path() const { return path_; }
  // The address of an exported symbol, or null.
  void* symbol(const std::string& name) const;

 private:
  DynamicLibrary(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  std::string path_;
};

}  // namespace platform
