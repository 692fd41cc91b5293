// The lesson in the browser: the window built in the page, and the exports the page calls.
//
// The page calls the exports directly (never through ccall, which during a pause would take the
// pause for its own). Each export runs its handler to the end, then shows what it drew.
#include "commands/form1.h"
#include "platform/web/form1_window.h"
#include "window/board.h"
#include "window/form1_design.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

EM_JS(double, js_device_ratio, (), { return Tolvane.deviceRatio(); });
EM_JS(void, js_limits, (const double* ratios, int count, int w, int h),
      { Tolvane.limits([... HEAPF64.subarray(ratios >> 3, (ratios >> 3) + count)], w, h); });
EM_JS(void, js_ready, (), { Tolvane.ready(); });
EM_JS(void, js_result, (const char* text), { Tolvane.result = UTF8ToString(text); });
EM_JS(void, js_served, (), { Tolvane.served(); });

struct Lesson {
    platform::web::BakedGlyphSource glyphs;
    platform::web::Form1Window* window = nullptr;
    std::unique_ptr<commands::Form1> form;
};
Lesson* lesson = nullptr;

bool serving() {
    return lesson && lesson->form && !lesson->window->ended();
}

// Whatever the handler drew is shown once it has returned to the page, which then serves what
// it held back meanwhile.
template <class F> void serve(F&& handler) {
    if (!serving())
        return;
    lesson->window->webPause().taskStarted();
    handler();
    if (serving())
        lesson->window->present();
    js_served();
}

std::string boolText(bool b) {
    return b ? "true" : "false";
}

std::string jsonText(std::string_view t) {
    std::string out = "\"";
    for (const char ch : t) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += ch;
        }
    }
    return out + '"';
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tolvane_click(int button) {
    if (button < 0 || button >= window::buttonCount)
        return;
    serve([&] { lesson->window->button(window::ButtonId(button)).click(); });
}

EMSCRIPTEN_KEEPALIVE void tolvane_check(int box, int checked) {
    if (box < 0 || box >= window::checkCount)
        return;
    serve([&] { lesson->window->check(window::CheckId(box)).toggled(checked != 0); });
}

// kind: 0 down, 1 move, 2 up; x, y in the blackboard's pixels. Any other kind is no event.
EMSCRIPTEN_KEEPALIVE void tolvane_pointer(int kind, double x, double y) {
    if (kind < 0 || kind > 2)
        return;
    serve([&] {
        lesson->window->kokubanPointer(static_cast<platform::Form1Window::Pointer>(kind), x, y);
    });
}

EMSCRIPTEN_KEEPALIVE void tolvane_ratio(double wanted) {
    serve([&] { lesson->window->setDeviceRatio(wanted); });
}

// Figure hooks: n steps of 出す through its handler without showing them, as the native figure
// times them, and the showing of what they drew.
EMSCRIPTEN_KEEPALIVE void tolvane_steps(int n) {
    if (!serving())
        return;
    for (int i = 0; i < n; ++i)
        lesson->form->susumuClick();
}

EMSCRIPTEN_KEEPALIVE void tolvane_present() {
    if (serving())
        lesson->window->present();
}

// The page's call for a description it held back.
EMSCRIPTEN_KEEPALIVE void tolvane_describe(int box) {
    if (lesson && lesson->form && box >= 0 && box < platform::web::Form1Window::PictureCount)
        lesson->window->describe(box);
}

// Test hooks: a picture's composed pixels hashed, and the lesson's state, into Tolvane.result.
EMSCRIPTEN_KEEPALIVE void tolvane_hash(int box) {
    if (!lesson || !lesson->form || box < 0 || box >= platform::web::Form1Window::PictureCount)
        return;
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx",
                  static_cast<unsigned long long>(
                      raster::pictureHash(lesson->window->picture(box).composed())));
    js_result(text);
}

EMSCRIPTEN_KEEPALIVE void tolvane_state() {
    if (!lesson || !lesson->form)
        return;
    commands::Form1& f = *lesson->form;
    platform::web::Form1Window& w = *lesson->window;
    const model::LessonState& s = f.state();
    std::string j = "{";
    auto field = [&j](const char* k, const std::string& v) {
        if (j.size() > 1)
            j += ',';
        j += '"';
        j += k;
        j += "\":";
        j += v;
    };
    field("px", std::to_string(window::pX(s)));
    field("cells", "[" + std::to_string(static_cast<int>(s.cells[0])) + "," +
                       std::to_string(static_cast<int>(s.cells[1])) + "," +
                       std::to_string(static_cast<int>(s.cells[2])) + "]");
    field("dragKind", std::to_string(static_cast<int>(s.dragKind)));
    field("stopRequested", std::to_string(s.stopRequested));
    field("running", boolText(f.running()));
    field("sleeping", boolText(w.webPause().sleeping()));
    field("breaths", std::to_string(w.webPause().breaths()));
    field("ended", boolText(w.ended()));
    std::string enabled = "{", checks = "[";
    for (int id = 0; id < window::buttonCount; ++id)
        enabled += std::string(id ? "," : "") + "\"" +
                   std::string(window::controlOf(window::Kind::Button, id).name) +
                   "\":" + boolText(w.button(window::ButtonId(id)).enabled());
    for (int id = 0; id < window::checkCount; ++id)
        checks += (id ? "," : "") + std::to_string(w.check(window::CheckId(id)).value());
    field("enabled", enabled + "}");
    field("checks", checks + "]");
    field("dotLeft", std::to_string(w.kokubanItems.pDot.left()));
    field("dotTop", std::to_string(w.kokubanItems.pDot.top()));
    field("markerX2", std::to_string(w.kokubanItems.distanceMarker.x2()));
    // The speed as the program reads it, the pause it makes of it, and the last pause asked;
    // after 終了 the page has no box left to read.
    const std::string speed = w.ended() ? std::string() : w.combo1().text();
    field("speedText", jsonText(speed));
    field("pauseMs", std::to_string(commands::Form1::pauseMs(speed)));
    field("lastPauseMs", std::to_string(w.webPause().lastMs()));
    field("ratio", std::to_string(w.ratio()));
    field("widthTwips", std::to_string(w.widthTwips()));
    field("heightTwips", std::to_string(w.heightTwips()));
    field("glyphMisses", std::to_string(lesson->glyphs.misses()));
    j += '}';
    js_result(j.c_str());
}

} // extern "C"

int main() {
    lesson = new Lesson; // lives as long as the page
    const std::vector<double>& baked = lesson->glyphs.ratios();
    js_limits(baked.data(), static_cast<int>(baked.size()), window::designClientWidth,
              window::designClientHeight);
    const double ratio = lesson->glyphs.ratioFor(js_device_ratio());
    auto window = std::make_unique<platform::web::Form1Window>(lesson->glyphs, ratio);
    lesson->window = window.get();
    lesson->form = std::make_unique<commands::Form1>(std::move(window));
    lesson->window->present();
    js_ready();
    return 0;
}
