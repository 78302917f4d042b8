// Broken asset-library data: every field given a wrong type, a number out of its range, and
// symbols placed inside themselves. Each gives a message naming the file and the entry, the
// entry is left out whole, and the rest of the library loads and builds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runtime/bounded_json.h"
#include "runtime/library.h"

namespace {

using nlohmann::json;

// Feeds broken library data to the loader and checks three things together: the exact complaint,
// the loss of the broken entry alone, and the health of what stands beside it. One table drives
// the single-field faults, each put into a fresh document of good entries; separate tests take the
// frame rate, whole sections, nesting depth and symbols that contain themselves. Errors come back
// as a list of strings from loadJson or loadText, so the wording of the messages is part of what
// is pinned here.
struct BadEntry {
  const char* section;   // "bitmaps", "sounds" or "symbols"
  const char* entry;     // the broken entry's JSON
  const char* message;   // a part of the message that follows "bad.json: BAD: "
};

// A good neighbour of each kind, which must load beside the broken entry.
json goodNeighbours() {
  // GoodMC places GOOD_BMP under the name "_b", so building GoodMC later shows that the bitmap and
  // the link between the two survived, not just that the names are known.
  return json::parse(R"({
    "bitmaps": {"GOOD_BMP": {"width": 10, "height": 10}},
    "sounds": {"SE_GOOD": {"tone": 440, "ms": 100}},
    "symbols": {"GoodMC": {"frames": 2, "children": [{"bitmap": "GOOD_BMP", "name": "_b"}]}}
  })");
}

