/*
 * Copies SDL's clipboard text into a string before freeing SDL's buffer, and passes text back
 * zero-terminated.
 */
#include "runtime/device/InputClipboard.h"

#include <SDL.h>

namespace rt {

std::string InputClipboard::Get() {
  char* text = SDL_GetClipboardText();  // never null; "" on failure
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void InputClipboard::Set(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

}  // namespace rt
