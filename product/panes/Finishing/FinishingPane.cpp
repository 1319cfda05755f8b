#include "platform/ClassRegistry.h"
#include "product/panes/common/SamplePaneController.h"

// Both roles differ only in data: the Info.plist names each role's layout,
// title and lists, which the shared controller picks by the role it is kept
// under.
KZ_REGISTER_CLASS_AS(ComTavRinKZ2M4_Plugin::SamplePaneController, "ComTavRinKZ2M4_PluginFinishingPane");