// Each row should hold one fault only, since any message that fits satisfies the test. Values such
// as 1e12 and 99999999999 don't fit a 32-bit int, and 1e300 fits no integer type, so a range check
// made after converting could not be relied on. Other rows sit right at an edge: "gotoStop 4" is
// one past a symbol of 3 frames, and a "frames" range starting at 0 fails because frames count
// from 1.
const BadEntry kBadEntries[] = {
    // bitmaps
    {"bitmaps", R"("just text")", "a bitmap must be an object"},
    {"bitmaps", R"({"width": "x", "height": 10})", "\"width\" must be a whole number"},
    {"bitmaps", R"({"width": 100000, "height": 100000})", "\"width\" must be a whole number from 1 to 4096"},
    {"bitmaps", R"({"width": 10, "height": 10.5})", "\"height\" must be a whole number"},
    {"bitmaps", R"({"width": 10, "height": 10, "fill": 5})", "bad colour in \"fill\""},
    {"bitmaps", R"({"width": 10, "height": 10, "border": "red"})", "bad colour in \"border\""},
    {"bitmaps", R"({"width": 10, "height": 10, "captionColor": true})", "bad colour in \"captionColor\""},
    {"bitmaps", R"({"width": 10, "height": 10, "caption": 5})", "\"caption\" must be a text"},
    {"bitmaps", R"({"width": 10, "height": 10, "captionSize": "big"})", "\"captionSize\" must be a number"},
    {"bitmaps", R"({"width": 10, "height": 10, "captionSize": 1e9})", "\"captionSize\" must be from 1 to 400"},
    {"bitmaps", R"({"file": 3})", "\"file\" must be a text"},
    // sounds
    {"sounds", R"([1, 2])", "a sound must be an object"},
    {"sounds", R"({"tone": "la"})", "\"tone\" must be a number"},
    {"sounds", R"({"tone": 1e300})", "\"tone\" must be from 1 to 20000"},
    {"sounds", R"({"ms": "long"})", "\"ms\" must be a number"},
    {"sounds", R"({"ms": 1e12})", "\"ms\" must be from 1 to 3600000"},
    {"sounds", R"({"music": "no"})", "\"music\" must be true or false"},
    {"sounds", R"({"file": 3})", "\"file\" must be a text"},
    // symbols
    {"symbols", R"({"frames": "abc"})", "\"frames\" must be a whole number"},
    {"symbols", R"({"frames": 1e12})", "\"frames\" must be a whole number from 1 to 100000"},
    {"symbols", R"({"frames": 99999999999})", "\"frames\" must be a whole number from 1 to 100000"},
    {"symbols", R"({"labels": ["A"]})", "\"labels\" must be an object by frame"},
    {"symbols", R"({"labels": {"99999999999": "A"}})", "bad label at frame 99999999999"},
    {"symbols", R"({"labels": {"1": 5}})", "bad label at frame 1"},
    {"symbols", R"({"actions": "stop"})", "\"actions\" must be an object by frame"},
    {"symbols", R"({"actions": {"1": "stop"}})", "bad actions at frame 1"},
    {"symbols", R"({"actions": {"1": [5]}})", "frame 1: unknown action 5"},
    {"symbols", R"({"frames": 3, "actions": {"1": ["goto 99999999999"]}})", "frame 1: jump past the last frame (3)"},
    {"symbols", R"({"frames": 3, "actions": {"1": ["gotoStop 4"]}})", "frame 1: jump past the last frame (3)"},
    {"symbols", R"({"draw": {"rect": [0, 0, 1, 1]}})", "\"draw\" must be a list"},
    {"symbols", R"({"draw": [5]})", "a drawing must be an object"},
    {"symbols", R"({"draw": [{"rect": [0, "x", 10, 10]}]})", "a drawing needs rect [x, y, w, h]"},
    {"symbols", R"({"draw": [{"rect": [0, 0, -5, 10]}]})", "a drawing needs rect [x, y, w, h]"},
    {"symbols", R"({"draw": [{"rect": [0, 0, 1e300, 10]}]})", "a drawing needs rect [x, y, w, h]"},
    {"symbols", R"({"draw": [{"rect": [0, 0, 10]}]})", "a drawing needs rect [x, y, w, h]"},
    {"symbols", R"({"draw": [{"rect": [0, 0, 10, 10], "fill": 5}]})", "bad colour in \"fill\""},
    {"symbols", R"({"draw": [{"rect": [0, 0, 10, 10], "border": []}]})", "bad colour in \"border\""},
    {"symbols", R"({"draw": [{"rect": [0, 0, 10, 10], "captionColor": "#12"}]})", "bad colour in \"captionColor\""},
    {"symbols", R"({"draw": [{"rect": [0, 0, 10, 10], "caption": {}}]})", "\"caption\" must be a text"},
    {"symbols", R"({"draw": [{"rect": [0, 0, 10, 10], "captionSize": "x"}]})", "\"captionSize\" must be a number"},
    {"symbols", R"({"draw": [{"rect": [0, 0, 10, 10], "captionSize": -3}]})", "\"captionSize\" must be from 1 to 400"},
    {"symbols", R"({"draw": [{"rect": [0, 0, 10, 10], "bitmap": 5}]})", "\"bitmap\" must be a text"},
    {"symbols", R"({"draw": [{"rect": [0, 0, 10, 10], "frames": "all"}]})", "\"frames\" must be [from, to]"},
    {"symbols", R"({"draw": [{"rect": [0, 0, 10, 10], "frames": [1, 1e12]}]})", "\"frames\" must be [from, to]"},
    {"symbols", R"({"children": {"symbol": "GoodMC"}})", "\"children\" must be a list"},
    {"symbols", R"({"children": [5]})", "a child must be an object"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "name": 5}]})", "\"name\" must be a text"},
    {"symbols", R"({"children": [{"symbol": 5}]})", "\"symbol\" must be a text"},
    {"symbols", R"({"children": [{"bitmap": 5}]})", "\"bitmap\" must be a text"},
    {"symbols", R"({"children": [{"text": 5}]})", "\"text\" must be an object"},
    {"symbols", R"({"children": [{"text": {"text": 5}}]})", "\"text\" must be a text"},
    {"symbols", R"({"children": [{"text": {"size": "x"}}]})", "\"size\" must be a number"},
    {"symbols", R"({"children": [{"text": {"size": 1e9}}]})", "\"size\" must be from 1 to 400"},
    {"symbols", R"({"children": [{"text": {"width": "x"}}]})", "\"width\" must be a number"},
    {"symbols", R"({"children": [{"text": {"width": -1}}]})", "\"width\" must be from 0 to 100000"},
    {"symbols", R"({"children": [{"text": {"wrap": "no"}}]})", "\"wrap\" must be true or false"},
    {"symbols", R"({"children": [{"text": {"align": 5}}]})", "\"align\" must be a text"},
    {"symbols", R"({"children": [{"text": {"align": "middle"}}]})", "\"align\" must be left, center or right"},
    {"symbols", R"({"children": [{"text": {"color": 5}}]})", "bad colour in \"color\""},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "x": "x"}]})", "\"x\" must be a number"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "x": 1e300}]})", "\"x\" must be from -100000 to 100000"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "y": null}]})", "\"y\" must be a number"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "y": -1e7}]})", "\"y\" must be from -100000 to 100000"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "scale": "2"}]})", "\"scale\" must be a number"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "scale": 1e6}]})", "\"scale\" must be from -1000 to 1000"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "scaleX": []}]})", "\"scaleX\" must be a number"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "scaleY": -1e6}]})", "\"scaleY\" must be from -1000 to 1000"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "rotation": "90"}]})", "\"rotation\" must be a number"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "rotation": 1e300}]})", "\"rotation\" must be from"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "alpha": "x"}]})", "\"alpha\" must be a number"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "alpha": 5}]})", "\"alpha\" must be from 0 to 1"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "visible": "no"}]})", "\"visible\" must be true or false"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "frames": [0, 1]}]})", "\"frames\" must be [from, to]"},
    {"symbols", R"({"children": [{"symbol": "GoodMC", "frames": 99999999999}]})", "\"frames\" must be [from, to]"},
};

