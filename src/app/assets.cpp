#include "app/assets.h"

#include <array>
#include <future>
#include <iterator>
#include <thread>

#include "support/paths.h"

Sprite backgroundSprite;
Sprite blockSprite;
Sprite cursorSprite;
Sprite digitSprite;
Sprite menuSprite;
Sprite menuLitSprite;
Sprite introSprite;
Sprite creditsSprite;
Sprite gameOverSprite;
Sprite optionsSprite;
Sprite askSprite;
Sprite wellDoneSprite;
Sprite yesSprite;
Sprite noSprite;
Sprite arrowLeftSprite;
Sprite arrowRightSprite;
Sprite fullscreenSprite;

MusicTrack menuMusic;
MusicTrack gameMusic;

SoundEffect askSound;
SoundEffect menuSound;
SoundEffect wellDoneSound;
SoundEffect clickSound;
SoundEffect lifeLostSound;

namespace {
struct PictureSlot {
    Sprite* sprite;
    const char* file;
};

const PictureSlot pictures[] = {
    {&backgroundSprite, "back1.jpg"},
    {&blockSprite, "klocki.png"},
    {&cursorSprite, "kursor.png"},
    {&digitSprite, "cyfry.png"},
    {&menuSprite, "menu1.jpg"},
    {&menuLitSprite, "menu2.jpg"},
    {&introSprite, "intro.jpg"},
    {&creditsSprite, "credits.jpg"},
    {&gameOverSprite, "gameover.jpg"},
    {&optionsSprite, "options.jpg"},
    {&askSprite, "areyousure.png"},
    {&wellDoneSprite, "goodwork.png"},
    {&yesSprite, "yes.png"},
    {&noSprite, "no.png"},
    {&arrowLeftSprite, "str_l.png"},
    {&arrowRightSprite, "str_r.png"},
    {&fullscreenSprite, "fullscreen.jpg"},
};

struct EffectSlot {
    SoundEffect* effect;
    const char* file;
};

const EffectSlot effects[] = {
    {&askSound, "ays.ogg"},     {&menuSound, "menu_fx1.ogg"},  {&wellDoneSound, "goodwork.ogg"},
    {&clickSound, "click.ogg"}, {&lifeLostSound, "lives.ogg"},
};

// Square frames from the sheet's top-left corner, drawn at frame size.
void useSquareFrames(Sprite& sprite, int size) {
    sprite.frame = makeFrameRect(0, size, 0, size);
    sprite.drawWidth = static_cast<float>(size);
    sprite.drawHeight = static_cast<float>(size);
    refreshTexCoords(sprite);
}

// A button sheet: frame 0 plain, frame 1 highlighted, stacked downward.
void placeButton(Sprite& sprite, int width, float x, float y) {
    sprite.frame = makeFrameRect(0, width, 0, 32);
    sprite.drawWidth = static_cast<float>(width);
    sprite.drawHeight = 32.0f;
    sprite.x = x;
    sprite.y = y;
    refreshTexCoords(sprite);
}

// The five menu items are 50-pixel bands of one full-width strip.
void placeMenuStrip(Sprite& sprite) {
    sprite.frame.bottom = 50;
    sprite.drawHeight = 50.0f;
    sprite.x = 271.0f;
    refreshTexCoords(sprite);
}

void applyGeometry() {
    useSquareFrames(blockSprite, 40);
    blockSprite.x = blockSprite.y = 0.0f;
    useSquareFrames(cursorSprite, 40);
    cursorSprite.x = cursorSprite.y = 0.0f;
    useSquareFrames(digitSprite, 32);
    digitSprite.x = digitSprite.y = 0.0f;
    placeMenuStrip(menuSprite);
    placeMenuStrip(menuLitSprite);
    askSprite.x = 278.0f;
    askSprite.y = 236.0f;
    wellDoneSprite.x = 144.0f;
    wellDoneSprite.y = 236.0f;
    placeButton(yesSprite, 100, 290.0f, 300.0f);
    placeButton(noSprite, 80, 420.0f, 300.0f);
    useSquareFrames(arrowLeftSprite, 64);
    useSquareFrames(arrowRightSprite, 64);
    useSquareFrames(fullscreenSprite, 64);
    fullscreenSprite.x = 384.0f;
    fullscreenSprite.y = 445.0f;
}
// Pictures read on the helper thread, in catalogue order.
std::array<std::promise<PreparedPicture>, std::size(pictures)> preparing;
std::array<std::future<PreparedPicture>, std::size(pictures)> prepared;
std::thread pictureReader;

// Takes each prepared picture in turn, as soon as it is ready, and makes it
// its slot's texture; the log keeps the catalogue's order.
void uploadPictures() {
    startReadingPictures();
    for (size_t i = 0; i < std::size(pictures); ++i)
        uploadPicture(*pictures[i].sprite, pictures[i].file, prepared[i].get());
    pictureReader.join();
}
} // namespace

// Reading a picture and padding it to its texture image touches no OpenGL,
// so a helper thread does it while this thread, which owns the OpenGL
// context, is busy elsewhere: setting up the display at start-up, uploading
// the picture before otherwise.
void startReadingPictures() {
    if (pictureReader.joinable())
        return;
    for (size_t i = 0; i < std::size(pictures); ++i) {
        preparing[i] = std::promise<PreparedPicture>();
        prepared[i] = preparing[i].get_future();
    }
    pictureReader = std::thread([] {
        for (size_t i = 0; i < std::size(pictures); ++i)
            preparing[i].set_value(preparePicture(mediaDir, pictures[i].file));
    });
}

void loadAllAssets() {
    uploadPictures();
    loadMusic(menuMusic, mediaDir, "m1.ogg");
    loadMusic(gameMusic, mediaDir, "m2.ogg");
    for (const EffectSlot& slot : effects)
        loadSound(*slot.effect, mediaDir, slot.file);
    applyGeometry();
}
