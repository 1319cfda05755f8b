#include "platform/ClassRegistry.h"
#include "product/panes/common/SamplePaneController.h"

// The pane needs nothing beyond what every pane does; its Info.plist and
// resources say what it shows.
KZ_REGISTER_CLASS_AS(ComTavRinKZ2M4_Plugin::SamplePaneController, "ComTavRinKZ2M4_PluginLayoutPane");
