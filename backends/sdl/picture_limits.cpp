// Header checks of sprite files and a scan of SVG text, before either reaches SDL2_image.
#include "backends/sdl/picture_limits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace sdl {

namespace {

uint32_t bigEndian32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}

uint32_t littleEndian(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

std::string sizeFault(long long w, long long h) {
  if (w <= kMaxSpriteSide && h <= kMaxSpriteSide && w * h <= kMaxSpritePixels) return {};
  return "declares " + std::to_string(w) + "x" + std::to_string(h) +
         " pixels; a sprite may have at most " + std::to_string(kMaxSpriteSide) + " a side and " +
         std::to_string(kMaxSpritePixels) + " in all";
}

// The PNG signature, then the IHDR chunk: length 13, "IHDR", width, height, bit depth, colour
// type, compression, filter, interlace (the CRC after it is libpng's to check).
std::string pngFault(std::string_view b) {
  if (b.size() < 29 || bigEndian32(b, 8) != 13 || b.substr(12, 4) != "IHDR")
    return "malformed PNG header";
  const uint32_t w = bigEndian32(b, 16), h = bigEndian32(b, 20);
  const int depth = static_cast<uint8_t>(b[24]), colour = static_cast<uint8_t>(b[25]);
  bool depthFits = false;
  switch (colour) {
    case 0:
      depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
      break;
    case 3:
      depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8;
      break;
    case 2:
    case 4:
    case 6:
      depthFits = depth == 8 || depth == 16;
      break;
    default:
      break;
  }
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu || !depthFits || b[26] != 0 ||
      b[27] != 0 || static_cast<uint8_t>(b[28]) > 1)
    return "malformed PNG header";
  return sizeFault(w, h);
}

// "BM", then after the 14-byte file header the info header: its size, then width and height
// (16-bit for the old 12-byte header, 32-bit signed otherwise; a negative height is top-down).
std::string bmpFault(std::string_view b) {
  if (b.size() < 26) return "malformed BMP header";
  const uint32_t info = littleEndian(b, 14, 4);
  long long w = 0, h = 0;
  if (info == 12) {
    w = littleEndian(b, 18, 2);
    h = littleEndian(b, 20, 2);
  } else if (info >= 16 && info <= 124) {
    w = static_cast<int32_t>(littleEndian(b, 18, 4));
    h = static_cast<int32_t>(littleEndian(b, 22, 4));
    h = std::llabs(h);
  } else {
    return "malformed BMP header";
  }
  if (w <= 0 || h <= 0) return "malformed BMP header";
  return sizeFault(w, h);
}

