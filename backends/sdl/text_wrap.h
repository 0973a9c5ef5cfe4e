// Wrapping labels to a width in time linear in their length.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string_view>
#include <vector>

namespace sdl {

/// Where `text` breaks into lines at `wrapWidth` pixels: the same breaks SDL2_ttf's wrapped
/// rendering makes (after the last blank or tab that lets the line fit, else inside the word;
/// at every newline), each line keeping the blank or newline it ends with. SDL2_ttf measures
/// all of the text still to come for every line, so a long label costs the square of its
/// length there; here each line is measured on a piece only a little longer than itself.
std::vector<std::string_view> wrapLines(TTF_Font* font, std::string_view text, int wrapWidth);

/// `text` rendered white on transparent (ARGB8888), wrapped to `wrapWidth` pixels with its
/// lines aligned left, centred or right (`align` 0, 1, 2): the picture
/// TTF_RenderUTF8_Blended_Wrapped gives, line by line. Null when there is nothing to draw.
SDL_Surface* renderWrapped(TTF_Font* font, std::string_view text, int wrapWidth, int align);

}  // namespace sdl
