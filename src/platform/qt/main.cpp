// The lesson program on the desktop: one window, started at once into the initial screen.
#include "commands/form1.h"
#include "platform/qt/app_icon.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form1_window.h"
#include "platform/qt/termination.h"
#include "platform/qt/translation.h"

#include <QApplication>

// Puts the translation, style, icon and font substitutes in place before the window is built, then
// gives the window to the form and runs the event loop, whose exit code the program returns.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::qt::installJapaneseTranslation();
    platform::qt::useClassicStyle();
    platform::qt::setApplicationIcon();
    platform::qt::installFontSubstitutes();
    auto window = std::make_unique<platform::qt::Form1Window>();
    // Taken before the move below, after which the pointer no longer leads to the window.
    platform::qt::Form1Window& shown = *window;
    commands::Form1 form(std::move(window));
    platform::qt::onTerminationSignal([&form] { form.endClick(); });
    shown.show();
    return app.exec();
}
