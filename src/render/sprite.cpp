/*
 * Turns prepared pictures into sprite textures and sprites into recorded quads. Loading runs from
 * loadSprite through uploadPicture to adoptPicture, which fills the record only once the texture
 * exists. Drawing runs from drawFrame, which picks a frame of the sheet, to drawSprite, which
 * appends a quad to describedList. No quad is painted here, so a quad's values are those the
 * sprite had when it was recorded.
 */
#include "render/sprite.h"

#include "SDL.h"
#include "render/display.h"
#include "render/picture_file.h"
#include "render/present.h"
#include "render/texture.h"
#include "render/texture_size.h"
#include "support/log.h"

bool adoptPicture(Sprite& sprite, PreparedPicture picture) {
    const Texture texture = picture.image != nullptr
                                ? replaceTexture(*picture.image, &sprite, sprite.textureId)
                                : Texture{};
    // Freed whether or not the upload worked; SDL ignores a null surface.
    SDL_FreeSurface(picture.image);
    // Leaving before the first assignment keeps the old picture usable after a failed load.
    if (texture.name == 0)
        return false;
    // A picture 100 wide in a padded texture 128 wide ends at 0.78125; in a rectangle texture it
    // ends at texel 100.
    const float right = static_cast<float>(picture.width) /
                        (texture.rectangle ? 1.0f : static_cast<float>(texture.width));
    const float bottom = static_cast<float>(picture.height) /
                         (texture.rectangle ? 1.0f : static_cast<float>(texture.height));

    sprite.imageWidth = picture.width;
    sprite.imageHeight = picture.height;
    sprite.textureWidth = texture.width;
    sprite.textureHeight = texture.height;
    sprite.texelCoordinates = texture.rectangle ? 1 : 0;
    sprite.textureId = texture.name;
    // Takes its sizes from imageWidth and imageHeight, so these are set first.
    resetFrame(sprite);
    sprite.texLeft = 0;
    sprite.texRight = right;
    sprite.texTop = 0;
    sprite.texBottom = bottom;
    return true;
}

void logPictureLoad(const char* file, bool loaded) {
    logStream << "Texture " << file << (loaded ? " loading ok\n" : " ERROR\n");
}

int uploadPicture(Sprite& sprite, const char* file, PreparedPicture picture) {
    const bool loaded = adoptPicture(sprite, picture);
    // The new texture may have the name of one the window shows.
    if (loaded)
        invalidateWindow();
    logPictureLoad(file, loaded);
    return loaded ? 0 : 1;
}

int loadSprite(Sprite& sprite, const std::string& folder, const char* file) {
    return uploadPicture(sprite, file, preparePicture(folder, file, largestPicturePixels));
}

// Only recorded: the frame is painted, if at all, when the tick presents it.
void drawSprite(const Sprite& sprite) {
    DisplayList& list = *describedList;
    // Once the list is full, further quads are dropped.
    if (sprite.textureId == 0 || list.count == displayListCapacity)
        return;
    SpriteDraw& draw = list.draws[list.count++];
    draw.texLeft = sprite.texLeft;
    draw.texRight = sprite.texRight;
    draw.texTop = sprite.texTop;
    draw.texBottom = sprite.texBottom;
    draw.texture = sprite.textureId;
    draw.x = sprite.x;
    draw.y = sprite.y;
    draw.width = sprite.drawWidth;
    draw.height = sprite.drawHeight;
    draw.angle = sprite.angle;
    // The index of the newest style in the list, so later colour changes leave this quad alone.
    draw.style = static_cast<uint32_t>(list.styleCount - 1);
}

void drawFrame(Sprite& sprite, int n) {
    // A sprite whose picture never loaded has no frame size to divide by.
    if (n < 0 || sprite.frame.right - sprite.frame.left <= 0)
        return;
    // With frames 64 wide in a texture 256 wide, n = 5 gives column 1 of row 1, left edge 64.
    sprite.frame = sheetFrame(sprite.frame, sprite.textureWidth, n);
    refreshTexCoords(sprite);
    drawSprite(sprite);
}