// Any section other than "bitmaps" and "sounds" is looked up as a symbol, so a new kind of entry
// needs its own branch here; without one the check that the entry was left out would pass for the
// wrong reason.
bool holds(const rt::Library& lib, const std::string& section, const std::string& name) {
  if (section == "bitmaps") return lib.hasBitmap(name);
  if (section == "sounds") return lib.hasSound(name);
  return lib.hasSymbol(name);
}

TEST(LibraryMalformedTest, EveryBrokenFieldIsNamedAndTheRestLoads) {
  for (const BadEntry& bad : kBadEntries) {
    SCOPED_TRACE(std::string(bad.section) + " " + bad.entry);
    // A new document and library for each row keep one row's fault from showing up in the errors
    // of the next.
    json doc = goodNeighbours();
    // The names must differ from those of the good neighbours, or the broken entry would overwrite
    // a good one and the checks on the rest would fail.
    const std::string name = std::string(bad.section) == "bitmaps" ? "BAD_BMP" : std::string(bad.section) == "sounds" ? "SE_BAD" : "BadMC";
    // The row's own JSON is parsed here, outside the no-throw check, so a typing slip in the table
    // shows as an exception of the test and not of the loader.
    doc[bad.section][name] = json::parse(bad.entry);
    rt::Library lib;
    std::vector<std::string> errors;
    // The JSON library throws a type_error when a value is read as the wrong type; the loader has
    // to turn that into a message. A failed ASSERT returns from the whole test, so the rows after
    // it are not tried.
    ASSERT_NO_THROW(errors = lib.loadJson(doc, "bad.json"));
    ASSERT_FALSE(errors.empty());
    // The message names the file and the entry (and, inside a symbol, the child).
    const std::string at = "bad.json: " + name + ": ";
    bool found = false;
    // rfind with position 0 can match only at the start, so the message must begin with the file
    // and entry. The row's text may come anywhere after that, which leaves room for the child's
    // place in between: a bad "x" is found whether or not the child is described before it.
    for (auto& e : errors) found = found || (e.rfind(at, 0) == 0 && e.find(bad.message) != std::string::npos);
    EXPECT_TRUE(found) << "wanted \"" << at << "..." << bad.message << "\", got \"" << errors.front() << "\"";
    EXPECT_FALSE(holds(lib, bad.section, name)) << "a broken entry is left out whole";
    EXPECT_TRUE(lib.hasBitmap("GOOD_BMP") && lib.hasSound("SE_GOOD") && lib.hasSymbol("GoodMC"));
    auto good = lib.create("GoodMC");
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->find<rt::DisplayObject>("_b"));
    // Asking for the broken name must give null, not a clip built from the fields that came before
    // the bad one.
    EXPECT_EQ(lib.create(name), nullptr);
  }
}

