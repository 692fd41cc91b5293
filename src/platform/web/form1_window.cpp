// Form1 built in the page from its design: every control under its name, place, look and order.
#include "platform/web/form1_window.h"

#include "window/form1_design.h"

#include <emscripten.h>

#include <algorithm>

namespace {

EM_JS(void, js_control,
      (int kind, const char* name, int inBoard, int left, int top, int width, int height,
       const char* caption, int fore, int back, int fontPx, int bold, int designFont, int value,
       const char* aria, int tabIndex, int index),
      {
          Tolvane.control({
              kind : kind,
              name : UTF8ToString(name),
              inBoard : !!inBoard,
              left : left,
              top : top,
              width : width,
              height : height,
              caption : UTF8ToString(caption),
              fore : fore,
              back : back,
              fontPx : fontPx,
              bold : !!bold,
              designFont : !!designFont,
              value : value,
              aria : UTF8ToString(aria),
              tabIndex : tabIndex,
              index : index
          });
      });
EM_JS(void, js_speed_item, (const char* text), { Tolvane.speedItem(UTF8ToString(text)); });
EM_JS(void, js_title, (const char* text), { document.title = UTF8ToString(text); });
EM_JS(void, js_canvas_size, (int box, const char* id, int w, int h),
      { Tolvane.canvasSize(box, UTF8ToString(id), w, h); });
// The page keeps one ImageData over the image in the heap and copies only the area from it.
EM_JS(void, js_put,
      (int box, const uint8_t* rgba, int width, int height, int x, int y, int w, int h),
      { Tolvane.put(box, wasmMemory, rgba, width, height, x, y, w, h); });
EM_JS(void, js_describe, (const char* id, const char* text),
      { Tolvane.describe(UTF8ToString(id), UTF8ToString(text)); });
EM_JS(int, js_may_describe, (int box), { return Tolvane.mayDescribe(box); });
EM_JS(void, js_form_size, (int w, int h), { Tolvane.formSize(w, h); });
EM_JS(void, js_quit, (), { Tolvane.quit(); });

int tabIndexOf(std::string_view name) {
    const auto at = std::find(window::tabOrder.begin(), window::tabOrder.end(), name);
    return at == window::tabOrder.end() ? -1 : static_cast<int>(at - window::tabOrder.begin()) + 1;
}

// Made in the design's order; the page stacks a later element above an earlier one, and
// Text1 and Check4 come after the blackboard.
void makeControls() {
    for (const window::Control& c : window::controls) {
        const bool design = c.font.points > 0;
        const int px = raster::pointsToPixels(design ? c.font.points : window::defaultPoints);
        const std::string name(c.name), caption(c.caption), aria(c.accessibleName);
        js_control(static_cast<int>(c.kind), name.c_str(),
                   c.container == window::Container::Kokuban, c.place.left, c.place.top,
                   c.place.width, c.place.height, caption.c_str(), static_cast<int>(c.fore),
                   static_cast<int>(c.back), px, c.font.bold, design, c.value, aria.c_str(),
                   tabIndexOf(c.name), c.id);
    }
    for (std::string_view item : window::speedList)
        js_speed_item(std::string(item).c_str());
}

std::vector<platform::web::Button> makeButtons() {
    std::vector<platform::web::Button> out;
    for (int id = 0; id < window::buttonCount; ++id)
        out.emplace_back(std::string(window::controlOf(window::Kind::Button, id).name));
    return out;
}

std::vector<platform::web::CheckBox> makeChecks() {
    std::vector<platform::web::CheckBox> out;
    for (int id = 0; id < window::checkCount; ++id) {
        const window::Control& c = window::controlOf(window::Kind::CheckBox, id);
        out.emplace_back(std::string(c.name), c.value);
    }
    return out;
}

} // namespace

namespace platform::web {

Form1Window::Form1Window(const BakedGlyphSource& glyphs, double ratio)
    : platform::Form1Window(glyphs, ratio), glyphs_(glyphs), buttons_(makeButtons()),
      checks_(makeChecks()), combo1_("Combo1"),
      text1_("Text1"), boxes_{Box(kokuban, "kokuban", 0), Box(hyo, "hyo", 1),
                              Box(gamen, "gamen", 2)},
      clientWidth_(window::designClientWidth), clientHeight_(window::designClientHeight) {
    js_title(window::caption);
    makeControls();
    combo1_.setText(window::control("Combo1").caption);
    text1_.setText(window::control("Text1").caption);
    js_form_size(clientWidth_, clientHeight_);
    for (Box& b : boxes_) {
        sizeCanvas(b);
        b.picture->refreshNow = [this, &b] { present(b); };
    }
    pause_.beforeSleep = [this] { present(); };
}

raster::Picture& Form1Window::picture(int box) {
    return *boxes_.at(static_cast<std::size_t>(box)).picture;
}

void Form1Window::sizeCanvas(Box& b) {
    const raster::Image& img = b.picture->surface().image();
    js_canvas_size(b.index, b.id.c_str(), img.width, img.height);
    b.composed = raster::Image();
    b.picture->damageAll();
}

void Form1Window::present() {
    for (Box& b : boxes_)
        present(b);
}

// Only the picture's damage is composed and handed over, each rectangle alone, and a picture
// without damage is not touched: every pixel handed over costs the browser, a hand-over itself
// little, as the page copies from one kept view of the image.
void Form1Window::present(Box& b) {
    if (ended_)
        return;
    raster::Picture& p = *b.picture;
    for (const raster::Rect& area : p.takeDamage())
        copyToCanvas(b, area);
    if (p.recordedTextVersion() != b.textVersion && js_may_describe(b.index))
        describe(b);
}

// A screen reader reads a picture's description when it comes to it, so a run's steps need not
// each rebuild it: the page says when one may be written (mayDescribe).
void Form1Window::describe(Box& b) {
    b.textVersion = b.picture->recordedTextVersion();
    js_describe(b.id.c_str(), b.picture->recordedText().c_str());
}

void Form1Window::describe(int box) {
    Box& b = boxes_.at(static_cast<std::size_t>(box));
    if (!ended_ && b.picture->recordedTextVersion() != b.textVersion)
        describe(b);
}

// The composed pixels of a logical area, already in the canvas's byte order, R, G, B, A, as
// this build's pixels lie.
void Form1Window::copyToCanvas(Box& b, const raster::Rect& area) {
    const raster::Picture& p = *b.picture;
    p.compose(area, b.composed);
    const raster::Rect d = p.toDeviceArea(area);
    if (d.isEmpty())
        return;
    js_put(b.index, reinterpret_cast<const std::uint8_t*>(b.composed.pixels.data()),
           b.composed.width, b.composed.height, d.x, d.y, d.w, d.h);
}

// As on the desktop when the window moves to another screen: each picture is drawn again at
// the new ratio, crisp at once.
void Form1Window::setDeviceRatio(double wanted) {
    const double r = glyphs_.ratioFor(wanted);
    if (r == ratio())
        return;
    for (Box& b : boxes_) {
        b.picture->surface().rescale(r);
        sizeCanvas(b);
    }
    present();
}

void Form1Window::setClientWidth(int pixels) {
    clientWidth_ = pixels;
    js_form_size(clientWidth_, clientHeight_);
}

void Form1Window::setClientHeight(int pixels) {
    clientHeight_ = pixels;
    js_form_size(clientWidth_, clientHeight_);
}

void Form1Window::quit() {
    if (ended_)
        return;
    ended_ = true;
    js_quit();
}

} // namespace platform::web
