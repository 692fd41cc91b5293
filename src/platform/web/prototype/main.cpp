// PROTOTYPE, to be replaced by the real browser backend: proves canvases fed from C++ pixels,
// DOM controls calling C++ handlers, an Asyncify pause that serves events, and Pointer Events.
//
// What emscripten 3.1.6 does when the page calls into the program during emscripten_sleep:
// - The sleeping handler's stack is unwound and saved; the runtime is idle, so an event
//   handler that calls an exported function directly (Module._tolvane_click(...)) runs it to
//   its end at once, and the sleeping loop sees on waking what that call changed.
// - Module.ccall must not be used for such calls: after the call it takes the still-saved data
//   of the outer sleep for a sleep of its own, returns a pending Promise and keeps its stack
//   space until the outer run ends; with ASSERTIONS=1 it aborts the program instead. Hence
//   only numbers cross the boundary and the page calls the exports directly.
// - A second emscripten_sleep while one is in progress overwrites the saved data of the first;
//   when the first wakes it resumes into a wrong stack ("memory access out of bounds",
//   "unreachable"). pause() therefore refuses to sleep inside a pause.
#include "model/numbers.h"

#include <emscripten.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The page's side of the backend, in page.js; these only cross the boundary.
EM_JS(void, js_bind, (int index, const char* name), { Tolvane.bind(index, UTF8ToString(name)); });
EM_JS(double, js_ratio, (), { return Tolvane.deviceRatio(); });
EM_JS(void, js_put, (int box, const uint8_t* rgba, int x, int y, int w, int h),
      { Tolvane.put(box, HEAPU8.subarray(rgba, rgba + w * h * 4), x, y, w, h); });
EM_JS(int, js_value, (const char* id, char* buf, int cap),
      { return stringToUTF8(Tolvane.value(UTF8ToString(id)), buf, cap); });
EM_JS(void, js_set_text, (const char* id, const char* text),
      { Tolvane.setText(UTF8ToString(id), UTF8ToString(text)); });
EM_JS(int, js_checked, (const char* id), { return Tolvane.checked(UTF8ToString(id)) ? 1 : 0; });
EM_JS(void, js_enable, (const char* id, int on), { Tolvane.enable(UTF8ToString(id), !!on); });
EM_JS(void, js_form_size, (int w, int h), { Tolvane.formSize(w, h); });
EM_JS(void, js_status, (const char* json), { Tolvane.status(UTF8ToString(json)); });
EM_JS(void, js_quit, (), { Tolvane.quit(); });
EM_JS(double, js_now, (), { return performance.now(); });

// Index order is the contract with the page: it binds the element whose id is the name.
enum Control { Jidou, Tomeru, Susumu, End, Check1, Check2, Check3, ControlCount };
const char* const controlNames[ControlCount] = {"jidou", "tomeru", "susumu", "end",
                                                "Check1", "Check2", "Check3"};

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open, device pixels
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    void add(const Rect& r) {
        if (r.empty())
            return;
        if (empty()) {
            *this = r;
            return;
        }
        x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0);
        x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
    }
};

// A picture box: 0xAARRGGBB pixels at device resolution and the rectangle changed since the
// last copy to its canvas.
struct Picture {
    Picture(int lw, int lh, uint32_t b) : logicalW(lw), logicalH(lh), back(b) {}
    int logicalW, logicalH;
    uint32_t back;
    double ratio = 1;
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> rgba; // scratch in the canvas's byte order
    Rect damage;

    void resize(double r) {
        ratio = r;
        w = static_cast<int>(std::lround(logicalW * r));
        h = static_cast<int>(std::lround(logicalH * r));
        pixels.assign(static_cast<size_t>(w) * h, back);
        damage = {0, 0, w, h};
    }
    // Logical coordinates go through the one transform to device pixels.
    Rect toDevice(double x, double y, double cw, double ch) const {
        Rect r{static_cast<int>(std::floor(x * ratio)), static_cast<int>(std::floor(y * ratio)),
               static_cast<int>(std::ceil((x + cw) * ratio)),
               static_cast<int>(std::ceil((y + ch) * ratio))};
        r.x0 = std::clamp(r.x0, 0, w), r.x1 = std::clamp(r.x1, 0, w);
        r.y0 = std::clamp(r.y0, 0, h), r.y1 = std::clamp(r.y1, 0, h);
        return r;
    }
    void fill(double x, double y, double cw, double ch, uint32_t argb) {
        const Rect r = toDevice(x, y, cw, ch);
        for (int yy = r.y0; yy < r.y1; ++yy)
            std::fill(pixels.begin() + yy * w + r.x0, pixels.begin() + yy * w + r.x1, argb);
        damage.add(r);
    }
    void present(int index) {
        if (damage.empty())
            return;
        const Rect r = damage;
        const int rw = r.x1 - r.x0, rh = r.y1 - r.y0;
        rgba.resize(static_cast<size_t>(rw) * rh * 4);
        uint8_t* out = rgba.data();
        for (int yy = r.y0; yy < r.y1; ++yy)
            for (int xx = r.x0; xx < r.x1; ++xx) {
                const uint32_t p = pixels[static_cast<size_t>(yy) * w + xx];
                *out++ = static_cast<uint8_t>(p >> 16);
                *out++ = static_cast<uint8_t>(p >> 8);
                *out++ = static_cast<uint8_t>(p);
                *out++ = static_cast<uint8_t>(p >> 24);
            }
        js_put(index, rgba.data(), r.x0, r.y0, rw, rh);
        damage = {};
    }
};

