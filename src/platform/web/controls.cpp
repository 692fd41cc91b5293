// The controls' calls into the page, which keeps the elements.
#include "platform/web/controls.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

EM_JS(void, js_set_enabled, (const char* id, int on),
      { Tolvane.setEnabled(UTF8ToString(id), !!on); });
EM_JS(void, js_focus, (const char* id), { Tolvane.focus(UTF8ToString(id)); });
EM_JS(int, js_has_focus, (const char* id), { return Tolvane.hasFocus(UTF8ToString(id)) ? 1 : 0; });
EM_JS(void, js_set_checked, (const char* id, int on),
      { Tolvane.setChecked(UTF8ToString(id), !!on); });
// The browser's own encoder: a box holds up to 32767 characters, which a copy character by
// character takes milliseconds over on a slow machine.
EM_JS(char*, js_value, (const char* id), {
    const bytes = new TextEncoder().encode(Tolvane.value(UTF8ToString(id)));
    const p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    HEAPU8[p + bytes.length] = 0;
    return p;
});
EM_JS(int, js_edits, (const char* id), { return Tolvane.edits(UTF8ToString(id)); });
EM_JS(void, js_set_value, (const char* id, const char* text),
      { Tolvane.setValue(UTF8ToString(id), UTF8ToString(text)); });
EM_ASYNC_JS(void, js_sleep_until, (double deadline), { await Tolvane.sleepUntil(deadline); });
EM_ASYNC_JS(void, js_breathe, (), { await Tolvane.breathe(); });
EM_JS(void, js_wake, (), { Tolvane.wake(); });

} // namespace

namespace platform::web {

void Button::setEnabled(bool e) {
    enabled_ = e;
    js_set_enabled(id_.c_str(), e);
}

void Button::setFocus() {
    js_focus(id_.c_str());
}

bool Button::hasFocus() const {
    return js_has_focus(id_.c_str()) != 0;
}

void Button::click() {
    if (enabled_ && click_)
        click_();
}

void CheckBox::setValue(int v) {
    value_ = v;
    js_set_checked(id_.c_str(), v != 0);
}

void CheckBox::toggled(bool checked) {
    value_ = checked ? 1 : 0;
    if (click_)
        click_();
}

std::string TextField::text() const {
    const int edits = js_edits(id_.c_str());
    if (edits != readAtEdits_) {
        char* p = js_value(id_.c_str());
        text_ = p;
        std::free(p);
        readAtEdits_ = edits;
    }
    return text_;
}

void TextField::setText(std::string_view t) {
    text_ = t;
    js_set_value(id_.c_str(), text_.c_str());
}

// The deadline counts from the step's end, so showing the step is part of the pause, not
// added to it. emscripten_get_now is the page's performance.now().
void Pause::waitMs(std::int64_t ms) {
    lastMs_ = ms;
    if (ended_ || sleeping_ || breathing_)
        return;
    const double now = emscripten_get_now();
    if (ms <= 0) {
        if (now - sliceStart_ >= sliceMs)
            breathe();
        return;
    }
    if (beforeSleep)
        beforeSleep();
    sleeping_ = true;
    js_sleep_until(now + static_cast<double>(ms));
    sleeping_ = false;
    taskStarted();
}

void Pause::taskStarted() {
    sliceStart_ = emscripten_get_now();
}

// What was drawn is shown first, so every frame the page draws meanwhile is a whole one.
void Pause::breathe() {
    if (beforeSleep)
        beforeSleep();
    breathing_ = true;
    ++breaths_;
    js_breathe();
    breathing_ = false;
    taskStarted();
}

// The page resumes the sleep only once the call in progress has returned to it.
void Pause::interrupt() {
    if (sleeping_)
        js_wake();
}

void Pause::end() {
    ended_ = true;
    interrupt();
}

} // namespace platform::web
