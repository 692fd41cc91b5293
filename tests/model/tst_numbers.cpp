// Number text, the lenient number parser and even rounding, whatever the process's locale.
#include "model/numbers.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double maxDouble = std::numeric_limits<double>::max();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

double parse(const QByteArray& text) {
    // The length is passed along, so a NUL byte inside the text reaches the parser instead of
    // ending the view.
    return model::parseNumber(std::string_view(text.constData(), text.size()));
}

// Seventeen significant digits tell any two different doubles apart, so a mismatch in the last bit
// is visible in the message.
QByteArray exactMismatch(double actual, double expected) {
    return "got " + QByteArray::number(actual, 'g', 17) + ", expected " +
           QByteArray::number(expected, 'g', 17);
}

// Switches to a locale whose decimal point is a comma for as long as it lives.
class CommaLocale {
  public:
    // Tries the names in turn, since setlocale returns null for a locale that is not installed.
    // The decimal point is checked as well, because a name that can be set is not enough for the
    // test.
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                                 "nl_NL.UTF-8", "ru_RU.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"})
            if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
                active = true;
                return;
            }
        // Reached when no name fits. One of them may still have been set without having a comma,
        // so the locale is put back to "C".
        std::setlocale(LC_ALL, "C");
    }
    // Goes back to "C", the locale a C++ program starts in, not to one that was saved beforehand.
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    // A copy would reset the locale when it is destroyed, while the first object still counts on
    // the comma.
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Stays false when no locale fits; independentOfLocale then fails instead of passing under a
    // decimal point.
    bool active = false;
};

} // namespace

// Qt Test calls the function ending in _data first and then runs the test of the same name once
// for each row. The parser tests share parse() and compare with ==, because QCOMPARE on doubles
// tolerates a small relative difference.
class TestNumbers : public QObject {
    Q_OBJECT

  private slots:
    void numberText_data();
    void numberText();
    void parseNumber_data();
    void parseNumber();
    void parseFullWidth_data();
    void parseFullWidth();
    void parseCutFullWidth_data();
    void parseCutFullWidth();
    void parseRandomBytes_data();
    void parseRandomBytes();
    void independentOfLocale();
    void roundHalfEven_data();
    void roundHalfEven();
    void roundClamped_data();
    void roundClamped();
};

void TestNumbers::numberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("0") << 0.0 << QByteArray(" 0");
    // The sign bit of negative zero must not show: the text begins with a blank, as for any number
    // that is not negative.
    QTest::newRow("-0") << -0.0 << QByteArray(" 0");
    // The zero before the point is dropped, and the blank stands where a minus would be; compare
    // "-.5" below.
    QTest::newRow("0.5") << 0.5 << QByteArray(" .5");
    QTest::newRow("1") << 1.0 << QByteArray(" 1");
    QTest::newRow("12.5") << 12.5 << QByteArray(" 12.5");
    QTest::newRow("14.5") << 14.5 << QByteArray(" 14.5");
    QTest::newRow("75") << 75.0 << QByteArray(" 75");
    QTest::newRow("-0.5") << -0.5 << QByteArray("-.5");
    QTest::newRow("-3") << -3.0 << QByteArray("-3");
    // The sum is 0.30000000000000004 as a double, so the text has to be rounded to fewer than 17
    // digits to read " .3".
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << QByteArray(" .3");
    // The exponent is written with its sign and at least two digits, which is why 1e-5 becomes
    // 1E-05.
    QTest::newRow("1e20") << 1e20 << QByteArray(" 1E+20");
    QTest::newRow("1e-5") << 1e-5 << QByteArray(" 1E-05");
}

void TestNumbers::numberText() {
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(model::numberText(value)), text);
}

