/*
 * Builds the picture names that tests check against. SpellOut expands brace patterns such as
 * "{blu,grn}" or "{1..8}" into every name they stand for, and PicturesTheViewsName runs it over a
 * fixed list of patterns. PreloadFetches pairs each fetch name or printf pattern with the files it
 * reads, and MaskedPictures pairs colour pictures with their alpha or coverage pictures. Frame and
 * Frames fill a %d pattern with numbers, and Joined appends one list to a copy of another; the
 * colours in kPieceColours drive the per-colour loops of both lists.
 */
#include "tests/assets/PictureNames.h"

#include <cstdio>

// Holds the six colour codes, in the same order as the colour brace groups in the patterns below.
const char* const kPieceColours[6] = {"blu", "grn", "ind", "org", "pur", "red"};

namespace {

// The pattern is the printf format itself, so it may hold at most one int conversion and no other
// directive; names longer than 255 characters are cut. Frame("sprites/piece-counter-%d", 3) gives
// "sprites/piece-counter-3".
std::string Frame(const std::string& pattern, int number) {
  char name[256];
  std::snprintf(name, sizeof name, pattern.c_str(), number);
  return name;
}

// Both ends are inclusive, so Frames(p, 1, 1) is one name ending in 1, and a first above last
// gives an empty list.
std::vector<std::string> Frames(const std::string& pattern, int first, int last) {
  std::vector<std::string> names;
  for (int number = first; number <= last; ++number) names.push_back(Frame(pattern, number));
  return names;
}

// first is taken by value, so the caller's list is left unchanged and the result holds the two
// lists in order.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The choices of the first brace group of a pattern.
std::vector<std::string> Choices(const std::string& group) {
  std::vector<std::string> choices;
  int first = 0;
  int last = 0;
  // Two numbers joined by ".." form a range, so "1..3" yields "1", "2" and "3". For "1,2" or
  // "50,100", sscanf stops at the comma after one number, and the group falls through to
  // splitting.
  if (std::sscanf(group.c_str(), "%d..%d", &first, &last) == 2) {
    for (int number = first; number <= last; ++number) choices.push_back(std::to_string(number));
    return choices;
  }
  // Splits on every comma and keeps empty pieces; a group with no comma is its own single choice.
  size_t start = 0;
  for (size_t comma = group.find(','); comma != std::string::npos; comma = group.find(',', start)) {
    choices.push_back(group.substr(start, comma - start));
    start = comma + 1;
  }
  choices.push_back(group.substr(start));
  return choices;
}

}  // namespace

// Expands only the first brace group here and spells out the rest recursively, pairing each choice
// with each result, choices outermost. "x{a,b}{1,2}" gives xa1, xa2, xb1, xb2; a pattern with no
// brace comes back as the only name.
std::vector<std::string> SpellOut(const std::string& pattern) {
  const size_t open = pattern.find('{');
  if (open == std::string::npos) return {pattern};
  const size_t close = pattern.find('}', open);
  std::vector<std::string> names;
  for (const std::string& choice : Choices(pattern.substr(open + 1, close - open - 1))) {
    for (const std::string& rest : SpellOut(pattern.substr(close + 1))) {
      names.push_back(pattern.substr(0, open) + choice + rest);
    }
  }
  return names;
}

