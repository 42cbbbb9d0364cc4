/*
 * Turns key names and text into SDL events and hands them straight to the window's HandleEvent,
 * without SDL's event queue. A key name first loses its modifier prefixes, which become the
 * event's modifier bits, and the rest is looked up as a keycode. Known runs the same two steps, so
 * it accepts just the names that Key can resolve.
 */
#include "Keyboard.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <cstring>

#include "runtime/device/Window.h"

namespace drive {

namespace {

struct NamedKey {
  std::string_view name;
  SDL_Keycode code;
};

constexpr std::array<NamedKey, 16> KEYS = {{
    {"Enter", SDLK_RETURN},
    {"Escape", SDLK_ESCAPE},
    {"Back", SDLK_AC_BACK},
    {"Tab", SDLK_TAB},
    {"Backspace", SDLK_BACKSPACE},
    {"Delete", SDLK_DELETE},
    {"Left", SDLK_LEFT},
    {"Right", SDLK_RIGHT},
    {"Up", SDLK_UP},
    {"Down", SDLK_DOWN},
    {"Home", SDLK_HOME},
    {"End", SDLK_END},
    {"PageUp", SDLK_PAGEUP},
    {"PageDown", SDLK_PAGEDOWN},
    {"Space", SDLK_SPACE},
    {"Menu", SDLK_MENU},
}};

SDL_Keycode CodeOf(std::string_view name) {
  for (const NamedKey& key : KEYS)
    if (key.name == name) return key.code;
  // SDL's letter keycodes are the lower-case characters, so "A" and "a" give the same key, neither
  // with Shift.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(name[0])));
  return SDLK_UNKNOWN;
}

/// The length of the longest prefix of `text` that fits `room` bytes and ends between two
/// UTF-8 sequences.
size_t PieceLength(std::string_view text, size_t room) {
  if (text.size() <= room) return text.size();
  // text[length] is the first byte left out; while it is a continuation byte, the cut would split
  // a character. With room 31 and a two-byte character at bytes 30 and 31, the piece ends at 30.
  size_t length = room;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

struct Modifier {
  std::string_view prefix;
  uint16_t mod;
};

constexpr std::array<Modifier, 3> MODIFIERS = {{{"Ctrl+", KMOD_LCTRL}, {"Shift+", KMOD_LSHIFT}, {"Alt+", KMOD_LALT}}};

/// Takes the modifiers off the front of a name ("Ctrl+Shift+a").
uint16_t TakeModifiers(std::string_view& name) {
  uint16_t mods = 0;
  // Repeats until a round strips nothing, so the prefixes may come in any order.
  for (bool more = true; more;) {
    more = false;
    for (const Modifier& modifier : MODIFIERS) {
      // The name must be longer than the prefix, so a bare "Ctrl+" stays whole and resolves to no
      // key.
      if (name.size() <= modifier.prefix.size() || !name.starts_with(modifier.prefix)) continue;
      mods |= modifier.mod;
      name.remove_prefix(modifier.prefix.size());
      more = true;
    }
  }
  return mods;
}

}  // namespace

bool Keyboard::Known(std::string_view name) {
  TakeModifiers(name);
  return CodeOf(name) != SDLK_UNKNOWN;
}

void Keyboard::Key(rt::Window& window, std::string_view name, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = window.Id();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // Must run before CodeOf, since it strips the prefixes from name itself.
  event.key.keysym.mod = TakeModifiers(name);
  event.key.keysym.sym = CodeOf(name);
  event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
  window.HandleEvent(event);
}

void Keyboard::Type(rt::Window& window, std::string_view text) {
  constexpr size_t ROOM = sizeof(SDL_TextInputEvent::text) - 1;
  while (!text.empty()) {
    const size_t length = PieceLength(text, ROOM);
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window.Id();
    // The zeroed event and the byte kept back by ROOM leave the text null-terminated.
    std::memcpy(event.text.text, text.data(), length);
    window.HandleEvent(event);
    text.remove_prefix(length);
  }
}

}  // namespace drive