void TestNumbers::parseNumber_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("leading blank") << QByteArray(" 0.5") << 0.5;
    QTest::newRow("readout") << QByteArray(" 15.0") << 15.0;
    QTest::newRow("trailing letters") << QByteArray("  12.5abc") << 12.5;
    QTest::newRow("2.5") << QByteArray("2.5") << 2.5;
    QTest::newRow("-3") << QByteArray("-3") << -3.0;
    QTest::newRow("+4") << QByteArray("+4") << 4.0;
    QTest::newRow(".5") << QByteArray(".5") << 0.5;
    QTest::newRow("-.5") << QByteArray("-.5") << -0.5;
    QTest::newRow("5.") << QByteArray("5.") << 5.0;
    QTest::newRow("second point stops") << QByteArray("1.2.3") << 1.2;
    // A comma is never a decimal point, so the number ends after the 2; independentOfLocale
    // repeats this under a comma locale.
    QTest::newRow("comma stops") << QByteArray("2,5") << 2.0;
    QTest::newRow("1e3") << QByteArray("1e3") << 1000.0;
    QTest::newRow("1E+2") << QByteArray("1E+2") << 100.0;
    // The letter d introduces an exponent just as e does.
    QTest::newRow("1d2") << QByteArray("1d2") << 100.0;
    QTest::newRow("1e-5") << QByteArray("1e-5") << 1e-5;
    // An exponent counts only if it has digits; otherwise the number ends before the letter and
    // 2.5 remains.
    QTest::newRow("exponent without digits") << QByteArray("2.5e") << 2.5;
    QTest::newRow("exponent sign without digits") << QByteArray("1e+") << 1.0;
    QTest::newRow("abc") << QByteArray("abc") << 0.0;
    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("sign only") << QByteArray("-") << 0.0;
    QTest::newRow("point only") << QByteArray(".") << 0.0;
    QTest::newRow("double sign") << QByteArray("--5") << 0.0;
    // The C function strtod would read this word and the next as a NaN and an infinity. Here they
    // are letters like any others and give 0.
    QTest::newRow("nan") << QByteArray("nan") << 0.0;
    QTest::newRow("inf") << QByteArray("inf") << 0.0;
    QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << maxDouble;
    // The smallest positive double has to survive and not be flushed to 0.
    QTest::newRow("smallest subnormal")
        << QByteArray("4.9406564584124654e-324") << std::numeric_limits<double>::denorm_min();
    // Too large a value becomes the largest finite double with its sign kept, so no infinity gets
    // out.
    QTest::newRow("1e400") << QByteArray("1e400") << maxDouble;
    QTest::newRow("-1e400") << QByteArray("-1e400") << -maxDouble;
    QTest::newRow("1e-400") << QByteArray("1e-400") << 0.0;
    // Twenty nines do not fit into 64 bits, so an exponent gathered in an integer has to be
    // limited while it is read.
    QTest::newRow("exponent of 20 digits") << QByteArray("1e99999999999999999999") << maxDouble;
    QTest::newRow("negative exponent of 20 digits") << QByteArray("1e-99999999999999999999") << 0.0;
    // Zero digits win over the exponent: the result is 0, not the largest double.
    QTest::newRow("zero with huge exponent") << QByteArray("0e99999") << 0.0;
    // This is 1e9999 written out, so the size has to come from the count of digits even without an
    // exponent.
    QTest::newRow("10000 digits") << "1" + QByteArray(9999, '0') << maxDouble;
    QTest::newRow("point, 10000 zeros, 1") << "." + QByteArray(10000, '0') + "1" << 0.0;
    // Leading zeros add nothing to the size, however many there are; counting them as digits would
    // make this row overflow.
    QTest::newRow("10000 leading zeros") << QByteArray(10000, '0') + "7" << 7.0;
    // The 4 characters of the number and 32763 letters make 32767 in all.
    QTest::newRow("a box's length of letters after") << "12.5" + QByteArray(32763, 'x') << 12.5;
    QTest::newRow("digits after the letter that stops") << QByteArray("3x4") << 3.0;
    QTest::newRow("tab before") << QByteArray("\t2.5") << 2.5;
    // The literal is split because \x takes in every hex digit that follows: "\x015" would be one
    // character. A control character is not skipped as a blank, so no number begins.
    QTest::newRow("control character before") << QByteArray("\x01"
                                                            "5")
                                              << 0.0;
    QTest::newRow("control character after") << QByteArray("5\x01"
                                                           "7")
                                             << 5.0;
    // The size is given because the constructor would otherwise stop at the NUL. The split keeps
    // the 5 out of the octal escape.
    QTest::newRow("NUL inside") << QByteArray("2\0"
                                              "5",
                                              3)
                                << 2.0;
    QTest::newRow("NUL first") << QByteArray("\0"
                                             "5",
                                             2)
                               << 0.0;
}

