/*
 * Hands text to the system clipboard and copies it back out, freeing SDL's buffer and turning null
 * into an empty string.
 */
#include "app/sdl/sdl_clipboard.h"

#include <SDL2/SDL.h>

#include "runtime/log.h"

namespace app {

void SdlClipboard::setText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) rt::logMessage(std::string("clipboard: ") + SDL_GetError());
}

std::string SdlClipboard::text() const {
  char* t = SDL_GetClipboardText();
  std::string out = t ? t : "";
  SDL_free(t);
  return out;
}

}  // namespace app
