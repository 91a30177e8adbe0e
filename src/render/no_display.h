// What the player is told when the game gets no window, so that the advice
// fits the case: a session without a display, an X server out of reach, a
// Wayland session, or a video driver asked for that cannot show OpenGL.
#pragma once

#include <string>

// From SDL's error, the video driver SDL started ("" when none could), and
// the values of SDL_VIDEODRIVER, DISPLAY and WAYLAND_DISPLAY (null when
// unset). Pure, so every case is tested without a display.
std::string noDisplayMessage(const std::string& error, const std::string& driverStarted,
                             const char* driverAsked, const char* display,
                             const char* waylandDisplay);
