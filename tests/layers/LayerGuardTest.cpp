/*
 * Runs the layer guard over the real source root, whose findings must be empty. It also pins the
 * rules down with tables of edges, sample paths, and small trees written into temporary folders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/layers/LayerGuard.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using layers::Crossing;

namespace {

std::string Describe(const std::vector<Crossing>& crossings) {
  std::ostringstream text;
  // Each crossing goes on its own indented line after an assertion's message, so a failing check
  // lists every finding.
  for (const Crossing& crossing : crossings) text << "\n  " << crossing.file << ": " << crossing.what;
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // Parent folders are made first, so a test can write a deep path such as game/gui/views/... in
  // one call.
  std::ofstream(path) << text;
}

}  // namespace

// The tests run in the source root.
TEST(LayerGuard, NoIncludeCrossesALayerTheWrongWay) {
  // Relies on the working directory being the source root; run elsewhere, no layer folder is found
  // and the check passes with nothing walked.
  const auto unexpected = layers::FindIncludeCrossings(fs::current_path());
  EXPECT_TRUE(unexpected.empty()) << "includes that cross a layer the wrong way:" << Describe(unexpected);
}

TEST(LayerGuard, NoLibraryLinksALayerItMayNotUse) {
  const auto unexpected = layers::FindLinkCrossings(fs::current_path());
  EXPECT_TRUE(unexpected.empty()) << "links that cross a layer the wrong way:" << Describe(unexpected);
}

TEST(LayerGuard, EdgesFollowTheLayerOrder) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  // Edges are tried both ways where it matters. "rules" to "media" is refused because rules reach
  // platform alone, even though media is below gui.
  const Case cases[] = {
      {"platform", "system", true}, {"system", "platform", false}, {"platform", "media", false},
      {"windows", "media", true},   {"media", "windows", false},   {"windows", "app", false},
      {"app", "online", true},      {"rules", "platform", true},   {"rules", "gui", false},
      {"rules", "media", false},    {"gui", "rules", true},        {"gui", "app", true},
      {"script", "media", false},   {"online", "app", false},
  };
  for (const Case& c : cases) EXPECT_EQ(layers::MayUse(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(LayerGuard, TheGamesFoldersRunOneWayFromTheApplicationObjectDown) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  // The last rows cover the edges of GuiFolderMayUse: an unknown folder on either side is refused,
  // while an empty `from` (a path outside the sub-folders) is allowed.
  const Case cases[] = {
      {"main", "screens", true},     {"screens", "main", false},   {"screens", "play", true},
      {"play", "screens", false},    {"play", "views", true},      {"views", "play", false},
      {"views", "scenes", true},     {"scenes", "effects", true},  {"effects", "scenes", false},
      {"effects", "tower", true},    {"tower", "effects", false},  {"tower", "progress", true},
      {"progress", "main", false},   {"progress", "sound", true},  {"sound", "progress", false},
      {"play", "play", true},        {"main", "sound", true},      {"play", "unknown", false},
      {"unknown", "sound", false},   {"", "main", true},
  };
  for (const Case& c : cases) EXPECT_EQ(layers::GuiFolderMayUse(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(LayerGuard, ProductFilesBelongToTheirFolderLayer) {
  EXPECT_EQ(layers::LayerOf("game/rules/tower/TTower.h"), "rules");
  EXPECT_EQ(layers::LayerOf("game/gui/main/TGameApp.h"), "gui");
  EXPECT_EQ(layers::LayerOf("script/lua/Lua.h"), "script");
  EXPECT_EQ(layers::LayerOf("tests/support/FakeClock.h"), "");
  // A bare standard header name lies under no layer folder.
  EXPECT_EQ(layers::LayerOf("vector"), "");
  EXPECT_EQ(layers::GuiFolderOf("game/gui/play/TArcadeWindow.h"), "play");
  // A file directly in game/gui/ has no '/' after a sub-folder name and so belongs to none.
  EXPECT_EQ(layers::GuiFolderOf("game/gui/CMakeLists.txt"), "");
  EXPECT_EQ(layers::GuiFolderOf("game/rules/tower/TTower.h"), "");
}

TEST(LayerGuard, NamesAWrongIncludeAndAWrongLinkInATree) {
  TempFolder root;
  // Of the three lines only the last crosses. The first stays in platform and the angle include
  // never matches. The indented "#  include" still matches and reaches windows from platform.
  WriteFile(root.File("platform/text/Bad.cpp"),
            "#include \"platform/text/TString.h\"\n#include <vector>\n  #  include \"windows/core/TWindow.h\"\n");
  WriteFile(root.File("game/rules/Good.cpp"), "#include \"platform/time/TClock.h\"\n");
  // quorvane_platform is allowed to media, and quorvane_media, the declared name, is not checked,
  // so only quorvane_app is named.
  WriteFile(root.File("media/CMakeLists.txt"), "quorvane_library(quorvane_media DEPENDS quorvane_platform quorvane_app)\n");

  const auto includes = layers::FindIncludeCrossings(root.Path());
  ASSERT_EQ(includes.size(), 1u) << Describe(includes);
  EXPECT_EQ(includes[0].file, "platform/text/Bad.cpp");
  EXPECT_EQ(includes[0].what, "windows/core/TWindow.h");

  const auto links = layers::FindLinkCrossings(root.Path());
  ASSERT_EQ(links.size(), 1u) << Describe(links);
  EXPECT_EQ(links[0].file, "media/CMakeLists.txt");
  EXPECT_EQ(links[0].what, "links quorvane_app");
}

// The views made the tower view of the play folder above them: such an
// include is named, while the play folder may include the views.
TEST(LayerGuard, NamesAnIncludeRunningUpTheGamesFolders) {
  TempFolder root;
  // views (rank 3) may include itself and tower (6) but not play (2). play including views is
  // allowed, and progress (7) including main (0) is not.
  WriteFile(root.File("game/gui/views/TViewFactory.cpp"),
            "#include \"game/gui/views/TViewFactory.h\"\n#include \"game/gui/play/TTowerViewImpl.h\"\n"
            "#include \"game/gui/tower/TCellLocator.h\"\n");
  WriteFile(root.File("game/gui/play/TArcadeWindow.cpp"), "#include \"game/gui/views/TViewFactory.h\"\n");
  WriteFile(root.File("game/gui/progress/TMetrics.cpp"), "#include \"game/gui/main/TGameApp.h\"\n");

  auto includes = layers::FindIncludeCrossings(root.Path());
  // Directory walking has no fixed order, so results are sorted by file before being indexed.
  std::sort(includes.begin(), includes.end(),
            [](const Crossing& a, const Crossing& b) { return a.file < b.file; });
  ASSERT_EQ(includes.size(), 2u) << Describe(includes);
  EXPECT_EQ(includes[0].file, "game/gui/progress/TMetrics.cpp");
  EXPECT_EQ(includes[0].what, "game/gui/main/TGameApp.h");
  EXPECT_EQ(includes[1].file, "game/gui/views/TViewFactory.cpp");
  EXPECT_EQ(includes[1].what, "game/gui/play/TTowerViewImpl.h");
}
