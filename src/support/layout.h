// Where things sit in the 800 by 600 window, in window pixels with y growing
// downward. The generated pictures leave room for these places and put the
// button faces and labels behind them: tools/media/layout.py mirrors every
// value here, and a test of the media holds the two together.
#pragma once

// A rectangle with its left and top edges inside and its right and bottom
// edges outside, as the pictures' boxes are drawn.
struct ScreenBox {
    int left;
    int top;
    int right;
    int bottom;
};

inline bool inBox(const ScreenBox& box, int x, int y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// The game's own picture: the window's size, and the unit of every
// position on screen. Fullscreen scales it into the letterbox.
const int screenWidth = 800;
const int screenHeight = 600;

// The board: play-area cell (c, r) is drawn with its top-left corner at
// (boardLeft + cellPitch * c, drawTop + cellPitch * r), a 40-pixel cell and a
// 2-pixel gap. Picking rows start one pixel lower, at pickTop.
const int cellSize = 40;
const int cellPitch = 42;
const int boardLeft = 89;
const int drawTop = 51;
const int pickTop = 52;

// The game screen's sidebar: three counters (each three 32-pixel digits)
// and the quit button face.
const int counterLeft = 648;
const int levelCounterTop = 75;
const int movesCounterTop = 215;
const int livesCounterTop = 355;
const ScreenBox quitArea = {651, 531, 740, 570};

// The menu: five items, 50-pixel bands of one strip, top down.
const int menuLeft = 271;
const int menuTop = 259;
const int menuWidth = 258;
const int menuItemHeight = 50;

// The options page: lines of a pair of 64-pixel arrows with a counter
// between them, one line every optionLinePitch pixels down from the first;
// the display switch and the Back button face.
const int arrowSize = 64;
const int leftArrowX = 330;
const int rightArrowX = 460;
const int firstOptionLine = 239; // the arrows' top
const int optionLinePitch = 100;
const int optionCounterLeft = 375;
const int optionCounterDrop = 11; // the counter's top below its arrows'
const int switchLeft = 384;
const int switchTop = 445;
const int switchSize = 64;
const ScreenBox backArea = {626, 546, 780, 586};

// The top of the arrows on line n of the options page, counted from 0.
inline int optionLineTop(int line) {
    return firstOptionLine + optionLinePitch * line;
}

// The quit question with its two buttons, and the level banner.
const int askLeft = 278;
const int askTop = 236;
const int buttonHeight = 32;
const int yesLeft = 290;
const int yesTop = 300;
const int yesWidth = 100;
const int noLeft = 420;
const int noTop = 300;
const int noWidth = 80;
const int bannerLeft = 144;
const int bannerTop = 236;
