#pragma once

#include <SDL2/SDL_video.h>

namespace morvidan {

// Whether a window manager is there to make the window fill the screen when
// SDL asks for full screen. A bare X server (a kiosk, a virtual display) has
// none, and the window would stay as it is while SDL drew for the whole
// screen. Other systems are taken at SDL's word.
bool windowManagerFillsScreen(SDL_Window* window);

// A message SDL sends to one of its own windows (the wake-up of an event
// wait) can reach the server after the window is gone; Xlib's own handler
// would end the program for that error. Every other error still goes to it.
// Called before SDL starts: SDL keeps the handler it finds and puts it back
// when it quits, before its last connection's queued messages reach the server.
void forgiveMessagesToGoneWindows();

}  // namespace morvidan
