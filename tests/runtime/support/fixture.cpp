/*
 * Loads the library at construction, before place() is called; place() returns null, attaching
 * nothing, when creation yields null.
 */
#include "support/fixture.h"

RuntimeFixture::RuntimeFixture() {
  loadErrors = runtime->library().loadDirectory(std::string(ZANPO_TEST_DATA_DIR) + "/library");
  runtime->setFrameRate(24);
}

rt::ClipPtr RuntimeFixture::place(const std::string& symbol) {
  auto c = runtime->library().create(symbol);
  if (c) runtime->stage().addChild(c);
  return c;
}