void TestNumbers::parseNumber() {
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    const double actual = parse(text);
    QVERIFY2(actual == value, exactMismatch(actual, value));
}

// What a Japanese input method types reads as the same text in ASCII; nothing else is widened.
void TestNumbers::parseFullWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("20") << QStringLiteral("２０") << 20.0;
    QTest::newRow("every digit") << QStringLiteral("１２３４５６７８９０") << 1234567890.0;
    QTest::newRow("point") << QStringLiteral("２．５") << 2.5;
    QTest::newRow("point first") << QStringLiteral("．５") << 0.5;
    QTest::newRow("minus") << QStringLiteral("－３") << -3.0;
    QTest::newRow("plus") << QStringLiteral("＋４") << 4.0;
    QTest::newRow("ideographic blank before") << QStringLiteral("　１５．０") << 15.0;
    // Blanks of either width and tabs may be mixed before the number.
    QTest::newRow("blanks of both widths") << QStringLiteral(" 　\t　７") << 7.0;
    QTest::newRow("mixed widths") << QStringLiteral("1２.５") << 12.5;
    QTest::newRow("exponent after full-width digits") << QStringLiteral("２e2") << 200.0;
    QTest::newRow("full-width exponent digits") << QStringLiteral("1e２") << 100.0;
    QTest::newRow("second full-width point stops") << QStringLiteral("１．２．３") << 1.2;
    QTest::newRow("double full-width sign") << QStringLiteral("－－５") << 0.0;
    // Blanks are skipped before the sign but not after it, so no digit follows the minus and the
    // result is 0.
    QTest::newRow("blank after the sign stops") << QStringLiteral("－　５") << 0.0;
    // The blank ends the number; skipping it would read 25.
    QTest::newRow("ideographic blank after stops") << QStringLiteral("２　５") << 2.0;
    QTest::newRow("full-width digits after the letter that stops")
        << QStringLiteral("５x５") << 5.0;
    // Look-alikes that are not in the list end the number as any other letter does.
    QTest::newRow("full-width E") << QStringLiteral("１Ｅ２") << 1.0;
    QTest::newRow("full-width comma") << QStringLiteral("２，５") << 2.0;
    QTest::newRow("ideographic full stop") << QStringLiteral("２。５") << 2.0;
    // U+2212 is a different character from the full-width hyphen-minus U+FF0D, which the "minus"
    // row accepts.
    QTest::newRow("minus sign U+2212") << QStringLiteral("\u2212"
                                                         "５")
                                       << 0.0;
    // U+FF0F comes right before the full-width zero U+FF10, and U+FF1A in the next row right after
    // the nine U+FF19, so the two rows pin down both ends of the digit range.
    QTest::newRow("full-width solidus") << QStringLiteral("\uFF0F"
                                                          "５")
                                        << 0.0;
    QTest::newRow("U+FF1A after nine") << QStringLiteral("５\uFF1A") << 5.0;
    // Unicode counts this as a decimal digit too, but it is neither ASCII nor full-width and gives
    // 0.
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0662") << 0.0;
    QTest::newRow("readout typed full-width") << QStringLiteral("　０．５") << 0.5;
}

void TestNumbers::parseFullWidth() {
    QFETCH(QString, text);
    QFETCH(double, value);
    // In UTF-8 a full-width character takes three bytes, which the parser has to match as a group.
    const double actual = parse(text.toUtf8());
    QVERIFY2(actual == value, exactMismatch(actual, value));
}

