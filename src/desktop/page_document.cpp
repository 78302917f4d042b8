/*
 * Turns a page's source into a picture of the view's size. load() has the source measured, lets
 * litehtml build a styled tree from the checked copy, measures that tree's tables, then lays it
 * out and paints it. Impl is both the page's state and the container litehtml calls back, so calls
 * into the document come back into Impl for fonts, text widths, pictures and drawing. Pictures are
 * only noted by address on the way; setPicture() brings their pixels and lays the page out again.
 * A standard exception from the engine ends the page: document and canvas go, and the reason is
 * kept for the caller.
 */
#include "desktop/page_document.h"

#include <litehtml/litehtml.h>
#include <litehtml/url.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <new>

#include "desktop/xdg_url_opener.h"
#include "runtime/renderer.h"
#include "runtime/text_rasterizer.h"

namespace desktop {

namespace {

// The browser's own style sheet: what every element looks like before the page says more.
constexpr const char* kUserAgentCss = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3,
h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, nav, section,
article, aside, main, figure, figcaption { display: block; }
head, script, style, title, meta, link, noscript, template, iframe, object, embed { display: none; }
body { margin: 8px; }
li { display: list-item; }
ul, ol { margin: 1em 0; padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
p { margin: 1em 0; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, h5, h6 { font-weight: bold; margin: 1em 0; }
b, strong { font-weight: bold; }
i, em { font-style: italic; }
a { color: #0000ee; text-decoration: underline; cursor: pointer; }
center { text-align: center; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
td, th { display: table-cell; padding: 1px; }
th { font-weight: bold; text-align: center; }
br { display: block; }
hr { border: 1px inset #808080; margin: .5em 0; }
pre { white-space: pre; }
)css";

// Packs the colour with red in the top byte and alpha in the lowest: opaque #0000ee becomes
// 0x0000eeff.
std::uint32_t rgba(const litehtml::web_color& c) {
  return (std::uint32_t(c.red) << 24) | (std::uint32_t(c.green) << 16) | (std::uint32_t(c.blue) << 8) | c.alpha;
}

// What a font handle stands for. A default one also serves as the fallback for a handle that is
// not in the map.
struct Font {
  int size = 16;
  int weight = 400;
  unsigned decoration = 0;
  litehtml::font_metrics metrics;
};

bool isTable(litehtml::style_display d) { return d == litehtml::display_table || d == litehtml::display_inline_table; }
bool isRowGroup(litehtml::style_display d) {
  return d == litehtml::display_table_row_group || d == litehtml::display_table_header_group ||
         d == litehtml::display_table_footer_group;
}

// The engine's tree after its style sheets have been applied and before layout: tables by
// their style (any element can be one), nested and sized within the bounds. The tags of
// the source were measured already; this catches what the style sheets make of them.
std::string checkTables(const litehtml::element::ptr& root, const PageBounds& bounds) {
  struct Item {
    litehtml::element::ptr el;
    int tables;
  };
  // A stack of its own instead of recursion, so a deep tree costs heap and not call stack.
  std::vector<Item> stack{{root, 0}};
  long cells = 0;
  // With the default bounds 8 * (2000 + 20000) = 176000 elements may be visited; the next one
  // fails the page.
  long visited = 0;
  while (!stack.empty()) {
    Item it = stack.back();
    stack.pop_back();
    // The tree holds boxes of the engine's own (words, anonymous table parts): a few per
    // element and word of the source, which were bounded.
    if (++visited > 8L * (long(bounds.maxElements) + bounds.maxWords)) return "elements";
    int tables = it.tables;
    if (isTable(it.el->get_display())) {
      if (++tables > bounds.maxTableNesting) return "table_nesting";
      std::vector<std::vector<std::pair<int, int>>> rows;
      // Children that are not cells by style, such as white space between them, add nothing to the
      // row.
      auto addRow = [&](const litehtml::element::ptr& row) {
        auto& spans = rows.emplace_back();
        for (std::size_t i = 0; i < row->get_children_count(); ++i) {
          auto cell = row->get_child(int(i));
          if (cell->get_display() != litehtml::display_table_cell) continue;
          const char* cs = cell->get_attr("colspan", "1");
          const char* rs = cell->get_attr("rowspan", "1");
          spans.emplace_back(clampedColspan(cs ? cs : "1"), clampedRowspan(rs ? rs : "1"));
        }
      };
      // Rows count directly under the table or one level down in a row group. The rows of an inner
      // table are left to the walk, which reaches that table by itself.
      for (std::size_t i = 0; i < it.el->get_children_count(); ++i) {
        auto k = it.el->get_child(int(i));
        if (k->get_display() == litehtml::display_table_row) addRow(k);
        else if (isRowGroup(k->get_display()))
          for (std::size_t j = 0; j < k->get_children_count(); ++j)
            if (k->get_child(int(j))->get_display() == litehtml::display_table_row) addRow(k->get_child(int(j)));
      }
      // The budget is what the earlier tables left over: after 15000 cells of 20000, this one may
      // add 5000 before it passes the bound.
      cells += tableGridCells(rows, bounds.maxTableCells - cells);
      if (cells > bounds.maxTableCells) return "table_cells";
    }
    // Pushed from last to first, so that the children come off the stack in document order.
    for (std::size_t i = it.el->get_children_count(); i-- > 0;) stack.push_back({it.el->get_child(int(i)), tables});
  }
  return {};
}

}  // namespace

// Handed to litehtml as the container of each document, so it must stay in place as long as a
// document lives.
struct PageDocument::Impl : public litehtml::document_container {
  explicit Impl(PageLimits l) : limits(std::move(l)) { context.load_master_stylesheet(kUserAgentCss); }
  ~Impl() {
    // The document gives its fonts back through this container: drop it while they exist.
    doc.reset();
  }

  PageLimits limits;
  litehtml::context context;  // before the document, which points into it
  litehtml::document::ptr doc;
  // Keyed by the address that is also the handle litehtml holds; a handle is looked up here first,
  // so an unknown one is not dereferenced.
  std::map<Font*, std::unique_ptr<Font>> fonts;
  std::map<std::string, rt::BitmapDataPtr> pictures;  // asked for, decoded once they came
  std::vector<std::string> asked;
  rt::BitmapDataPtr canvas;
  // `location` is the page's own address, `base` what the page set in its place; `clicked` carries
  // a link's address from the engine's callback to pointer().
  std::string location, base, title, clicked, error;
  int width = 0, height = 0;

  // Clears what belongs to one page. The view's size, the context and the limits stay for the
  // next.
  void drop() {
    doc.reset();
    pictures.clear();
    asked.clear();
    canvas.reset();
    base.clear();
    title.clear();
    error.clear();
  }

  // The engine gave up (it throws on some broken style sheets, and when memory runs out):
  // the page shows nothing more.
  void gaveUp(const char* what) {
    // Never left empty, since a non-empty error is how a caller tells that the engine gave up.
    error = what && *what ? what : "unknown";
    doc.reset();
    canvas.reset();
  }

  // Lays the page out at the view's width and draws it; false when the engine gave up.
  bool layout() {
    // Without a page or with a side of 0 there is nothing to do, which is no failure: the document
    // stays and a later resize() lays it out.
    if (!doc || width <= 0 || height <= 0) return true;
    try {
      doc->render(width);
      paint();
      return true;
    } catch (const std::bad_alloc&) {
      gaveUp("out of memory");
    } catch (const std::exception& e) {
      gaveUp(e.what());
    }
    return false;
  }

  void paint() {
    // Only the picture is capped, the layout is not: with a cap of 4096, a view 5000 wide is laid
    // out at 5000 and its left 4096 pixels are painted.
    int w = std::min(width, limits.maxCanvasSide), h = std::min(height, limits.maxCanvasSide);
    if (!canvas || canvas->width() != w || canvas->height() != h) canvas = std::make_shared<rt::BitmapData>(w, h);
    // The bitmap is reused while the size stays the same, so the last drawing has to be covered
    // with opaque white first.
    canvas->fill(0xffffffff);
    litehtml::position clip{0, 0, w, h};
    // The canvas travels through litehtml as the hdc, and the drawing callbacks cast it back.
    doc->draw(reinterpret_cast<litehtml::uint_ptr>(canvas.get()), 0, 0, &clip);
  }

  const Font& font(litehtml::uint_ptr h) const {
    static const Font fallback;
    auto it = fonts.find(reinterpret_cast<Font*>(h));
    return it == fonts.end() ? fallback : *it->second;
  }

  static void fill(rt::BitmapData& target, const litehtml::position& p, std::uint32_t color) {
    if (p.width <= 0 || p.height <= 0) return;
    rt::Renderer::fillRect(target, {double(p.x), double(p.y), double(p.width), double(p.height)}, color, {}, {});
  }

  // The base given with the reference wins, then the page's own base, then its address. Asking for
  // a picture and looking it up both come through here, so that the keys of `pictures` match.
  std::string resolve(const char* ref, const char* baseUrl) const {
    if (!ref) return {};
    std::string b = baseUrl && *baseUrl ? std::string(baseUrl) : (!base.empty() ? base : location);
    return litehtml::resolve(litehtml::url(b), litehtml::url(ref)).string();
  }

  // --- litehtml's drawing and loading callbacks
  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    auto f = std::make_unique<Font>();
    f->size = std::clamp(size, 1, 400);
    f->weight = weight;
    f->decoration = decoration;
    rt::TextStyle style;
    style.size = f->size;
    // The metrics are shares of one measured height, at least 1. A height of 20 gives ascent 16,
    // x-height 9 and descent 4; the descent is the remainder, so that both parts add up to the
    // height whatever the rounding.
    double h = std::max(1.0, rt::textRasterizer().measure("Ag", style).height);
    f->metrics.height = int(std::ceil(h));
    f->metrics.ascent = int(std::lround(h * 0.8));
    f->metrics.descent = f->metrics.height - f->metrics.ascent;
    f->metrics.x_height = int(std::lround(h * 0.45));
    // Underlined text needs its spaces drawn too, or the line would break between words.
    f->metrics.draw_spaces = decoration != 0;
    if (fm) *fm = f->metrics;
    Font* raw = f.get();
    fonts[raw] = std::move(f);
    return reinterpret_cast<litehtml::uint_ptr>(raw);
  }
  void delete_font(litehtml::uint_ptr h) override { fonts.erase(reinterpret_cast<Font*>(h)); }
  // Rounded up so that a box is not narrower than its text, and measured at the size draw_text()
  // uses.
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr h) override {
    rt::TextStyle style;
    style.size = font(h).size;
    return int(std::ceil(rt::textRasterizer().measure(text, style).width));
  }
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr h, litehtml::web_color color,
                 const litehtml::position& pos) override {
    auto* target = reinterpret_cast<rt::BitmapData*>(hdc);
    const Font& f = font(h);
    std::string s = text;
    if (s.empty()) return;
    rt::TextStyle style;
    style.size = f.size;
    style.color = rgba(color);
    // White space has no glyphs to render but still gets its underline below.
    if (!std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); }))
      if (auto pixels = rt::textRasterizer().render(s, style))
        rt::Renderer::drawBitmap(*target, *pixels, rt::Matrix::translation(pos.x, pos.y), {});
    if (f.decoration & litehtml::font_decoration_underline)
      fill(*target, {pos.x, pos.y + f.metrics.ascent + 1, pos.width, std::max(1, f.size / 14)}, rgba(color));
  }
  int pt_to_px(int pt) const override { return int(std::lround(pt * 96.0 / 72.0)); }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& m) override {
    auto* target = reinterpret_cast<rt::BitmapData*>(hdc);
    // A square half the marker box's height, centred in it: a box of 16 x 16 gets a side of 8 at
    // offset 4.
    int side = std::max(2, m.pos.height / 2);
    fill(*target, {m.pos.x + (m.pos.width - side) / 2, m.pos.y + (m.pos.height - side) / 2, side, side}, rgba(m.color));
  }
  // Only notes the address, for load() to hand out. A refused one stays out of the map, so it
  // keeps size 0 and is not drawn.
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override {
    std::string url = resolve(src, baseurl);
    if (url.empty() || pictures.count(url) || int(pictures.size()) >= limits.maxPictures) return;
    if (!XdgUrlOpener::isWebAddress(url) || url.size() > limits.maxUrlLength) return;
    pictures[url] = nullptr;
    asked.push_back(url);
  }
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override {
    sz.width = sz.height = 0;
    auto it = pictures.find(resolve(src, baseurl));
    if (it != pictures.end() && it->second) {
      sz.width = it->second->width();
      sz.height = it->second->height();
    }
  }
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    auto* target = reinterpret_cast<rt::BitmapData*>(hdc);
    if (bg.color.alpha > 0) fill(*target, bg.clip_box, rgba(bg.color));
    if (bg.image.empty()) return;
    auto it = pictures.find(resolve(bg.image.c_str(), bg.baseurl.c_str()));
    if (it == pictures.end() || !it->second) return;
    const rt::BitmapData& pic = *it->second;
    // A size of 0 means the picture's own. A picture 100 wide drawn 50 wide gets a scale of 0.5.
    int w = bg.image_size.width > 0 ? bg.image_size.width : pic.width();
    int h = bg.image_size.height > 0 ? bg.image_size.height : pic.height();
    rt::Matrix m{double(w) / pic.width(), 0, 0, double(h) / pic.height(), double(bg.position_x), double(bg.position_y)};
    rt::Renderer::drawBitmap(*target, pic, m, {});
  }
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p, bool) override {
    auto* target = reinterpret_cast<rt::BitmapData*>(hdc);
    auto visible = [](const litehtml::border& e) {
      return e.width > 0 && e.style != litehtml::border_style_none && e.style != litehtml::border_style_hidden;
    };
    // The strips lie inside the box: for y 10, height 30 and a width of 2, the bottom one starts
    // at 38. Left and right come last and cover the corners.
    if (visible(b.top)) fill(*target, {p.x, p.y, p.width, b.top.width}, rgba(b.top.color));
    if (visible(b.bottom)) fill(*target, {p.x, p.bottom() - b.bottom.width, p.width, b.bottom.width}, rgba(b.bottom.color));
    if (visible(b.left)) fill(*target, {p.x, p.y, b.left.width, p.height}, rgba(b.left.color));
    if (visible(b.right)) fill(*target, {p.right() - b.right.width, p.y, b.right.width, p.height}, rgba(b.right.color));
  }
  void set_caption(const litehtml::tchar_t* caption) override {
    title = caption ? caption : "";
    if (title.size() > limits.maxTitleBytes) title.resize(limits.maxTitleBytes);
  }
  void set_base_url(const litehtml::tchar_t* b) override {
    if (b && *b) base = resolve(b, location.c_str());
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  // Runs inside the document's on_lbutton_up(), so pointer() finds the address right after that
  // call.
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
    if (url && *url) clicked = resolve(url, nullptr);
  }
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase)
      for (auto& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    else if (tt == litehtml::text_transform_lowercase)
      for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  }
  // Only the page's own <style> sheets apply: no sheet is fetched from elsewhere.
  void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override { text.clear(); }
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override { client = {0, 0, width, height}; }
  // Null leaves every tag to litehtml's own elements.
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = width;
    media.height = media.device_height = height;
    media.color = 8;
    media.color_index = 0;
    media.monochrome = 0;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "ja";
    culture.clear();
  }
};

