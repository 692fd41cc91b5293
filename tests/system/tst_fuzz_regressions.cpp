// The fuzzers' kept inputs, replayed through the same checks as the fuzz targets run.
#include "lesson_checks.h"
#include "number_checks.h"

#include "platform/qt/fonts.h"
#include "support/lesson.h"

#include <QDir>
#include <QTest>

#include <memory>

namespace {

void addCases(const char* target) {
    QTest::addColumn<QByteArray>("input");
    const QDir dir(QStringLiteral(TOLVANE_FUZZ_REGRESSIONS "/") + target);
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    // An empty or misnamed directory has to fail here, because without rows there would be nothing
    // to replay and the run would prove nothing.
    QVERIFY2(!names.isEmpty(), qPrintable("no cases in " + dir.path()));
    for (const QString& name : names) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable(name)) << f.readAll();
    }
}

// The view copies nothing, so the array must outlive it. Passing the size keeps zero bytes inside
// an input from ending it early.
std::string_view bytes(const QByteArray& a) {
    return {a.constData(), static_cast<std::size_t>(a.size())};
}

} // namespace

class TestFuzzRegressions : public QObject {
    Q_OBJECT

    std::unique_ptr<DesktopLesson> form;

  private slots:
    void initTestCase() {
        platform::qt::installFontSubstitutes();
        // All the lesson cases run on this one form, so it is built once, after the font
        // substitutes are in place.
        form = std::make_unique<DesktopLesson>();
        form->window().show();
    }
    void cleanupTestCase() { form.reset(); }

    void numberParser_data() { addCases("number_parser"); }
    void numberParser() {
        QFETCH(QByteArray, input);
        // The checks return a description of what went wrong. An empty string means the input
        // passed.
        const std::string problem = fuzzchecks::checkNumbers(bytes(input));
        QVERIFY2(problem.empty(), problem.c_str());
    }

    void lesson_data() { addCases("lesson"); }
    void lesson() {
        QFETCH(QByteArray, input);
        const std::string problem = fuzzchecks::feedLesson(*form, bytes(input));
        QVERIFY2(problem.empty(), problem.c_str());
    }
};

QTEST_MAIN(TestFuzzRegressions)
#include "tst_fuzz_regressions.moc"
