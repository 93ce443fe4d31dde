/*
 * Checks a source tree against the product's layer rules. Each layer folder in the table is walked
 * and every regular file in it is tagged with that layer. Source files then have their quoted
 * includes tested, and CMakeLists.txt files have their library declarations tested. Includes must
 * satisfy both the layer edge table and, inside game/gui/, the one-way order of its sub-folders.
 * Link targets map back to layers through the same table, so each row's folder, layer name and
 * target must stay in step.
 */
#include "tests/layers/LayerGuard.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace layers {
namespace {

// Lowest first: folder, layer name, library target.
struct Layer {
  const char* folder;
  const char* name;
  const char* target;
};
// LayerOf takes the first row whose folder prefixes a path, so a longer folder must come before
// any shorter folder that prefixes it. Every folder ends in '/' so that "media/" does not claim
// "mediaX/".
const Layer kLayers[] = {
    {"system/", "system", "quorvane_system"},   {"platform/", "platform", "quorvane_platform"},
    {"script/lua/", "script", "quorvane_script"}, {"media/", "media", "quorvane_media"},
    {"windows/", "windows", "quorvane_windows"}, {"online/", "online", "quorvane_online"},
    {"app/", "app", "quorvane_app"},             {"game/rules/", "rules", "quorvane_rules"},
    {"game/gui/", "gui", "quorvane_gui"},
};

// What each layer may use besides itself. The framework layers form a chain;
// the rules sit on the core services alone; the game's presentation uses all.
const std::map<std::string, std::set<std::string>>& AllowedEdges() {
  // Built once on first call. A layer missing as a key may use nothing but itself, and "rules"
  // reaches "platform" alone, so MayUse("rules", "system") is false.
  static const std::map<std::string, std::set<std::string>> edges = {
      {"system", {}},
      {"platform", {"system"}},
      {"script", {"system", "platform"}},
      {"media", {"system", "platform", "script"}},
      {"windows", {"system", "platform", "script", "media"}},
      {"online", {"system", "platform", "script", "media", "windows"}},
      {"app", {"system", "platform", "script", "media", "windows", "online"}},
      {"rules", {"platform"}},
      {"gui", {"system", "platform", "script", "media", "windows", "online", "app", "rules"}},
  };
  return edges;
}

// The game's presentation, top first: the application object makes
// everything below it and hands it down; the tower's geometry, the progress
// records and the sound sit under all that draws.
constexpr std::string_view kGuiFolder = "game/gui/";
// Index 0 is the highest, and a folder may include only folders with a larger index: "views" (3)
// may include "tower" (6) but not "play" (2).
const char* const kGuiFolders[] = {"main",    "screens", "play",     "views", "scenes",
                                   "effects", "tower",   "progress", "sound"};

// The place of the sub-folder in the order; none for a folder it lacks.
std::optional<size_t> GuiFolderRank(const std::string& folder) {
  for (size_t rank = 0; rank < std::size(kGuiFolders); ++rank)
    if (folder == kGuiFolders[rank]) return rank;
  return std::nullopt;
}

std::string LayerOfTarget(const std::string& target) {
  for (const Layer& layer : kLayers)
    if (target == layer.target) return layer.name;
  return "";
}

// Only these four extensions count as source; other files under a layer folder are walked but
// their lines are not read.
bool IsSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp" || extension == ".c" || extension == ".inc";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class Visit>
void ForEachProductFile(const fs::path& root, Visit visit) {
  for (const Layer& layer : kLayers) {
    const fs::path folder = root / layer.folder;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      // A nested layer (game/rules inside game/) is visited under its own folder.
      if (LayerOf(relative) != layer.name) continue;
      visit(entry.path(), relative, layer.name);
    }
  }
}

}  // namespace

std::string LayerOf(const std::string& relativePath) {
  for (const Layer& layer : kLayers)
    if (relativePath.rfind(layer.folder, 0) == 0) return layer.name;
  return "";
}

bool MayUse(const std::string& from, const std::string& to) {
  // The same layer is always allowed, and so is a target that lies under no layer folder, such as
  // tests, tools or a bare "vector". An unknown `from` finds no entry and is refused.
  if (from == to || to.empty()) return true;
  const auto found = AllowedEdges().find(from);
  return found != AllowedEdges().end() && found->second.count(to) != 0;
}

std::string GuiFolderOf(const std::string& relativePath) {
  if (relativePath.rfind(kGuiFolder, 0) != 0) return "";
  // The sub-folder needs a '/' after it, so a file lying directly in game/gui/ gives "". For
  // example, "game/gui/play/X.h" finds '/' at 13 and yields the 4 characters from 9, "play".
  const size_t end = relativePath.find('/', kGuiFolder.size());
  return end == std::string::npos ? "" : relativePath.substr(kGuiFolder.size(), end - kGuiFolder.size());
}

bool GuiFolderMayUse(const std::string& from, const std::string& to) {
  // An empty side means a path lies outside the sub-folders, and the layer check alone decides it.
  // An unknown folder has no rank and fails below unless it equals the other side.
  if (from == to || from.empty() || to.empty()) return true;
  const std::optional<size_t> fromRank = GuiFolderRank(from);
  const std::optional<size_t> toRank = GuiFolderRank(to);
  return fromRank && toRank && *fromRank < *toRank;
}

std::vector<Crossing> FindIncludeCrossings(const fs::path& root) {
  // Only quoted includes match, with any blanks around '#', so angle-bracket includes are never
  // checked. Lines are matched one at a time, wherever they stand in the file.
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Crossing> crossings;
  ForEachProductFile(root, [&](const fs::path& path, const std::string& relative, const std::string& layer) {
    if (!IsSource(path)) return;
    std::istringstream lines(ReadFile(path));
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
      if (!std::regex_search(line, match, include)) continue;
      const std::string included = match[1].str();
      if (!MayUse(layer, LayerOf(included)) || !GuiFolderMayUse(GuiFolderOf(relative), GuiFolderOf(included))) {
        crossings.push_back({relative, included});
      }
    }
  });
  return crossings;
}

std::vector<Crossing> FindLinkCrossings(const fs::path& root) {
  // Group 1 is the declared target and is not checked. Group 2 runs from after it to the first ')'
  // and holds the linked targets, each picked out by the second pattern.
  static const std::regex declaration(R"(quorvane_library\s*\(\s*(\w+)([^)]*)\))");
  static const std::regex target(R"(quorvane_\w+)");
  std::vector<Crossing> crossings;
  ForEachProductFile(root, [&](const fs::path& path, const std::string& relative, const std::string& layer) {
    if (path.filename() != "CMakeLists.txt") return;
    const std::string text = ReadFile(path);
    for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
      const std::string links = (*it)[2].str();
      // LayerOfTarget maps an unknown target to "", which MayUse lets through, so only links into
      // a known but forbidden layer are named, each prefixed "links ".
      for (std::sregex_iterator t(links.begin(), links.end(), target); t != end; ++t)
        if (!MayUse(layer, LayerOfTarget(t->str()))) crossings.push_back({relative, "links " + t->str()});
    }
  });
  return crossings;
}

}  // namespace layers