PageDocument::PageDocument(PageLimits limits) : impl_(std::make_unique<Impl>(std::move(limits))) {}
PageDocument::~PageDocument() = default;

PageDocument::Loaded PageDocument::load(const std::string& html, const std::string& url, int width, int height) {
  Impl& d = *impl_;
  d.drop();
  // Address and size are set before the document is made, because litehtml calls back for them
  // while it builds the tree.
  d.location = url;
  d.width = std::max(0, width);
  d.height = std::max(0, height);
  Loaded out;
  // The same sheet as in the context, so that the measured cost includes it.
  PageCheck check = checkPage(html, d.limits.bounds, kUserAgentCss);
  if (!check.exceeded.empty()) {
    out.failed = "bound_" + check.exceeded;
    return out;
  }
  try {
    d.doc = litehtml::document::createFromString(check.page.c_str(), &d, &d.context);
    if (d.doc && d.doc->root()) {
      // Has to come before layout, whose work the nesting of tables multiplies.
      std::string passed = checkTables(d.doc->root(), d.limits.bounds);
      if (!passed.empty()) {
        d.drop();
        out.failed = "bound_" + passed;
        return out;
      }
    }
  } catch (const std::bad_alloc&) {
    d.gaveUp("out of memory");
  } catch (const std::exception& e) {
    d.gaveUp(e.what());
  }
  if (d.doc) d.layout();
  // No document here means that making it or laying it out failed. The error is copied out before
  // drop() clears it.
  if (!d.doc) {
    out.failed = "layout_error";
    out.detail = d.error;
    d.drop();
    return out;
  }
  out.title = d.title;
  out.pictures = d.asked;
  return out;
}

