#include "panes/PanePlugInInterface.h"

namespace ComTavRinKZ2M4_Plugin {

// Out of line so that the interface's type information lives once, in this
// library: the manager recognises controllers made by loaded pane modules.
PanePlugInInterface::~PanePlugInInterface() = default;

}  // namespace ComTavRinKZ2M4_Plugin
