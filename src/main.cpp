// The lesson program: one window, started at once into the initial screen.
#include "commands/form1.h"
#include "platform/app_icon.h"
#include "platform/fonts.h"
#include "platform/termination.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::setApplicationIcon();
    platform::installFontSubstitutes();
    commands::Form1 form;
    platform::onTerminationSignal([&form] { form.endClick(); });
    form.window().show();
    return app.exec();
}