constexpr uint32_t green = 0xFF008000, darkGreen = 0xFF004000, white = 0xFFFFFFFF,
                   lightGrey = 0xFFC0C0C0, yellow = 0xFFFFFF00, red = 0xFFFF0000,
                   paleYellow = 0xFFFFFFC0, paleGreen = 0xFFC0FFC0, black = 0xFF000000;

struct Prototype {
    Picture boards[3] = {{601, 401, green}, {393, 513, paleYellow}, {609, 113, paleGreen}};
    int steps = 0;
    int runDepth = 0; // a second 自動 may run inside the first one's pause
    bool pausing = false, quit = false;
    int stopRequested = 0;
    int stopsDuringPause = 0, stepsAtStop = -1, refusedPauses = 0, clicksInPause = 0;
    int lastPause = 0;
    int downs = 0, moves = 0, ups = 0, touchDowns = 0, touchMoves = 0, mouseMoves = 0;
    bool dragging = false;
    double lastX = -1, lastY = -1;
    double firstPresentMs = -1;
    std::string texts; // readout, echoed into the status
} app;

void drawBoard() {
    Picture& b = app.boards[0];
    b.fill(0, 0, b.logicalW, b.logicalH, green);
    b.fill(0, 0, b.logicalW, 116, darkGreen);
    const double px = 310 - 9.0 * app.steps;
    const double passed = std::clamp(310 - px, 0.0, 90.0);
    b.fill(px, 180, passed, 90, white);
    b.fill(px + passed, 180, 90 - passed, 90, lightGrey);
    b.fill(309, 180, 2, 90, white); // the gate
    if (js_checked("Check1"))
        for (int x = 40; x <= 580; x += 18)
            b.fill(x, 120, 1, 270, yellow);
}

void drawPanels() {
    Picture& g = app.boards[1];
    g.fill(0, 0, g.logicalW, g.logicalH, paleYellow);
    g.fill(35, 40, 1, 425, black);
    g.fill(35, 465, 330, 1, black);
    for (int i = 1; i <= app.steps; ++i)
        g.fill(35 + i * 10.5, 465 - i * 10, 3, 3, red);
    Picture& t = app.boards[2];
    t.fill(0, 0, t.logicalW, t.logicalH, paleGreen);
    t.fill(8, 56, 592, 3, black);
}

void presentAll() {
    for (int i = 0; i < 3; ++i)
        app.boards[i].present(i);
    if (app.firstPresentMs < 0)
        app.firstPresentMs = js_now();
}

void report() {
    if (app.quit)
        return;
    auto num = [](double v) { return std::to_string(v); };
    std::string s = "{";
    auto field = [&](const char* k, const std::string& v) {
        if (s.size() > 1)
            s += ',';
        s += '"';
        s += k;
        s += "\":";
        s += v;
    };
    field("steps", std::to_string(app.steps));
    field("running", app.runDepth > 0 ? "true" : "false");
    field("pausing", app.pausing ? "true" : "false");
    field("stopRequested", std::to_string(app.stopRequested));
    field("stopsDuringPause", std::to_string(app.stopsDuringPause));
    field("stepsAtStop", std::to_string(app.stepsAtStop));
    field("refusedPauses", std::to_string(app.refusedPauses));
    field("clicksInPause", std::to_string(app.clicksInPause));
    field("lastPause", std::to_string(app.lastPause));
    field("downs", std::to_string(app.downs));
    field("moves", std::to_string(app.moves));
    field("ups", std::to_string(app.ups));
    field("mouseMoves", std::to_string(app.mouseMoves));
    field("touchDowns", std::to_string(app.touchDowns));
    field("touchMoves", std::to_string(app.touchMoves));
    field("lastX", num(app.lastX));
    field("lastY", num(app.lastY));
    field("ratio", num(app.boards[0].ratio));
    field("deviceW", std::to_string(app.boards[0].w));
    field("deviceH", std::to_string(app.boards[0].h));
    field("firstPresentMs", num(app.firstPresentMs));
    field("readout", "\"" + app.texts + "\"");
    s += '}';
    js_status(s.c_str());
}

