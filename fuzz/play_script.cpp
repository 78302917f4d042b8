// The play-script reader (docs/script.md): any text ends with a clean result, its lines run or
// refused with a message, never thrown on. The runtime has no frame rate, so the waits a script
// asks for cost nothing.
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/headless/HeadlessDriver.h"
#include "app/headless/ScriptRunner.h"
#include "runtime/clip.h"
#include "support/fuzz_input.h"

namespace {

// A stage with a clip and a button in it, for the paths a script names.
const char* const kLibrary = R"({
  "symbols": {
    "ButtonMC": {"frames": 2, "labels": {"2": "DOWN"}, "draw": [{"rect": [0, 0, 100, 60], "fill": "#ff8000"}]},
    "SceneMC": {"frames": 10, "labels": {"5": "HALF"},
                "children": [{"symbol": "ButtonMC", "name": "_startBtn", "x": 100, "y": 200},
                             {"text": {"text": "hi", "size": 20, "width": 100}, "name": "_msgTxt"}]}
  }
})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rt::Runtime runtime;
  runtime.setFrameRate(0);
  runtime.library().loadJson(nlohmann::json::parse(kLibrary), "fuzz.json");
  auto scene = runtime.library().create("SceneMC");
  scene->setName("_sceneMC");
  runtime.stage().addChild(scene);
  app::HeadlessDriver driver(runtime);
  app::ScriptRunner runner(driver);
  std::ostringstream out, err;
  int rc = runner.run(fuzz::text(data, size), "fuzz.txt", out, err);
  if (rc != 0 && err.str().empty()) fuzz::broken();  // a refused script says why
  return 0;
}