bool space(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A number of SVG text at `p` (no leading blanks): sign, digits, fraction, exponent. Returns the
// end, or `p` when none starts there.
const char* number(const char* p, const char* end, double& value) {
  const char* q = p;
  if (q < end && (*q == '+' || *q == '-')) ++q;
  const char* digits = q;
  while (q < end && std::isdigit(static_cast<unsigned char>(*q))) ++q;
  if (q < end && *q == '.') {
    ++q;
    while (q < end && std::isdigit(static_cast<unsigned char>(*q))) ++q;
  }
  if (q == digits || (q == digits + 1 && *digits == '.')) return p;
  if (q < end && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    if (e < end && (*e == '+' || *e == '-')) ++e;
    if (e < end && std::isdigit(static_cast<unsigned char>(*e))) {
      q = e;
      while (q < end && std::isdigit(static_cast<unsigned char>(*q))) ++q;
    }
  }
  // Not strtod: the text goes on past the number and is not NUL-terminated here.
  value = std::strtod(std::string(p, q).c_str(), nullptr);
  return q;
}

// The numbers of one attribute value, in order; colours and references (#abc, url(#id)) are
// names, not numbers.
template <typename Each>
void numbersOf(std::string_view value, Each each) {
  const char* p = value.data();
  const char* end = p + value.size();
  while (p < end) {
    if (*p == '#') {
      while (p < end &&
             (std::isalnum(static_cast<unsigned char>(*p)) || *p == '#' || *p == '_' || *p == '-'))
        ++p;
      continue;
    }
    double v = 0;
    const char* q = number(p, end, v);
    if (q == p) {
      ++p;
      continue;
    }
    each(v);
    p = q;
  }
}

// The picture box's numbers as the reader takes them, or nothing. The reader reads a number only
// where its value starts (a blank there makes it 0) and keeps a float, and it gives up on a
// picture of no size, so the scan takes what is plainly a number of at least 1: a width or height
// alone (or in px), a viewBox of four numbers between blanks or commas.
constexpr double kMinSvgSide = 1;

std::optional<double> plainLength(std::string_view value) {
  const char* p = value.data();
  const char* end = p + value.size();
  double v = 0;
  const char* q = number(p, end, v);
  const std::string_view unit(q, static_cast<size_t>(end - q));
  if (q == p || (!unit.empty() && unit != "px") || !(v >= kMinSvgSide)) return std::nullopt;
  return v;
}

bool plainViewBox(std::string_view value, double (&v)[4]) {
  const char* p = value.data();
  const char* end = p + value.size();
  for (int n = 0; n < 4; ++n) {
    if (n > 0) {
      const char* sep = p;
      while (p < end && (*p == ' ' || *p == ',' || *p == '\t')) ++p;
      if (p == sep) return false;
    }
    const char* q = number(p, end, v[n]);
    if (q == p || !std::isfinite(v[n])) return false;
    p = q;
  }
  return p == end && v[2] >= kMinSvgSide && v[3] >= kMinSvgSide;
}

// How much a transform list ("translate(4 2) scale(2)") can enlarge what it applies to.
double enlargement(std::string_view list) {
  double total = 1;
  size_t at = 0;
  while (at < list.size()) {
    const size_t open = list.find('(', at);
    if (open == std::string_view::npos) break;
    const size_t close = list.find(')', open);
    if (close == std::string_view::npos) break;
    std::string_view name = list.substr(at, open - at);
    while (!name.empty() && (space(name.front()) || name.front() == ',')) name.remove_prefix(1);
    while (!name.empty() && space(name.back())) name.remove_suffix(1);
    double args[6] = {0, 0, 0, 0, 0, 0};
    int n = 0;
    numbersOf(list.substr(open + 1, close - open - 1), [&](double v) {
      if (n < 6) args[n] = v;
      ++n;
    });
    double factor = 1;
    if (name == "scale") {
      factor = std::max(std::fabs(args[0]), n > 1 ? std::fabs(args[1]) : std::fabs(args[0]));
    } else if (name == "matrix") {
      factor = std::max(
          {std::fabs(args[0]), std::fabs(args[1]), std::fabs(args[2]), std::fabs(args[3])});
    } else if (name == "skewX" || name == "skewY") {
      factor = 1 + std::fabs(std::tan(args[0] * 3.14159265358979 / 180));
    }
    total *= std::max(factor, 1.0);
    at = close + 1;
  }
  return total;
}

struct Attribute {
  std::string_view name, value;
};

// The tags of SVG text, each with its name and attributes, split as SDL2_image's reader splits
// them, so that the scan counts what the reader draws: a tag runs from '<' to the next '>',
// whatever lies between (quotes, comments and CDATA sections end there too), and one that starts
// with '!', '?' or '/' is passed over. In a tag an attribute's name ends at a blank or '='; its
// value is what the next quote of either kind opens, up to the same quote or the end of the tag;
// a '/' where a name would start ends the attributes and the element. End tags come as End.
enum class TagKind { Open, Empty, End };

template <typename Each>
void tagsOf(std::string_view text, Each each) {
  size_t at = 0;
  std::vector<Attribute> attributes;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    const size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos) return;  // a tag never closed is never read
    const std::string_view tag = text.substr(at + 1, close - at - 1);
    at = close + 1;
    size_t i = 0;
    while (i < tag.size() && space(tag[i])) ++i;
    if (i >= tag.size() || tag[i] == '!' || tag[i] == '?') continue;
    attributes.clear();
    if (tag[i] == '/') {
      const size_t nameAt = ++i;
      while (i < tag.size() && !space(tag[i])) ++i;
      each(tag.substr(nameAt, i - nameAt), attributes, TagKind::End);
      continue;
    }
    const size_t nameAt = i;
    while (i < tag.size() && !space(tag[i]) && tag[i] != '/') ++i;
    const std::string_view name = tag.substr(nameAt, i - nameAt);
    TagKind kind = TagKind::Open;
    while (i < tag.size()) {
      while (i < tag.size() && space(tag[i])) ++i;
      if (i >= tag.size()) break;
      if (tag[i] == '/') {
        kind = TagKind::Empty;
        break;
      }
      const size_t attrAt = i;
      while (i < tag.size() && !space(tag[i]) && tag[i] != '=') ++i;
      const std::string_view attr = tag.substr(attrAt, i - attrAt);
      if (i < tag.size()) ++i;
      while (i < tag.size() && tag[i] != '"' && tag[i] != '\'') ++i;
      if (i >= tag.size()) break;
      const char quote = tag[i++];
      const size_t valueAt = i;
      while (i < tag.size() && tag[i] != quote) ++i;
      attributes.push_back({attr, tag.substr(valueAt, i - valueAt)});
      if (i < tag.size()) ++i;
    }
    each(name, attributes, kind);
  }
}

