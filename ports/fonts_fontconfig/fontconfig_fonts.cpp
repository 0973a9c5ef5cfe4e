// Fontconfig look-up of the label font.
#include "ports/fonts_fontconfig/fontconfig_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/log.h"

// Fontconfig keeps a little of the configuration it parses at start-up where no one can free
// it; the leak checker of sanitized builds is told so (once per process, nothing grows).
#if defined(__SANITIZE_ADDRESS__)
#define FF_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FF_LEAK_CHECKED 1
#endif
#endif
#ifdef FF_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

namespace sdl {

namespace {

// Characters the game's Chinese texts need ("关卡", "可乐"): a font without them shows boxes.
constexpr FcChar32 kChineseProbe[] = {0x5173, 0x5361, 0x53EF, 0x4E50};

bool coversChinese(FcPattern* font) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) return false;
  for (FcChar32 c : kChineseProbe)
    if (!FcCharSetHasChar(chars, c)) return false;
  return true;
}

FontFace faceOf(FcPattern* font) {
  FontFace face;
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file)
    face.file = reinterpret_cast<const char*>(file);
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
  face.coversChinese = coversChinese(font);
  return face;
}

// The face, and the warnings to log when it is first asked for (the lookup may run on another
// thread; the log stays in the order the game asks).
struct Found {
  FontFace face;
  std::vector<std::string> warnings;
};

Found findFace() {
  Found found;
  FontFace& best = found.face;
  if (!FcInit()) {
    found.warnings.push_back("fontconfig cannot start: labels are not drawn");
    return found;
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcPatternAddLangSet(pattern, FC_LANG, langs);
  FcLangSetDestroy(langs);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    best = faceOf(match);
    FcPatternDestroy(match);
  }
  if (!best.coversChinese) {
    // The best match lacks the characters: take the first font in fontconfig's order that has
    // them.
    if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
      for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = FcFontRenderPrepare(nullptr, pattern, sorted->fonts[i]);
        if (!font) continue;
        FontFace face = faceOf(font);
        FcPatternDestroy(font);
        if (face.coversChinese && !face.file.empty()) {
          best = face;
          break;
        }
      }
      FcFontSetDestroy(sorted);
    }
  }
  FcPatternDestroy(pattern);
  if (best.file.empty())
    found.warnings.push_back("no font found through fontconfig: labels are not drawn");
  else if (!best.coversChinese)
    found.warnings.push_back(
        "no installed font covers Chinese (install fonts-wqy-microhei); labels use " + best.file);
  return found;
}

// The one lookup of the process: started early by `prefetch` or done when first asked for.
struct Lookup {
  std::mutex mutex;
  std::thread thread;
  bool started = false;
  Found found;
  std::optional<FontFace> face;
  ~Lookup() {
    if (thread.joinable()) thread.join();
  }
};

Lookup& lookup() {
  static Lookup l;
  return l;
}

}  // namespace

void FontconfigFonts::prefetch() {
  Lookup& l = lookup();
  std::lock_guard<std::mutex> hold(l.mutex);
  if (l.started) return;
  l.started = true;
  l.thread = std::thread([&l] { l.found = findFace(); });
}

const FontFace& labelFace() {
  Lookup& l = lookup();
  std::lock_guard<std::mutex> hold(l.mutex);
  if (!l.face) {
    if (l.thread.joinable())
      l.thread.join();
    else if (!l.started)
      l.found = findFace();
    l.started = true;
    for (const std::string& w : l.found.warnings) engine::Log::warning(w);
    l.face = l.found.face;
  }
  return *l.face;
}

const FontFace& FontconfigFonts::labelFace() {
  return sdl::labelFace();
}

FontSource& fontconfigFonts() {
  static FontconfigFonts fonts;
  return fonts;
}

}  // namespace sdl