// Bytes of a full-width character cut short are no number and end the one before them.
void TestNumbers::parseCutFullWidth_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");

    // EF BC begins the three bytes of a full-width digit such as EF BC 90. With the third byte
    // absent, the parser must not look past the end of the view.
    QTest::newRow("two of three bytes") << QByteArray("\xEF\xBC") << 0.0;
    QTest::newRow("digit, then two bytes") << QByteArray("3\xEF\xBC") << 3.0;
    // The ideographic blank is E3 80 80. Here the 5 stands in place of its last byte, so nothing
    // is skipped and the 5 is not reached.
    QTest::newRow("blank cut short") << QByteArray("\xE3\x80"
                                                   "5")
                                     << 0.0;
    QTest::newRow("lead byte of U+FF10 alone") << QByteArray("\xEF"
                                                             "5")
                                               << 0.0;
}

void TestNumbers::parseCutFullWidth() {
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    const double actual = parse(text);
    QVERIFY2(actual == value, exactMismatch(actual, value));
}

void TestNumbers::parseRandomBytes_data() {
    QTest::addColumn<QByteArray>("alphabet"); // empty: every byte value
    QTest::addColumn<unsigned>("seed");

    QTest::newRow("any bytes") << QByteArray() << 1u;
    QTest::newRow("any bytes, other seed") << QByteArray() << 2u;
    QTest::newRow("number characters") << QByteArray("0123456789.eEdD+- ") << 3u;
    QTest::newRow("digits") << QByteArray("0123456789") << 4u;
    // The alphabet is drawn from byte by byte, so most full-width characters arrive torn apart.
    QTest::newRow("number characters of both widths")
        << QStringLiteral("0１.．+＋-－ 　eE").toUtf8() << 5u;
}

void TestNumbers::parseRandomBytes() {
    QFETCH(QByteArray, alphabet);
    QFETCH(unsigned, seed);

    // The standard fixes the sequence mt19937 yields for a seed, so a failing row fails again with
    // the same bytes.
    std::mt19937 random(seed);
    QByteArray text(100000, '\0');
    for (char& c : text)
        c = alphabet.isEmpty() ? static_cast<char>(random() & 0xff)
                               : alphabet[static_cast<int>(random() % alphabet.size())];
    // No value is predicted, just that 100000 bytes of input never lead to an infinity or a NaN.
    QVERIFY(std::isfinite(parse(text)));
}

void TestNumbers::independentOfLocale() {
    // The object needs a name: a temporary would be destroyed at the end of this statement and the
    // checks below would run in "C".
    const CommaLocale locale;
    QVERIFY2(locale.active, "no locale with a decimal comma: neither in LOCPATH nor installed");
    QVERIFY(parse("2.5") == 2.5);
    QVERIFY(parse("2,5") == 2.0);
    QCOMPARE(QByteArray::fromStdString(model::numberText(2.5)), QByteArray(" 2.5"));
    QCOMPARE(QByteArray::fromStdString(model::numberText(0.5)), QByteArray(" .5"));
}

void TestNumbers::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");

    // A tie goes to the even neighbour: 412.5 down to 412, but 433.5 up to 434.
    QTest::newRow("412.5") << 412.5 << 412.0;
    QTest::newRow("433.5") << 433.5 << 434.0;
    QTest::newRow("12.5") << 12.5 << 12.0;
    QTest::newRow("13.5") << 13.5 << 14.0;
    QTest::newRow("0.5") << 0.5 << 0.0;
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-1.5") << -1.5 << -2.0;
    // Under == a result of -0.0 equals 0.0, so either sign of zero passes.
    QTest::newRow("-0.5") << -0.5 << 0.0;
    QTest::newRow("2.4") << 2.4 << 2.0;
    QTest::newRow("2.6") << 2.6 << 3.0;
    QTest::newRow("-2.6") << -2.6 << -3.0;
    // Adding 0.5 to this value gives exactly 1 in double arithmetic, so rounding by floor(x + 0.5)
    // would return 1 instead of 0.
    QTest::newRow("just below a half") << 0.49999999999999994 << 0.0;
    QTest::newRow("just above -0.5") << -0.49999999999999994 << 0.0;
    // From 2^52 on every double is whole. Adding 0.5 here would give a tie that rounds to 2^52 +
    // 2, so the value has to come back untouched.
    QTest::newRow("2^52 + 1") << 4503599627370497.0 << 4503599627370497.0;
}

