#pragma once
#include <exception>

namespace rt {

// The last guard where the runtime hands an event to the game (an HTTP reply, a timer tick, a
// sound's end, a lifecycle notice, whatever an event source delivers): an exception that gets
// out of the handler is logged, one line, and dropped, so that nothing from outside can end
// the frame loop. Handlers still deal with the failures they expect; this is for the rest.
void logDroppedEvent(const char* what, const char* why);

template <class Handler>
void guardEvent(const char* what, Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& e) {
    logDroppedEvent(what, e.what());
  } catch (...) {
    logDroppedEvent(what, "an exception of unknown type");
  }
}

}  // namespace rt