// Each bad rate must give exactly one error and leave 24 in force. The list covers a positive rate
// that is too small (0.001), zero, a negative, one too large, and two values that are no number.
TEST(LibraryMalformedTest, AFrameRateOutOfRangeKeepsTheDefault) {
  for (const char* rate : {"0.001", "0", "-24", "1e9", "\"fast\"", "null"}) {
    SCOPED_TRACE(rate);
    rt::Library lib;
    // The rate is pasted into the text as raw JSON, which is why "fast" carries its own quotes: it
    // arrives as a string, while null arrives as a JSON null.
    auto errors = lib.loadJson(json::parse(std::string(R"({"frameRate": )") + rate + "}"), "rate.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("rate.json: \"frameRate\" must be", 0), 0u) << errors[0];
    EXPECT_EQ(lib.frameRate(), 24);
  }
  // A rate within range must replace the default, or the loop above would also pass with a loader
  // that ignored the field.
  rt::Library lib;
  EXPECT_TRUE(lib.loadJson(json::parse(R"({"frameRate": 30})"), "rate.json").empty());
  EXPECT_EQ(lib.frameRate(), 30);
}

// The whole list is compared, so a wrong section must not stop the check of the next ones, and the
// order bitmaps, sounds, symbols counts too.
TEST(LibraryMalformedTest, ASectionOfTheWrongShapeIsNamed) {
  rt::Library lib;
  auto errors = lib.loadJson(json::parse(R"({"bitmaps": [1], "sounds": "x", "symbols": 5})"), "shape.json");
  EXPECT_EQ(errors, (std::vector<std::string>{"shape.json: \"bitmaps\" must be an object of named entries",
                                               "shape.json: \"sounds\" must be an object of named entries",
                                               "shape.json: \"symbols\" must be an object of named entries"}));
}

TEST(LibraryMalformedTest, AFileNestedTooDeepIsRefusedWhole) {
  // Deep enough to run the stack out when a message describes the value; within bounds it loads.
  auto nested = [](int levels) {
    // Three objects surround the arrays: the document, "symbols" and "S". So kMaxJsonDepth - 4
    // arrays reach a depth of kMaxJsonDepth - 1, one level inside the limit; with a limit of 64
    // that is 60 + 3 = 63. Changing the wrapper's nesting changes this sum.
    return R"({"symbols": {"S": {"frames": 1, "x": )" + std::string(levels, '[') + std::string(levels, ']') + "}}}";
  };
  rt::Library lib;
  // The text goes in through loadText, so the refusal covers the parsing as well. One message is
  // the entire result, and no symbol of the file is kept, although "S" is sound apart from its
  // deep "x".
  EXPECT_EQ(lib.loadText(nested(100000), "deep.json"), std::vector<std::string>{"deep.json: nested deeper than 64 levels"});
  EXPECT_FALSE(lib.hasSymbol("S"));
  // "x" is not a field of a symbol, and the empty error list shows that an unknown key is let
  // through.
  EXPECT_TRUE(lib.loadText(nested(rt::kMaxJsonDepth - 4), "fine.json").empty());
  EXPECT_TRUE(lib.hasSymbol("S"));
  EXPECT_EQ(lib.loadText("{ not json", "broken.json"), std::vector<std::string>{"broken.json: not valid JSON"});
}

// One ring of symbols and its expected outcome. `symbols` is the JSON of the "symbols" section
// alone, which the test wraps into a document; `message` is compared whole, not as a part. `left`
// names symbols that refer to the ring yet must stay usable.
struct Loop {
  const char* name;
  const char* symbols;
  std::vector<std::string> left;  // symbols that still load
  const char* message;
};