void TestNumbers::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(double, rounded);
    const double actual = model::roundHalfEven(value);
    QVERIFY2(actual == rounded, exactMismatch(actual, rounded));
}

void TestNumbers::roundClamped_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("lo");
    QTest::addColumn<qint64>("hi");
    QTest::addColumn<qint64>("result");

    const qint64 min64 = std::numeric_limits<qint64>::min();
    const qint64 max64 = std::numeric_limits<qint64>::max();
    // NaN has no place in the range and is given the lower bound, also with the full range below.
    QTest::newRow("NaN") << notANumber << qint64(-5) << qint64(5) << qint64(-5);
    QTest::newRow("inf") << inf << qint64(-5) << qint64(5) << qint64(5);
    QTest::newRow("-inf") << -inf << qint64(-5) << qint64(5) << qint64(-5);
    QTest::newRow("1e300") << 1e300 << qint64(0) << qint64(1000) << qint64(1000);
    QTest::newRow("-1e300") << -1e300 << qint64(0) << qint64(1000) << qint64(0);
    QTest::newRow("412.5") << 412.5 << qint64(0) << qint64(1000) << qint64(412);
    QTest::newRow("433.5") << 433.5 << qint64(0) << qint64(1000) << qint64(434);
    QTest::newRow("-2.5") << -2.5 << qint64(-10) << qint64(10) << qint64(-2);
    // Rounding gives 10, the even neighbour, which the upper bound then brings back to 9.
    QTest::newRow("half above hi") << 9.5 << qint64(0) << qint64(9) << qint64(9);
    QTest::newRow("half into lo") << -0.5 << qint64(0) << qint64(9) << qint64(0);
    QTest::newRow("just under a half")
        << 0.49999999999999994 << qint64(-9) << qint64(9) << qint64(0);
    QTest::newRow("-1.5") << -1.5 << qint64(-9) << qint64(9) << qint64(-2);
    // Doubles of this size are 0.5 apart, so the tie is still exact and goes to the even 2^51.
    QTest::newRow("2^51 + 0.5") << 2251799813685248.5 << min64 << max64 << qint64(2251799813685248);
    QTest::newRow("2^52 - 0.5") << 4503599627370495.5 << min64 << max64 << qint64(4503599627370496);
    QTest::newRow("-(2^52 - 1.5)")
        << -4503599627370494.5 << min64 << max64 << qint64(-4503599627370494);
    QTest::newRow("2^52 + 2") << 4503599627370498.0 << min64 << max64 << qint64(4503599627370498);
    QTest::newRow("1e300, full range") << 1e300 << min64 << max64 << max64;
    // The largest qint64 is 2^63 - 1, which becomes 2^63 when converted to double. A test for
    // value > hi made in doubles would let this row through to a cast that overflows.
    QTest::newRow("2^63, full range") << 9223372036854775808.0 << min64 << max64 << max64;
    QTest::newRow("-1e300, full range") << -1e300 << min64 << max64 << min64;
    QTest::newRow("NaN, full range") << notANumber << min64 << max64 << min64;
}

void TestNumbers::roundClamped() {
    QFETCH(double, value);
    QFETCH(qint64, lo);
    QFETCH(qint64, hi);
    QFETCH(qint64, result);
    // QCOMPARE wants the same type on both sides, so the result is cast to that of the column.
    QCOMPARE(qint64(model::roundClamped(value, lo, hi)), result);
}

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
