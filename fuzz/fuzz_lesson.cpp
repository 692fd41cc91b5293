// libFuzzer target: a headless lesson window fed arbitrary text in its readout and speed box.
#include "lesson_checks.h"

#include "platform/qt/fonts.h"
#include "support/lesson.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Never destroyed: at exit Qt's own globals, made later, would be gone before them.
QApplication* app = nullptr;
DesktopLesson* form = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    app = new QApplication(*argc, *argv);
    platform::qt::installFontSubstitutes();
    form = new DesktopLesson;
    form->window().show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem =
        fuzzchecks::feedLesson(*form, {reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