// Taking out one symbol is enough to open a ring, so only AMC goes in each case. In AMC > BMC >
// AMC, BMC stays and merely places a symbol that no longer exists. DMC places BMC twice side by
// side, which is no ring and must not be taken for one.
TEST(LibraryMalformedTest, ASymbolPlacedInsideItselfIsLeftOut) {
  const Loop loops[] = {
      {"itself", R"({"AMC": {"children": [{"symbol": "AMC", "name": "_a"}]}})", {}, "x.json: AMC: placed inside itself (AMC > AMC)"},
      {"through another",
       R"({"AMC": {"children": [{"symbol": "BMC", "name": "_b"}]}, "BMC": {"children": [{"symbol": "AMC", "name": "_a"}]}})",
       {"BMC"}, "x.json: AMC: placed inside itself (AMC > BMC > AMC)"},
      {"on a later frame, three deep",
       R"({"AMC": {"frames": 5, "children": [{"symbol": "BMC", "name": "_b", "frames": [4, 5]}]},
           "BMC": {"children": [{"symbol": "CMC", "name": "_c"}]},
           "CMC": {"children": [{"symbol": "AMC", "name": "_a"}]},
           "DMC": {"children": [{"symbol": "BMC", "name": "_b"}, {"symbol": "BMC", "name": "_b2"}]}})",
       {"BMC", "CMC", "DMC"}, "x.json: AMC: placed inside itself (AMC > BMC > CMC > AMC)"},
  };
  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop.name);
    rt::Library lib;
    auto errors = lib.loadJson(json::parse(std::string(R"({"symbols": )") + loop.symbols + "}"), "x.json");
    // Exact equality also proves that the symbols left behind raise no second error for their lost
    // child; links to missing symbols are reported by validate(), not by the load.
    EXPECT_EQ(errors, std::vector<std::string>{loop.message});
    EXPECT_FALSE(lib.hasSymbol("AMC"));
    for (auto& name : loop.left) {
      EXPECT_TRUE(lib.hasSymbol(name)) << name;
      auto clip = lib.create(name);
      ASSERT_TRUE(clip);
      // Building and then moving to the last frame must both get through, even where a child's
      // symbol has been left out.
      clip->gotoAndStop(clip->totalFrames());
    }
  }
}

// a.json names BMC before any file defines it, which is no error of the load. The ring exists only
// once b.json brings BMC, so the check must look at symbols already loaded as well as the new
// ones. The newcomer is refused and the message starts from it; AMC stays and must still build
// with its child missing.
TEST(LibraryMalformedTest, ALoopClosedByALaterFileIsLeftOutThere) {
  rt::Library lib;
  EXPECT_TRUE(lib.loadJson(json::parse(R"({"symbols": {"AMC": {"children": [{"symbol": "BMC", "name": "_b"}]}}})"), "a.json").empty());
  auto errors = lib.loadJson(json::parse(R"({"symbols": {"BMC": {"children": [{"symbol": "AMC", "name": "_a"}]}}})"), "b.json");
  EXPECT_EQ(errors, std::vector<std::string>{"b.json: BMC: placed inside itself (BMC > AMC > BMC)"});
  ASSERT_TRUE(lib.create("AMC"));
}

// addSymbol takes a finished Timeline and never passes through loadJson, where the other tests see
// rings refused. So create() has to stop the recursion by itself: the outer clip is built and the
// placement of SelfMC inside it yields no child, hence 0 children.
TEST(LibraryMalformedTest, ASymbolAddedByCodeInsideItselfIsBuiltOnce) {
  rt::Library lib;
  rt::Timeline t;
  t.symbol = "SelfMC";
  rt::Placement p;
  p.name = "_self";
  p.symbol = "SelfMC";
  t.placements.push_back(p);
  lib.addSymbol(t);
  auto clip = lib.create("SelfMC");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->numChildren(), 0u);
}

}  // namespace
