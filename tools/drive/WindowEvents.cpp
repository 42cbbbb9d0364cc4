#include "WindowEvents.h"

#include <SDL.h>

#include "runtime/device/Window.h"

namespace drive {

namespace {

void Send(rt::Window& window, SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = window.Id();
  event.window.event = static_cast<Uint8>(id);
  event.window.data1 = data1;
  event.window.data2 = data2;
  window.HandleEvent(event);
}

}  // namespace

void WindowEvents::Resize(rt::Window& window, int width, int height) {
  // The window itself takes the size, so that its drawing surface has it too; SDL then tells
  // the window through its own events. A video driver that tells nothing is told here.
  if (SDL_Window* sdl = SDL_GetWindowFromID(window.Id())) SDL_SetWindowSize(sdl, width, height);
  window.Poll();
  if (window.Width() != width || window.Height() != height) Send(window, SDL_WINDOWEVENT_SIZE_CHANGED, width, height);
}

void WindowEvents::SetActive(rt::Window& window, bool active) {
  Send(window, active ? SDL_WINDOWEVENT_RESTORED : SDL_WINDOWEVENT_MINIMIZED);
}

}  // namespace drive
