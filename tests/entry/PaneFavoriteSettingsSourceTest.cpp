// The favorites manager learns the panes' settings from the source that the
// plug-in's entry object registers.

#include <gtest/gtest.h>

#include "entry/KvmoPDEPlugIn.h"
#include "entry/PaneFavoriteSettingsSource.h"
#include "entry/PanelFixture.h"
#include "panes/PanePlugInMgr.h"
#include "platform/ui/OutlineView.h"

using namespace ComTavRinKZ2M4_Plugin;
using entry_tests::PanelFixture;
using platform::Dictionary;
using platform::Value;

// Checks that initializing the plug-in's entry object with the bundle registers, as the shared
// favorites source, one backed by the panes, whose default and current settings match what the
// pane manager reports and which can attach a data source to an outline view. A second entry
// object that starts later leaves that first registration in place.
TEST_F(PanelFixture, TheEntryObjectHandsTheFavoritesManagerThePanesSettings) {
  givePanes(Dictionary{{"StapleMode", Value("None")}, {"OutputTray", Value("Auto")}});
  // Clears any source left by an earlier test, so the cast below sees the one this plug-in
  // registers.
  FavoriteSettingsSource::setShared(nullptr);
  KvmoPDEPlugIn plugIn;
  ASSERT_TRUE(plugIn.initWithBundle(bundle));
  auto source = FavoriteSettingsSource::shared();
  // The shared source must be the pane-backed kind, not some other source.
  ASSERT_TRUE(std::dynamic_pointer_cast<PaneFavoriteSettingsSource>(source));
  auto panel = makePanel();
  EXPECT_EQ(source->defaultSettings(), panel->panePlugInMgr()->defaultSettings());
  const Dictionary current = source->currentSettings();
  ASSERT_TRUE(current.count("StapleMode"));
  EXPECT_EQ(current.at("StapleMode"), Value("None"));
  {
    platform::ui::OutlineView tree;
    source->attachSettingsTree(tree);
    EXPECT_NE(tree.dataSource(), nullptr);
    // A later start keeps the source registered first.
    KvmoPDEPlugIn another;
    ASSERT_TRUE(another.initWithBundle(bundle));
    EXPECT_EQ(FavoriteSettingsSource::shared(), source);
    // Drops the test's reference and empties the shared slot, so no later test inherits this
    // source.
    source.reset();
    FavoriteSettingsSource::setShared(nullptr);
  }
}
