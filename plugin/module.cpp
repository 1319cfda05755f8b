// The loadable module of the plug-in bundle. The plug-in's classes live in
// libkzplugin.so, which this module pulls in: loading the module registers
// the principal class with the process's class registry. The reference to
// the entry class below is what makes the linker keep that dependency.
#include <typeinfo>

#include "entry/KvmoPDEPlugIn.h"

extern "C" __attribute__((visibility("default"))) const char* KZPrintPanelPrincipalClass() {
  static const char* const entryType = typeid(ComTavRinKZ2M4_Plugin::KvmoPDEPlugIn).name();
  return entryType ? ComTavRinKZ2M4_Plugin::kPrincipalClassName : nullptr;
}
