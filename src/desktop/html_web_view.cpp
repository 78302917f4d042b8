#include "desktop/html_web_view.h"

#include <litehtml/litehtml.h>
#include <litehtml/url.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "desktop/xdg_url_opener.h"
#include "runtime/renderer.h"
#include "runtime/runtime.h"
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

std::uint32_t rgba(const litehtml::web_color& c) {
  return (std::uint32_t(c.red) << 24) | (std::uint32_t(c.green) << 16) | (std::uint32_t(c.blue) << 8) | c.alpha;
}

struct Font {
  int size = 16;
  int weight = 400;
  unsigned decoration = 0;
  litehtml::font_metrics metrics;
};

struct Image {
  rt::BitmapDataPtr pixels;
  rt::HttpClient::RequestId request = 0;
  bool pending = false;
};

}  // namespace

// One litehtml context (the browser's style sheet) for every view of a host; documents keep a
// pointer to it, and each view keeps it alive as long as its document.
struct PageStyles {
  litehtml::context* context() {
    if (!loaded) {
      ctx.load_master_stylesheet(kUserAgentCss);
      loaded = true;
    }
    return &ctx;
  }
  litehtml::context ctx;
  bool loaded = false;
};

namespace {

class HtmlWebView : public rt::WebView,
                    public litehtml::document_container,
                    public std::enable_shared_from_this<HtmlWebView> {
 public:
  HtmlWebView(rt::Runtime& runtime, std::shared_ptr<HtmlWebViewHost::ImageDecoder> decoder,
              const HtmlWebViewHost::Limits& limits, std::shared_ptr<PageStyles> styles)
      : runtime_(runtime), decoder_(decoder), limits_(limits), styles_(std::move(styles)) {}
  ~HtmlWebView() override {
    cancelAll();
    // The document gives its fonts back through this container: drop it while they exist.
    doc_.reset();
  }

  void setViewPort(const rt::Rect& r) override {
    int w = int(std::lround(r.width)), h = int(std::lround(r.height));
    rt::WebView::setViewPort(r);
    if (w != pageW_ || h != pageH_) {
      pageW_ = w;
      pageH_ = h;
      layout();
    }
  }

  bool loadURL(const std::string& url) override {
    // No host (the portal's host is not set): nothing to ask, the load cannot start.
    if (!XdgUrlOpener::isWebAddress(url) || url.size() > limits_.maxUrlLength || !hasHost(url)) return false;
    cancelAll();
    location_ = url;
    loadingTitle_.clear();
    std::weak_ptr<HtmlWebView> self = weak_from_this();
    page_ = runtime_.http().send(request(url), [self](const rt::HttpResponse& r) {
      if (auto v = self.lock()) v->onPage(r);
    });
    return true;
  }

  void stop() override { cancelAll(); }
  std::string title() const override { return title_; }
  std::string location() const override { return location_; }
  const rt::BitmapData* image() const override { return doc_ && picture_ ? picture_.get() : nullptr; }

  void pointer(Pointer kind, double x, double y) override {
    if (!doc_) return;
    int px = int(std::floor(x)), py = int(std::floor(y));
    litehtml::position::vector boxes;
    bool changed = false;
    link_.clear();
    if (kind == Pointer::Press) changed = doc_->on_lbutton_down(px, py, px, py, boxes);
    else if (kind == Pointer::Move) changed = doc_->on_mouse_over(px, py, px, py, boxes);
    else changed = doc_->on_lbutton_up(px, py, px, py, boxes);
    if (changed) paint();
    // Navigate after litehtml is done with the click: the page may be replaced.
    if (!link_.empty()) {
      std::string target = link_;
      link_.clear();
      navigate(target);
    }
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
    double h = std::max(1.0, rt::textRasterizer().measure("Ag", style).height);
    f->metrics.height = int(std::ceil(h));
    f->metrics.ascent = int(std::lround(h * 0.8));
    f->metrics.descent = f->metrics.height - f->metrics.ascent;
    f->metrics.x_height = int(std::lround(h * 0.45));
    f->metrics.draw_spaces = decoration != 0;
    if (fm) *fm = f->metrics;
    Font* raw = f.get();
    fonts_[raw] = std::move(f);
    return reinterpret_cast<litehtml::uint_ptr>(raw);
  }
  void delete_font(litehtml::uint_ptr h) override { fonts_.erase(reinterpret_cast<Font*>(h)); }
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
    int side = std::max(2, m.pos.height / 2);
    fill(*target, {m.pos.x + (m.pos.width - side) / 2, m.pos.y + (m.pos.height - side) / 2, side, side}, rgba(m.color));
  }
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override {
    std::string url = resolve(src, baseurl);
    if (url.empty() || images_.count(url) || int(images_.size()) >= limits_.maxImagesPerPage) return;
    if (!XdgUrlOpener::isWebAddress(url) || url.size() > limits_.maxUrlLength) return;
    Image& img = images_[url];
    img.pending = true;
    std::weak_ptr<HtmlWebView> self = weak_from_this();
    img.request = runtime_.http().send(request(url), [self, url](const rt::HttpResponse& r) {
      if (auto v = self.lock()) v->onImage(url, r);
    });
  }
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override {
    sz.width = sz.height = 0;
    auto it = images_.find(resolve(src, baseurl));
    if (it != images_.end() && it->second.pixels) {
      sz.width = it->second.pixels->width();
      sz.height = it->second.pixels->height();
    }
  }
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    auto* target = reinterpret_cast<rt::BitmapData*>(hdc);
    if (bg.color.alpha > 0) fill(*target, bg.clip_box, rgba(bg.color));
    if (bg.image.empty()) return;
    auto it = images_.find(resolve(bg.image.c_str(), bg.baseurl.c_str()));
    if (it == images_.end() || !it->second.pixels) return;
    const rt::BitmapData& pic = *it->second.pixels;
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
    if (visible(b.top)) fill(*target, {p.x, p.y, p.width, b.top.width}, rgba(b.top.color));
    if (visible(b.bottom)) fill(*target, {p.x, p.bottom() - b.bottom.width, p.width, b.bottom.width}, rgba(b.bottom.color));
    if (visible(b.left)) fill(*target, {p.x, p.y, b.left.width, p.height}, rgba(b.left.color));
    if (visible(b.right)) fill(*target, {p.right() - b.right.width, p.y, b.right.width, p.height}, rgba(b.right.color));
  }
  void set_caption(const litehtml::tchar_t* caption) override {
    loadingTitle_ = caption ? caption : "";
    if (loadingTitle_.size() > limits_.maxTitleBytes) loadingTitle_.resize(limits_.maxTitleBytes);
  }
  void set_base_url(const litehtml::tchar_t* base) override {
    if (base && *base) base_ = resolve(base, location_.c_str());
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
    if (url && *url) link_ = resolve(url, nullptr);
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
  void get_client_rect(litehtml::position& client) const override { client = {0, 0, pageW_, pageH_}; }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = pageW_;
    media.height = media.device_height = pageH_;
    media.color = 8;
    media.color_index = 0;
    media.monochrome = 0;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "ja";
    culture.clear();
  }

 private:
  const Font& font(litehtml::uint_ptr h) const {
    static const Font fallback;
    auto it = fonts_.find(reinterpret_cast<Font*>(h));
    return it == fonts_.end() ? fallback : *it->second;
  }

  static void fill(rt::BitmapData& target, const litehtml::position& p, std::uint32_t color) {
    if (p.width <= 0 || p.height <= 0) return;
    rt::Renderer::fillRect(target, {double(p.x), double(p.y), double(p.width), double(p.height)}, color, {}, {});
  }

  std::string resolve(const char* ref, const char* base) const {
    if (!ref) return {};
    std::string b = base && *base ? std::string(base) : (!base_.empty() ? base_ : location_);
    return litehtml::resolve(litehtml::url(b), litehtml::url(ref)).string();
  }

  // A page's or picture's fetch: redirects followed as a browser does, within the limit.
  rt::HttpRequest request(const std::string& url) const {
    rt::HttpRequest req;
    req.url = url;
    req.timeoutMs = limits_.timeoutMs;
    req.maxRedirects = limits_.maxRedirects;
    return req;
  }

  void cancelAll() {
    if (page_) runtime_.http().cancel(page_);
    page_ = 0;
    for (auto& [url, img] : images_)
      if (img.pending) {
        runtime_.http().cancel(img.request);
        img.pending = false;
      }
  }

  void fail(const std::string& why) {
    rt::WebViewEvent e{rt::WebViewEvent::Kind::Error, location_, why};
    dispatch(e);
  }

  void onPage(const rt::HttpResponse& r) {
    page_ = 0;
    if (r.status == 0) return fail(r.error.empty() ? "no answer" : r.error);
    if (r.body.size() > limits_.maxPageBytes) return fail("too_large");
    // After redirects the page is where it was finally found: its links and pictures resolve
    // against that address, and that is the view's location.
    if (!r.url.empty()) location_ = r.url;
    // A new page: the old one's pictures go with it.
    images_.clear();
    base_.clear();
    loadingTitle_.clear();
    doc_.reset();
    doc_ = litehtml::document::createFromString(r.body.c_str(), this, styles_->context());
    title_ = loadingTitle_;
    layout();
    rt::WebViewEvent e{rt::WebViewEvent::Kind::Complete, location_};
    dispatch(e);
  }

  void onImage(const std::string& url, const rt::HttpResponse& r) {
    auto it = images_.find(url);
    if (it == images_.end()) return;
    it->second.pending = false;
    if (r.status < 200 || r.status >= 300 || r.body.size() > limits_.maxImageBytes || !decoder_ || !*decoder_)
      return;
    auto pixels = (*decoder_)(r.body);
    if (!pixels || pixels->width() > limits_.maxImageSide || pixels->height() > limits_.maxImageSide) return;
    it->second.pixels = std::move(pixels);
    layout();
  }

  void navigate(const std::string& target) {
    rt::WebViewEvent changing{rt::WebViewEvent::Kind::LocationChanging, target};
    dispatch(changing);
    if (changing.cancelled) return;
    if (!loadURL(target)) return;
    rt::WebViewEvent changed{rt::WebViewEvent::Kind::LocationChange, target};
    dispatch(changed);
  }

  void layout() {
    if (!doc_ || pageW_ <= 0 || pageH_ <= 0) return;
    doc_->render(pageW_);
    paint();
  }

  void paint() {
    if (!doc_ || pageW_ <= 0 || pageH_ <= 0) return;
    // A view is at most as large as a screen; anything bigger is a parked view's size.
    int w = std::min(pageW_, 4096), h = std::min(pageH_, 4096);
    if (!picture_ || picture_->width() != w || picture_->height() != h) picture_ = std::make_shared<rt::BitmapData>(w, h);
    picture_->fill(0xffffffff);
    litehtml::position clip{0, 0, w, h};
    doc_->draw(reinterpret_cast<litehtml::uint_ptr>(picture_.get()), 0, 0, &clip);
    changed();
  }

  rt::Runtime& runtime_;
  std::shared_ptr<HtmlWebViewHost::ImageDecoder> decoder_;
  HtmlWebViewHost::Limits limits_;
  std::shared_ptr<PageStyles> styles_;  // before the document, which points into it
  litehtml::document::ptr doc_;
  std::map<Font*, std::unique_ptr<Font>> fonts_;
  std::map<std::string, Image> images_;
  rt::BitmapDataPtr picture_;
  rt::HttpClient::RequestId page_ = 0;
  std::string location_, base_, title_, loadingTitle_, link_;
  int pageW_ = 0, pageH_ = 0;
};

}  // namespace

HtmlWebViewHost::HtmlWebViewHost(rt::Runtime& runtime) : HtmlWebViewHost(runtime, Limits{}) {}
HtmlWebViewHost::HtmlWebViewHost(rt::Runtime& runtime, Limits limits) : runtime_(runtime), limits_(limits) {}

std::shared_ptr<HtmlWebViewHost> HtmlWebViewHost::install(rt::Runtime& runtime) {
  auto host = std::make_shared<HtmlWebViewHost>(runtime);
  runtime.setWebViews(host);
  return host;
}

std::shared_ptr<rt::WebView> HtmlWebViewHost::make() {
  if (!styles_) styles_ = std::make_shared<PageStyles>();
  return std::make_shared<HtmlWebView>(runtime_, decoder_, limits_, styles_);
}

}  // namespace desktop