std::vector<std::string> PicturesTheViewsName() {
  const char* const patterns[] = {
      // Pieces, counters and blockers.
      "sprites/piece-{blu,grn,ind,org,pur,red}-1",
      "sprites/piece-white",
      "sprites/piece-counter-{1..9}",
      "sprites/blockers/piece-{block12,blockers-darken,blockers-alert}",
      "sprites/blockers/counter/piece-blockers-{50,100}",
      "sprites/piece-grow12",
      // Power-ups, locks and gears.
      "sprites/piece-powerup-{cbomb,rbomb,clbomb,ccbomb,tbomb,abomb}-1",
      "sprites/piece-{lock,lock-1,gear,lock-glow,gear-glow}",
      // Sparks, breaks, fillings and blasts.
      "sprites/piece-spark-{blu,grn,ind,org,pur,red}",
      "sprites/piece-spark-a{1..8}",
      "sprites/piece-breaks-grey",
      "sprites/piece-breaks-a{1..6}",
      "sprites/enery-filling-{1..8}",
      "sprites/piece-edge-glow",
      "sprites/abomb-exp-{1..8}",
      // The jug pie and the tutorial's marks.
      "sprites/jugs/center-color-{blu,grn,ind,org,pur,red}-{1..3}",
      "sprites/jugs/center-color-alpha",
      "sprites/jugs/center-arrow-{blu,grn,ind,org,pur,red}-{1,2}",
      "sprites/jugs/center-color-black",
      "sprites/jugs/center-color-black-alpha",
      "sprites/jugs/{piece-line,piece-fill-highlight}",
      "sprites/tutorials/piece-highlight",
      "sprites/tutorials/arrow-{1..4}",
      // The timer.
      "sprites/jugs/timer-center-{top,topa,tick,tick2,tick-g,tick2-g,arrow}",
      "sprites/jugs/timer-alert-red",
      // Banners, boxes and the end of a level.
      "backgrounds/msg-{nomove,timeup,expert}",
      "backgrounds/msg-{nomove,timeup,expert}-a",
      "buttons/{scorebox,scorebox-g,buttondown}",
      "backgrounds/ends-paper-{1,1a}",
      "backgrounds/black-1",
      "sprites/jugs/{jug-glow-ends,lightsfare-2,jug-jewel-yel,jug-jewel-blu}",
      // The tutorial's box.
      "backgrounds/longdialog",
      "sprites/tutorials/{cont-btn-up,cont-btn-down}",
      "cursor/cursor",
  };
  std::vector<std::string> names;
  // Names come out pattern by pattern in list order, with each pattern's names in SpellOut's
  // order.
  for (const char* pattern : patterns) names = Joined(names, SpellOut(pattern));
  return names;
}

std::vector<PreloadFetch> PreloadFetches() {
  std::vector<PreloadFetch> fetches;
  // A single fetch reads only the picture it is named after; a masked fetch reads the picture and
  // then its alpha picture.
  auto single = [&](const std::string& name) { fetches.push_back({name, {name}}); };
  auto masked = [&](const std::string& name, const std::string& alpha) { fetches.push_back({name, {name, alpha}}); };
  for (const char* name :
       {"sprites/piece-spark-a8", "buttons/scorebox", "buttons/buttondown", "buttons/scorebox-g",
        "sprites/jugs/piece-fill-highlight", "sprites/tutorials/cont-btn-up", "sprites/tutorials/cont-btn-down",
        "sprites/tutorials/piece-highlight", "sprites/jugs/jug-jewel-yel", "sprites/jugs/jug-jewel-blu",
        "sprites/jugs/jug-glow-ends", "sprites/jugs/lightsfare-2"}) {
    single(name);
  }
  masked("backgrounds/ends-paper-1", "backgrounds/ends-paper-1a");
  for (const char* name :
       {"backgrounds/black-1", "sprites/blockers/piece-block12", "sprites/blockers/piece-blockers-darken",
        "sprites/blockers/piece-blockers-alert", "sprites/piece-grow12", "sprites/piece-edge-glow",
        "sprites/piece-gear", "sprites/piece-lock-glow", "sprites/piece-gear-glow", "sprites/piece-white",
        "backgrounds/longdialog", "sprites/jugs/piece-line"}) {
    single(name);
  }
  masked("sprites/jugs/timer-center-top", "sprites/jugs/timer-center-topa");
  for (const char* name :
       {"sprites/jugs/timer-center-tick", "sprites/jugs/timer-center-tick2", "sprites/jugs/timer-center-tick-g",
        "sprites/jugs/timer-center-tick2-g", "sprites/jugs/timer-alert-red", "sprites/jugs/timer-center-arrow"}) {
    single(name);
  }
  masked("sprites/jugs/center-color-black", "sprites/jugs/center-color-black-alpha");
  for (const char* kind : {"expert", "timeup", "nomove"}) {
    masked(std::string("backgrounds/msg-") + kind, std::string("backgrounds/msg-") + kind + "-a");
  }
  // From here on the fetch name need not be a file: several are %d patterns that stand for their
  // numbered frames, and some name a set whose files carry other names.
  fetches.push_back({"sprites/piece-lock", {"sprites/piece-lock", "sprites/piece-lock-1"}});
  for (const char* bomb : {"cbomb", "rbomb", "clbomb", "ccbomb", "tbomb"}) {
    const std::string pattern = std::string("sprites/piece-powerup-") + bomb + "-%d";
    fetches.push_back({pattern, Frames(pattern, 1, 1)});
  }
  // The fetch name and its files differ here: the name uses blockers/breaks, while the files are
  // piece-breaks-a1 to a6.
  fetches.push_back({"sprites/blockers/breaks-%d", Frames("sprites/piece-breaks-a%d", 1, 6)});
  for (const char* colour : kPieceColours) {
    const std::string pattern = std::string("sprites/jugs/center-color-") + colour + "-%d";
    // Each colour slice reads its three frames and then the shared alpha picture; the arrows below
    // read two frames and the same alpha.
    fetches.push_back({pattern, Joined(Frames(pattern, 1, 3), {"sprites/jugs/center-color-alpha"})});
  }
  for (const char* colour : kPieceColours) {
    const std::string pattern = std::string("sprites/jugs/center-arrow-") + colour + "-%d";
    fetches.push_back({pattern, Joined(Frames(pattern, 1, 2), {"sprites/jugs/center-color-alpha"})});
  }
  fetches.push_back({"sprites/enery-filling-%d", Frames("sprites/enery-filling-%d", 1, 8)});
  for (const char* colour : kPieceColours) {
    const std::string pattern = std::string("sprites/piece-") + colour + "-%d";
    fetches.push_back({pattern, Frames(pattern, 1, 1)});
  }
  fetches.push_back({"sprites/tutorials/arrow-%d", Frames("sprites/tutorials/arrow-%d", 1, 4)});
  fetches.push_back({"sprites/piece-powerup-abomb-%d", Frames("sprites/piece-powerup-abomb-%d", 1, 1)});
  fetches.push_back({"sprites/blockers/counter/piece-blockers-ani",
                     {"sprites/blockers/counter/piece-blockers-50", "sprites/blockers/counter/piece-blockers-100"}});
  fetches.push_back({"sprites/piece-counter-%d", Frames("sprites/piece-counter-%d", 1, 9)});
  fetches.push_back({"sprites/abomb-exp", Frames("sprites/abomb-exp-%d", 1, 8)});
  for (const char* colour : kPieceColours) {
    // Every colour's blast reads the same seven files: the grey break picture, then break frames 1
    // to 6.
    fetches.push_back({std::string("sprites/areabomb-exp-") + colour,
                       Joined({"sprites/piece-breaks-grey"}, Frames("sprites/piece-breaks-a%d", 1, 6))});
  }
  for (const char* colour : kPieceColours) {
    const std::string name = std::string("sprites/piece-spark-") + colour;
    // Each spark reads its colour picture and then the eight shared spark frames, nine files in
    // all.
    fetches.push_back({name, Joined({name}, Frames("sprites/piece-spark-a%d", 1, 8))});
  }
  return fetches;
}

