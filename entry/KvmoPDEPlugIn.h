#pragma once
// The plug-in bundle's principal class: the print dialog creates it with the
// bundle and asks it for panels of its panel type, one panel per dialog.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/PrintDialogExtension.h"

namespace ComTavRinKZ2M4_Plugin {

inline constexpr const char* kPrincipalClassName = "ComTavRinKZ2M4_PluginKvmoPDEPlugIn";

class KvmoPDEPlugIn : public platform::print::PrintDialogPlugIn {
 public:
  std::string className() const override { return kPrincipalClassName; }

  // Keeps the bundle; always succeeds.
  bool initWithBundle(std::shared_ptr<platform::Bundle> bundle) override;
  std::optional<std::vector<std::shared_ptr<platform::print::PrintDialogPanel>>> PDEPanelsForType(
      const std::string& panelType, std::shared_ptr<platform::print::PrintDialogCallback> hostInfo) override;

 private:
  std::shared_ptr<platform::Bundle> _plugInBundle;
};

}  // namespace ComTavRinKZ2M4_Plugin
