// Where the game's fixed-size picture sits on a video surface of any size:
// the largest rectangle of the picture's shape that fits, centred, with
// black bars beside or above and below it. Pure arithmetic, no SDL.
#pragma once

// In surface pixels, counted from the surface's top-left corner.
struct Letterbox {
    int left;
    int top;
    int width;
    int height;
};

// A rectangle of pixels, counted from the top-left corner; nothing when its
// width or height is 0.
struct PixelRect {
    int left;
    int top;
    int width;
    int height;
};

// The pixels the two have in common.
PixelRect intersection(const PixelRect& a, const PixelRect& b);

// The row of the bottom edge of `rect`, in an area `areaHeight` pixels high,
// counted up from the area's bottom: its y as OpenGL counts, whose rows run
// bottom-up.
int bottomUpY(const PixelRect& rect, int areaHeight);

struct GamePoint {
    int x;
    int y;
};

// The picture is screenWidth by screenHeight (support/layout.h); a surface
// of that very size gets the whole of it.
Letterbox fitLetterbox(int surfaceWidth, int surfaceHeight);

// The game pixel shown at surface pixel (x, y): the one under the surface
// pixel's centre. A point in a bar is taken to the nearest edge of the
// picture, as a pointer leaving a window last reports its edge.
GamePoint surfaceToGame(const Letterbox& box, int x, int y);

// The surface pixels that show the game pixels of `rect` and of the game
// pixels around it, which a scaled picture's filtering blends in; within
// the letterbox.
PixelRect gameRectOnSurface(const Letterbox& box, const PixelRect& rect);