void writeReadout() {
    app.texts = model::numberText(app.steps * 0.5);
    js_set_text("Text1", app.texts.c_str());
}

void step() {
    if (app.steps >= 30)
        return;
    ++app.steps;
    writeReadout();
    drawBoard();
    drawPanels();
    presentAll();
    report();
}

// The run's pause: events are served while it sleeps, and a handler started then must not
// sleep itself (see the top of this file), so a pause inside a pause returns at once.
void pause(int ms) {
    if (ms <= 0 || app.quit)
        return;
    if (app.pausing) {
        ++app.refusedPauses;
        return;
    }
    app.pausing = true;
    report();
    emscripten_sleep(static_cast<unsigned>(ms));
    app.pausing = false;
}

int speedPause() {
    char buf[64];
    js_value("Combo1", buf, sizeof buf);
    return static_cast<int>(model::roundClamped(model::parseNumber(buf) * 5, INT_MIN, INT_MAX));
}

void setEnabled(Control c, bool on) {
    if (!app.quit)
        js_enable(controlNames[c], on);
}

void jidouClick() {
    if (app.steps >= 30)
        app.steps = 0;
    ++app.runDepth;
    setEnabled(Susumu, false);
    setEnabled(Jidou, false);
    setEnabled(Tomeru, true);
    while (!app.quit && app.stopRequested == 0 && app.steps < 30) {
        step();
        app.lastPause = speedPause();
        pause(app.lastPause);
    }
    --app.runDepth;
    if (app.quit)
        return;
    app.stopRequested = 0;
    setEnabled(Susumu, true);
    setEnabled(Tomeru, false);
    setEnabled(Jidou, true);
}

void tomeruClick() {
    app.stopRequested = 1;
    app.stepsAtStop = app.steps;
    if (app.pausing)
        ++app.stopsDuringPause;
    setEnabled(Jidou, true);
}

void resizeForm() {
    js_form_size(js_checked("Check2") ? 1030 : 630, js_checked("Check3") ? 674 : 541);
}

void redrawAll(double ratio) {
    for (Picture& p : app.boards)
        p.resize(ratio);
    drawBoard();
    drawPanels();
    presentAll();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tolvane_click(int control) {
    if (app.quit || control < 0 || control >= ControlCount)
        return;
    if (app.pausing)
        ++app.clicksInPause;
    switch (control) {
    case Jidou: jidouClick(); break;
    case Tomeru: tomeruClick(); break;
    case Susumu: step(); break;
    case End:
        app.quit = true;
        js_quit();
        return;
    case Check1:
        drawBoard();
        presentAll();
        break;
    case Check2:
    case Check3: resizeForm(); break;
    }
    report();
}

// kind: 0 down, 1 move, 2 up, 3 cancel; type: 0 mouse, 1 touch, 2 pen; x, y in the canvas's
// CSS pixels, which are the board's logical pixels.
EMSCRIPTEN_KEEPALIVE void tolvane_pointer(int kind, int type, double x, double y) {
    if (app.quit)
        return;
    app.lastX = x, app.lastY = y;
    switch (kind) {
    case 0:
        ++app.downs;
        app.touchDowns += type == 1;
        app.dragging = true;
        break;
    case 1:
        ++app.moves;
        app.mouseMoves += app.dragging && type == 0;
        app.touchMoves += app.dragging && type == 1;
        break;
    default:
        ++app.ups;
        app.dragging = false;
        break;
    }
    if (app.dragging)
        app.boards[0].fill(x - 2, y - 2, 4, 4, red);
    app.boards[0].present(0);
    report();
}

// The page fitted itself anew: device pixels per logical pixel of the form.
EMSCRIPTEN_KEEPALIVE void tolvane_ratio_changed(double ratio) {
    if (app.quit)
        return;
    redrawAll(ratio);
    report();
}

} // extern "C"

int main() {
    for (int i = 0; i < ControlCount; ++i)
        js_bind(i, controlNames[i]);
    writeReadout();
    setEnabled(Tomeru, false);
    redrawAll(js_ratio());
    report();
    return 0;
}
