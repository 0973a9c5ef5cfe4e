// Captions measured with the label font the window paints with: a caption of the service row,
// in either language, stands on one line inside its label, which stays inside its button.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/boot.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/services/localization.h"
#include "game/services/localization_table.h"
#include "ports/fonts_fontconfig/fontconfig_fonts.h"
#include "tests/support/line_log.h"

namespace {

// A file that cannot be opened gives an empty string, not an error; binary mode keeps the bytes as
// they are on disk.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Captions, EveryServiceButtonCaptionFitsOnOneLineInsideItsButton) {
  ASSERT_EQ(TTF_Init(), 0);
  const sdl::FontFace& face = sdl::labelFace();
  ASSERT_FALSE(face.file.empty()) << "no label font";
  // Parsed here apart from the booted game, so both languages can be measured whichever one the
  // labels show after the start.
  const game::LanguageTable table =
      game::parseLanguageTable(readFile(std::filesystem::path(FF_DEFAULT_ASSETS) / "My" / "lang"));

  testing_support::CapturedLog log;
  engine::Engine engine;
  engine::HeadlessBackend backend;
  app::BootConfig config;
  config.assets = FF_DEFAULT_ASSETS;
  config.seed = 1;
  app::boot(engine, std::move(config));
  engine.start("MainMenu");
  engine::GameObject* row = engine::GameObject::Find("ServiceButtons");
  ASSERT_NE(row, nullptr);

  int captions = 0;
  for (const auto& button : row->children()) {
    const auto* outer = button->GetComponent<engine::RectTransform>();
    ASSERT_NE(outer, nullptr) << button->name;
    for (const auto& child : button->children()) {
      const auto* text = child->GetComponent<engine::Text>();
      if (!text) continue;
      const auto* inner = child->GetComponent<engine::RectTransform>();
      ASSERT_NE(inner, nullptr);
      // The offset is taken as the distance between the two centres, so half the label's size plus
      // that offset must stay within half the button's. A label 80 wide in a button 100 wide may
      // sit 10 off centre (10 + 40 = 50), but not 11.
      const float dx = child->transform().localPosition().x,
                  dy = child->transform().localPosition().y;
      EXPECT_LE(std::abs(dx) + inner->width / 2, outer->width / 2) << child->name;
      EXPECT_LE(std::abs(dy) + inner->height / 2, outer->height / 2) << child->name;
      // The texts it can show: its own, or its key's in both languages.
      std::vector<std::string> shown = {text->text};
      // A localized label's current text is dropped, since its key's two entries replace it; such
      // a label adds two to the count, a plain one adds one.
      if (const auto* l = child->GetComponent<game::LocalizationText>()) {
        shown = {};
        for (const game::TextTable* t : {&table.zh, &table.en}) {
          const auto it = t->find(l->key);
          ASSERT_NE(it, t->end()) << l->key;
          shown.push_back(it->second);
        }
      }
      // Opened anew for each label because font sizes may differ; the index picks the face in a
      // file that holds several.
      TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), text->fontSize, face.index);
      ASSERT_NE(font, nullptr) << TTF_GetError();
      for (const std::string& s : shown) {
        int w = 0, h = 0;
        // Measures the string as a single unwrapped line, so a width within the label means it
        // needs no second line.
        ASSERT_EQ(TTF_SizeUTF8(font, s.c_str(), &w, &h), 0);
        EXPECT_LE(static_cast<float>(w), inner->width)
            << button->name << " \"" << s << "\" at " << text->fontSize << " px";
        EXPECT_LE(static_cast<float>(h), inner->height) << button->name << " \"" << s << "\"";
        ++captions;
      }
      TTF_CloseFont(font);
    }
  }
  // Without this lower bound, a row with no buttons or no texts would pass with nothing measured.
  EXPECT_GE(captions, 14);  // six keys in two languages, the age text and the language switch
  TTF_Quit();
}

}  // namespace