void PageDocument::setPicture(const std::string& url, rt::BitmapDataPtr pixels) {
  Impl& d = *impl_;
  auto it = d.pictures.find(url);
  // A picture the present page did not ask for, such as a late one of the page before, is ignored.
  if (!d.doc || it == d.pictures.end() || !pixels) return;
  it->second = std::move(pixels);
  // The whole page is laid out again, as an image without pixels had size 0 and now takes up room.
  d.layout();
}

void PageDocument::resize(int width, int height) {
  Impl& d = *impl_;
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == d.width && height == d.height) return;
  d.width = width;
  d.height = height;
  d.layout();
}

std::string PageDocument::pointer(Pointer kind, int x, int y, bool& redrawn) {
  Impl& d = *impl_;
  redrawn = false;
  if (!d.doc) return {};
  d.clicked.clear();
  try {
    litehtml::position::vector boxes;
    bool changed = false;
    // Page and view coordinates are the same, since the page is drawn at 0,0.
    if (kind == Pointer::Press) changed = d.doc->on_lbutton_down(x, y, x, y, boxes);
    else if (kind == Pointer::Move) changed = d.doc->on_mouse_over(x, y, x, y, boxes);
    else changed = d.doc->on_lbutton_up(x, y, x, y, boxes);
    if (changed && d.width > 0 && d.height > 0) {
      d.paint();
      redrawn = true;
    }
  } catch (const std::bad_alloc&) {
    d.gaveUp("out of memory");
    // The canvas is gone, which is a change of the picture as well.
    redrawn = true;
  } catch (const std::exception& e) {
    d.gaveUp(e.what());
    redrawn = true;
  }
  std::string target = d.clicked;
  d.clicked.clear();
  return target;
}

bool PageDocument::hasPage() const { return bool(impl_->doc); }
// The reference follows the object's own pointer. A copy keeps a bitmap alive, but a repaint at
// the same size still writes into it.
const rt::BitmapDataPtr& PageDocument::canvas() const { return impl_->canvas; }
const std::string& PageDocument::error() const { return impl_->error; }

}  // namespace desktop