// The attribute `name` as the reader takes it: the last one of that name, since it applies them
// in order.
const Attribute* find(const std::vector<Attribute>& attributes, std::string_view name) {
  for (auto a = attributes.rbegin(); a != attributes.rend(); ++a)
    if (a->name == name) return &*a;
  return nullptr;
}

bool drawn(std::string_view tag) {
  for (const char* shape : {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"})
    if (tag == shape) return true;
  return false;
}

// Attributes that hold names, not geometry.
bool named(std::string_view attr) {
  return attr == "id" || attr == "class" || attr == "href" || attr.rfind("xmlns", 0) == 0 ||
         (attr.size() > 5 && attr.substr(attr.size() - 5) == ":href");
}

std::string text(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%g", v);
  return s;
}

}  // namespace

std::string spriteFault(std::string_view head) {
  if (head.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return pngFault(head);
  if (head.substr(0, 2) == "BM") return bmpFault(head);
  return "not a PNG or BMP file";
}

SvgScan scanSvg(std::string_view svg) {
  SvgScan scan;
  if (svg.size() > kMaxSvgBytes) {
    scan.fault = "is larger than " + std::to_string(kMaxSvgBytes) + " bytes, the most art may have";
    return scan;
  }
  // The reader takes the text up to its first NUL byte, so a size the scan found after one would
  // be the scan's alone: the reader gives up on the picture then, and SDL2_image keeps what it
  // had parsed (it does not free a picture without a size). Art is text: a NUL is refused.
  if (const size_t nul = svg.find('\0'); nul != std::string_view::npos) {
    scan.fault = "holds a NUL byte (at byte " + std::to_string(nul) + "); art is text";
    return scan;
  }
  // The picture box: the first <svg> element's viewBox, else its width and height.
  bool root = false, unreadSize = false;
  double boxW = 0, boxH = 0, origin = 0;
  int elements = 0, numbers = 0;
  double reach = 0, enlarge = 1;
  // Dashes: each dash is a stroke of its own, so a short pattern along a long outline is a
  // great many. An outline is at most about 2π × the element's reach per number in it.
  double dashes = 0, inheritedDash = HUGE_VAL;
  struct Drawn {
    int numbers = 0;
    double reach = 0, dash = HUGE_VAL;
  };
  std::vector<Drawn> drawnElements;
  Drawn current;
  auto consider = [&](std::string_view name, std::string_view value) {
    if (named(name)) return;
    if (name == "transform" || name == "gradientTransform") enlarge *= enlargement(value);
    double period = 0;
    numbersOf(value, [&](double v) {
      const double size = std::isfinite(v) ? std::fabs(v) : HUGE_VAL;
      ++current.numbers;
      current.reach = std::max(current.reach, size);
      period += size;
    });
    if (name == "stroke-dasharray" && period > 0) current.dash = std::min(current.dash, period);
  };
  auto considerAll = [&](const std::vector<Attribute>& attributes) {
    for (const Attribute& a : attributes) {
      if (a.name != "style") {
        consider(a.name, a.value);
        continue;
      }
      // style="fill:#fff;stroke-width:2": the same properties.
      std::string_view rest = a.value;
      while (!rest.empty()) {
        const size_t semi = std::min(rest.find(';'), rest.size());
        const std::string_view item = rest.substr(0, semi);
        rest.remove_prefix(std::min(semi + 1, rest.size()));
        const size_t colon = item.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view key = item.substr(0, colon);
        while (!key.empty() && space(key.front())) key.remove_prefix(1);
        while (!key.empty() && space(key.back())) key.remove_suffix(1);
        consider(key, item.substr(colon + 1));
      }
    }
  };
  // The reader gives a gradient stop's other attributes (a paint, a style) to what follows the
  // gradient: a stop holds only its own.
  std::string stopFault;
  // Every element closed, by its own end tag or as empty: the reader keeps the paint of one left
  // open for what follows.
  std::vector<std::string_view> open;
  // The stops of each gradient, counted as the reader counts them (a stop belongs to the gradient
  // begun last): the rasteriser reads outside its memory for a gradient of one stop, so each has
  // none or two and more of its own; one that refers to another (href) for its stops has its own.
  struct Gradient {
    int stops = 0;
    bool refers = false;
  };
  std::vector<Gradient> gradients;
  std::string nestingFault;
  tagsOf(svg, [&](std::string_view tag, const std::vector<Attribute>& attributes, TagKind kind) {
    if (kind == TagKind::End) {
      if (nestingFault.empty() && (open.empty() || open.back() != tag))
        nestingFault = "closes <" + std::string(tag) + "> where " +
                       (open.empty() ? std::string("nothing is open")
                                     : "<" + std::string(open.back()) + "> is open") +
                       "; art must close every element";
      if (!open.empty()) open.pop_back();
      return;
    }
    if (kind == TagKind::Open) open.push_back(tag);
    // The reader takes the first 126 or so attributes of an element and drops the rest: an
    // element with more than art needs is refused rather than read otherwise than the reader.
    if (attributes.size() > static_cast<size_t>(kMaxSvgAttributes) && nestingFault.empty())
      nestingFault = "gives <" + std::string(tag) + "> " + std::to_string(attributes.size()) +
                     " attributes, more than the " + std::to_string(kMaxSvgAttributes) +
                     " art may give an element";
    // Nor is one attribute given twice: the reader's way with the second is its own.
    for (size_t a = 0; a < attributes.size() && nestingFault.empty(); ++a)
      for (size_t b = 0; b < a; ++b)
        if (attributes[a].name == attributes[b].name) {
          nestingFault = "gives <" + std::string(tag) + "> " + std::string(attributes[a].name) +
                         " twice; art gives each attribute once";
          break;
        }
    if (tag == "linearGradient" || tag == "radialGradient") {
      gradients.emplace_back();
      for (const Attribute& a : attributes)
        if (a.name == "href" || (a.name.size() > 5 && a.name.substr(a.name.size() - 5) == ":href"))
          gradients.back().refers = true;
    }
    if (tag == "stop" && !gradients.empty()) ++gradients.back().stops;
    current = {};
    if (tag == "stop" && stopFault.empty()) {
      for (const Attribute& a : attributes)
        if (a.name != "offset" && a.name != "stop-color" && a.name != "stop-opacity" &&
            !named(a.name)) {
          stopFault = "gives a gradient stop " + std::string(a.name.empty() ? "\"\"" : a.name) +
                      "; a stop may hold only offset, stop-color and stop-opacity";
          break;
        }
    }
    // The reader takes the size of every <svg>, the last one's winning: art has one.
    if (tag == "svg" && root && nestingFault.empty())
      nestingFault = "has an <svg> after the first; art has one";
    if (tag == "svg" && !root) {
      root = true;
      // The reader's size is the width and height, else the viewBox: any of them given must
      // read as a size, and the box is the viewBox, else the width and height.
      const Attribute* box = find(attributes, "viewBox");
      const Attribute* w = find(attributes, "width");
      const Attribute* h = find(attributes, "height");
      const std::optional<double> width = w ? plainLength(w->value) : std::nullopt;
      const std::optional<double> height = h ? plainLength(h->value) : std::nullopt;
      double v[4] = {0, 0, 0, 0};
      const bool boxRead = box && plainViewBox(box->value, v);
      if ((box && !boxRead) || (w && !width) || (h && !height)) {
        unreadSize = true;
      } else if (boxRead) {
        origin = std::max(std::fabs(v[0]), std::fabs(v[1]));
        boxW = v[2];
        boxH = v[3];
      } else if (width && height) {
        boxW = *width;
        boxH = *height;
      }
      // Its size is checked below; a dash pattern on it applies to everything.
      for (const Attribute& a : attributes)
        if (a.name == "stroke-dasharray" || a.name == "style") considerAll({a});
      inheritedDash = std::min(inheritedDash, current.dash);
      return;
    }
    considerAll(attributes);
    numbers += current.numbers;
    reach = std::max(reach, current.reach);
    if (drawn(tag)) {
      ++elements;
      drawnElements.push_back(current);
    } else {
      // A group's (or gradient's) pattern reaches the elements inside: taken for all of them.
      inheritedDash = std::min(inheritedDash, current.dash);
    }
  });
  for (const Drawn& e : drawnElements) {
    const double dash = std::min(e.dash, inheritedDash);
    if (dash < HUGE_VAL) dashes += e.numbers * 2 * 3.14159265358979 * e.reach / dash;
  }
  if (unreadSize || !(boxW > 0 && boxH > 0 && std::isfinite(boxW) && std::isfinite(boxH))) {
    scan.fault = "has no size (width and height, or a viewBox, of plain numbers from 1 up)";
    return scan;
  }
  const double side = std::max(boxW, boxH);
  if (nestingFault.empty() && !open.empty())
    nestingFault = "leaves <" + std::string(open.back()) + "> open; art must close every element";
  int oneStop = 0, referring = 0;
  for (const Gradient& g : gradients) {
    oneStop += g.stops == 1;
    referring += g.refers && g.stops < 2;
  }
  if (!nestingFault.empty())
    scan.fault = nestingFault;
  else if (oneStop > 0)
    scan.fault = "has a gradient of one stop; a gradient has none, or two and more";
  else if (referring > 0)
    scan.fault = "has a gradient taking its stops from another; each gradient has its own";
  else if (!stopFault.empty())
    scan.fault = stopFault;
  else if (side > kMaxSvgBoxSide)
    scan.fault = "declares a picture " + text(boxW) + "x" + text(boxH) + "; art may be at most " +
                 text(kMaxSvgBoxSide) + " a side";
  else if (elements > kMaxSvgElements)
    scan.fault = "draws " + std::to_string(elements) + " elements; art may have at most " +
                 std::to_string(kMaxSvgElements);
  else if (numbers > kMaxSvgNumbers)
    scan.fault = "holds " + std::to_string(numbers) + " numbers; art may have at most " +
                 std::to_string(kMaxSvgNumbers);
  else if (reach > origin + kMaxSvgReach * side)
    scan.fault = "reaches " + text(reach) + ", more than " + text(kMaxSvgReach) +
                 " times its picture's side away";
  else if (enlarge > kMaxSvgEnlarge)
    scan.fault = "has transforms enlarging " + text(enlarge) + " times; art may enlarge at most " +
                 text(kMaxSvgEnlarge);
  else if (dashes > kMaxSvgDashes)
    scan.fault =
        "may draw " + text(dashes) + " dashes; art may have at most " + text(kMaxSvgDashes);
  scan.sweeps = 2 * elements;
  return scan;
}

}  // namespace sdl