std::vector<std::pair<std::string, std::string>> MaskedPictures() {
  // Pairs are (picture, mask picture), and one mask may appear in many pairs.
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"backgrounds/ends-paper-1", "backgrounds/ends-paper-1a"},
      {"sprites/jugs/timer-center-top", "sprites/jugs/timer-center-topa"},
      {"sprites/jugs/center-color-black", "sprites/jugs/center-color-black-alpha"},
  };
  for (const char* kind : {"nomove", "timeup", "expert"}) {
    pairs.push_back({std::string("backgrounds/msg-") + kind, std::string("backgrounds/msg-") + kind + "-a"});
  }
  // Eighteen colour slices (6 colours × 3) and twelve arrows (6 × 2) all share one alpha picture.
  const std::vector<std::string> slices =
      Joined(SpellOut("sprites/jugs/center-color-{blu,grn,ind,org,pur,red}-{1..3}"),
             SpellOut("sprites/jugs/center-arrow-{blu,grn,ind,org,pur,red}-{1,2}"));
  for (const std::string& slice : slices) pairs.push_back({slice, "sprites/jugs/center-color-alpha"});
  // The sparks and the blasts of area bombs: one colour picture through
  // frames of coverage.
  for (const std::string& frame : SpellOut("sprites/piece-spark-a{1..8}")) {
    // Frames form the outer loop, so the 48 pairs run frame by frame, with all six colours for
    // each frame.
    for (const char* colour : kPieceColours) pairs.push_back({std::string("sprites/piece-spark-") + colour, frame});
  }
  for (const std::string& frame : SpellOut("sprites/piece-breaks-a{1..6}")) {
    pairs.push_back({"sprites/piece-breaks-grey", frame});
  }
  // Three fixed pairs, three messages, 30 slices, 48 sparks and 6 breaks make 90 pairs.
  return pairs;
}
