// Qt's own texts in the lesson's window, such as the edit fields' context menus, in Japanese.
#include "platform/qt/fonts.h"
#include "platform/qt/form1_window.h"
#include "platform/qt/translation.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>

namespace {

bool isJapanese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF);
}

// The texts of a menu's actions, without their mnemonics and shortcuts.
QStringList actionTexts(QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    return texts;
}

// Every entry of the edit field's own context menu names its action in Japanese.
QString englishEntries(QLineEdit* field) {
    const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QStringList english;
    const QStringList texts = actionTexts(menu.get());
    for (const QString& t : texts)
        if (std::none_of(t.begin(), t.end(), isJapanese))
            english << t;
    return texts.isEmpty() ? QStringLiteral("no entries") : english.join(QStringLiteral(", "));
}

} // namespace

class TestTranslation : public QObject {
    Q_OBJECT

    std::unique_ptr<platform::qt::Form1Window> w;

  private slots:
    void initTestCase() {
        platform::qt::installFontSubstitutes();
        w = std::make_unique<platform::qt::Form1Window>();
        // Without the translation the menus are Qt's English, which the check must see.
        QVERIFY(englishEntries(w->text1().widget()).contains(QStringLiteral("Copy")));
        QVERIFY(platform::qt::installJapaneseTranslation());
    }
    void cleanupTestCase() { w.reset(); }

    void contextMenus_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("readout") << "Text1";
        QTest::newRow("speed box") << "Combo1";
    }
    void contextMenus() {
        QFETCH(QString, field);
        QLineEdit* edit = field == "Text1" ? w->text1().widget() : w->combo1().widget()->lineEdit();
        QVERIFY(edit != nullptr);
        edit->setText(QStringLiteral("12")); // so that every entry may apply
        edit->selectAll();
        QCOMPARE(englishEntries(edit), QString());
        const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        const QStringList texts = actionTexts(menu.get());
        for (const char* english : {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"})
            QVERIFY2(!texts.contains(QString::fromLatin1(english)), english);
    }
};

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
