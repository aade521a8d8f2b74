/*
 * Checks how input fields accept text and how they look: the filtering and length limit of typed
 * and pasted text, the colours that follow the focus, picture buttons with Alt shortcuts, and the
 * frames painted by the program's style. Text reaches a field by three paths that the tests keep
 * apart: written by the program, typed as key events, or pasted through the system clipboard.
 * Painting is checked by drawing the same thing twice, once with plain Fusion and once with the
 * program's style over Fusion, and comparing the pictures channel by channel. Each test builds its
 * own widgets, but the clipboard and the pixmap cache belong to the whole process and carry over
 * from one test to the next.
 */
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ProgramStyle.h"
#include "platform/ui/ToolBar.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using ui::KeyFilter;

// Lets the enum travel through QTest::addColumn and QFETCH, which store values as QVariant. It has
// to stand at global scope and before the first use in a data table.
Q_DECLARE_METATYPE(ui::KeyFilter)

namespace {

// Types the text one key at a time, as the user would, accented letters included.
void type(QWidget* field, const QString& text) {
    // The key code is unknown, so the field can only go by the event's text. sendEvent delivers at
    // once, so the field's text is final when this returns, and the field needs neither focus nor
    // a shown window. The loop goes by UTF-16 units: an emoji would arrive as two half characters,
    // so the emoji rows paste instead.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

QColor base(QWidget* field) {
    return field->palette().color(QPalette::Base);
}

// The largest difference of a colour channel between two pictures of one size. A frame kept and copied
// is blended in two steps where the style blends it in one: a channel may differ by a unit or two of
// its 255, which no eye sees; a frame of another state or colour differs by tens.
constexpr int kBlendingRounding = 2;

// Returns the worst single channel, not an average, so one wrong pixel is enough to fail a
// comparison. The loops run over the size of `a` and index `b` with the same row and column, so
// both pictures must have the same size in pixels. Resting grey C0C0C0 against focus yellow
// FFFFC0, for example, gives 255 - 192 = 63, far above the tolerance.
int largestDifference(const QImage& a, const QImage& b) {
    // Both go to plain ARGB32, one 32-bit value a pixel with colours not multiplied by alpha, so
    // that the scan lines can be read as QRgb whatever format the pictures came in.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            largest = std::max(
                {largest, std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                 std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
    }
    return largest;
}

// A field's panel and frame as `style` paints it for `field` in `state`, on a window-coloured
// picture of `size` at `ratio` screen pixels a point.
QImage paintedPanel(const QStyle& style, const QLineEdit& field, QSize size, QStyle::State state,
                    Qt::LayoutDirection direction, qreal ratio) {
    // The picture is sized in device pixels while the option's rectangle stays in points: 304 x 22
    // at ratio 2 makes 608 x 44 pixels. The ratio must be set before the painter opens, or the
    // panel would cover only a quarter of the picture.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // The same ground goes under both styles, so pixels left unpainted or half covered at the
    // frame's edge compare equal.
    image.fill(field.palette().color(QPalette::Window));
    QStyleOptionFrame option;
    // Copies the field's palette, and also its state, direction and rectangle, which the lines
    // below replace. It has to come first, or it would undo them.
    option.initFrom(&field);
    // Four different margins, off the origin: for 304 x 22 the panel is 298 x 18 at (2, 3). A
    // frame copied to the wrong place or at the wrong size then shows up as a difference.
    option.rect = QRect(QPoint(0, 0), size).adjusted(2, 3, -4, -1);
    option.state = state;
    option.direction = direction;
    // The common style code draws a line edit's frame only where the line width is above zero;
    // left at zero, only the background would be compared.
    option.lineWidth = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    QPainter painter(&image);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &field);
    return image;
}

} // namespace

// Qt Test runs the private slots in order of declaration, and a slot whose name ends in _data
// fills the table for the slot of the same name without it, which then runs once for each row.
// There is no shared setup or cleanup, so a test that changes something global, such as the cache
// limit, has to put it back itself.
class TestUiFields : public QObject {
    Q_OBJECT

private slots:
    // In each row `before` is written by the program, `typed` goes in key by key, `pasted` goes in
    // at one stroke, and `after` is the whole text expected. The column names and types must match
    // the QFETCH lines of the test.
    void keyFilter_data() {
        QTest::addColumn<KeyFilter>("filter");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");

        // Keys are judged one by one: 1 and 2 go in, a is refused, 3 goes in after them.
        QTest::newRow("digits: letters typed are dropped") << KeyFilter::Digits << ""
                                                           << "12a3"
                                                           << ""
                                                           << "123";
        // A paste is judged as a whole: the letters make it fail, and the digits 123 are not
        // picked out of it.
        QTest::newRow("digits: a mixed paste is refused") << KeyFilter::Digits << ""
                                                          << ""
                                                          << "abc123"
                                                          << "";
        QTest::newRow("digits: a clean paste goes in") << KeyFilter::Digits << "12"
                                                       << ""
                                                       << "456"
                                                       << "12456";
        QTest::newRow("upper case: accented letters") << KeyFilter::UpperCase << ""
                                                      << "città"
                                                      << ""
                                                      << "CITTÀ";
        QTest::newRow("upper case: pasted text") << KeyFilter::UpperCase << ""
                                                 << ""
                                                 << "via dei mille, 3"
                                                 << "VIA DEI MILLE, 3";
        QTest::newRow("upper case: a written value stays as it is")
            << KeyFilter::UpperCase << "Barbieri Serra 12"
            << ""
            << ""
            << "Barbieri Serra 12";
        // Only the characters entered are raised, not the whole text: " roma" becomes " ROMA"
        // while "Via Po" keeps its small letters. Raising the complete text on every key would
        // alter stored values as soon as someone edits them.
        QTest::newRow("upper case: only the letters typed after a written value")
            << KeyFilter::UpperCase << "Via Po"
            << " roma"
            << ""
            << "Via Po ROMA";
        QTest::newRow("upper case: only the letters pasted after a written value")
            << KeyFilter::UpperCase << "Mi"
            << ""
            << "lano"
            << "MiLANO";
        // The second comma is refused on its own and the 0 after it still goes in, so 12,5,0 ends
        // as 12,50.
        QTest::newRow("euro: one comma only") << KeyFilter::DigitsComma << ""
                                              << "12,5,0"
                                              << ""
                                              << "12,50";
        QTest::newRow("euro: no point") << KeyFilter::DigitsComma << ""
                                        << "1.5"
                                        << ""
                                        << "15";
        // The rule looks at the text the paste would leave: 3,1,4 has two commas, so nothing goes
        // in, not even the 4.
        QTest::newRow("euro: second comma pasted") << KeyFilter::DigitsComma << "3,1"
                                                   << ""
                                                   << ",4"
                                                   << "3,1";
        QTest::newRow("euro: amount pasted") << KeyFilter::DigitsComma << ""
                                             << ""
                                             << "1234,50"
                                             << "1234,50";
        // Here only the stop and the x fall away. Both commas stay, which is the difference from
        // DigitsComma.
        QTest::newRow("number text: every comma kept") << KeyFilter::DigitsCommas << ""
                                                       << "1,23.,4x"
                                                       << ""
                                                       << "1,23,4";
        // Only the characters are checked: the dash and the x are dropped, and what remains
        // happens to read as a date.
        QTest::newRow("date: digits and slashes") << KeyFilter::DigitsSlash << ""
                                                  << "01/02-/2003x"
                                                  << ""
                                                  << "01/02/2003";
        // Dash and blank are dropped as typed, and the letters are raised, the accented one too: a
        // b 1 2 è gives AB12È.
        QTest::newRow("code: capitals and digits") << KeyFilter::DigitsUpper << ""
                                                   << "ab-1 2è"
                                                   << ""
                                                   << "AB12È";
        // Small letters alone would not stop this paste, since they are raised; the blank does,
        // and it takes the whole paste with it.
        QTest::newRow("code: paste with a blank refused") << KeyFilter::DigitsUpper << ""
                                                          << ""
                                                          << "ab 12"
                                                          << "";
        // Only a to z are raised here, so à stays small, where UpperCase makes it À. Blank and
        // apostrophe pass.
        QTest::newRow("plain capitals: accented letters keep their case") << KeyFilter::PlainCapitals << ""
                                                                          << "città d'arte"
                                                                          << ""
                                                                          << "CITTà D'ARTE";
        QTest::newRow("code: a written code keeps its case, a letter typed is a capital")
            << KeyFilter::DigitsUpper << "ab1"
            << "c"
            << ""
            << "ab1C";
        QTest::newRow("plain capitals: a written name keeps its case")
            << KeyFilter::PlainCapitals << "Rossi e figli"
            << " srl"
            << ""
            << "Rossi e figli SRL";
        // Of the typed characters only the full stop is lost; blank, dash and slash pass, unlike
        // in DigitsUpper.
        QTest::newRow("bar code: blank, dash and slash kept") << KeyFilter::BarCode << ""
                                                              << "ab-1 2/è."
                                                              << ""
                                                              << "AB-1 2/È";
        // What counts is being a letter, not being Latin: à and ж have capitals and are raised,
        // while 中 has no case and goes in unchanged.
        QTest::newRow("bar code: letters of every alphabet, as in codes") << KeyFilter::BarCode << ""
                                                                          << "àж中z"
                                                                          << ""
                                                                          << "ÀЖ中Z";
        QTest::newRow("bar code: paste with a stop refused") << KeyFilter::BarCode << ""
                                                             << ""
                                                             << "cà.b"
                                                             << "";
        // The slash passes and the dash does not, which sets this filter apart from BarCode.
        QTest::newRow("article code: letters of every alphabet and slash") << KeyFilter::CodeSlash << ""
                                                                           << "àж中/1-"
                                                                           << ""
                                                                           << "ÀЖ中/1";
        // The a and the colon are dropped and the rest closes up to 12.305. The filter checks
        // characters, not whether they make a valid time.
        QTest::newRow("time: digits and full stops") << KeyFilter::Time << ""
                                                     << "12.3a0:5"
                                                     << ""
                                                     << "12.305";
        // 0, 6, 9, 7 and x are each refused, so only the last key leaves a mark.
        QTest::newRow("price list: 1 to 5 only") << KeyFilter::PriceList << ""
                                                 << "0697x5"
                                                 << ""
                                                 << "5";
        QTest::newRow("price list: paste of 6 refused") << KeyFilter::PriceList << ""
                                                        << ""
                                                        << "6"
                                                        << "";
        QTest::newRow("free: anything") << KeyFilter::Free << ""
                                        << "a-b ,/"
                                        << ""
                                        << "a-b ,/";
        // Control characters are taken out of a paste before it is judged, so they do not cause a
        // refusal even though Free lets every other character of these rows through.
        QTest::newRow("free: pasted tab and line breaks dropped") << KeyFilter::Free << ""
                                                                  << ""
                                                                  << "A\tB\nC"
                                                                  << "ABC";
        // Covers NUL, escape, carriage return, delete, a control above the ASCII range (0x85) and
        // the Unicode line separator (0x2028). Only a, b and c are left to follow the x already
        // there.
        QTest::newRow("free: NUL, escape and other controls dropped")
            << KeyFilter::Free << "x"
            << ""
            << QStringLiteral("a") + QChar(0) + QStringLiteral("b\x1b\r\x7f") + QChar(0x85) + QChar(0x2028) +
                   QStringLiteral("c")
            << "xabc";
        // Nothing takes the place of the line break, not even a blank, so "roma" and "3" run
        // together.
        QTest::newRow("capitals: a pasted line break dropped") << KeyFilter::UpperCase << ""
                                                               << ""
                                                               << "via roma\r\n3"
                                                               << "VIA ROMA3";
        // The break goes before the digits are checked. Otherwise the paste would be refused
        // whole, as "abc123" is.
        QTest::newRow("digits: a pasted line break dropped") << KeyFilter::Digits << ""
                                                             << ""
                                                             << "12\n"
                                                             << "12";
    }

    // The filter is set before the text is written, which also proves that setText passes it
    // untouched: "Barbieri Serra 12" stays as it is under UpperCase.
    void keyFilter() {
        QFETCH(KeyFilter, filter);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, after);

        QLineEdit field;
        ui::setKeyFilter(&field, filter);
        field.setText(before);
        // Puts the cursor after the written text without selecting it. With a selection, the first
        // key would replace the value instead of adding to it.
        field.end(false);
        type(&field, typed);
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            // Makes sure the clipboard really holds the text, control characters included, so that
            // a failure further down is the field's and not the clipboard's.
            QCOMPARE(QGuiApplication::clipboard()->text(), pasted);
            field.paste();
        }
        QCOMPARE(field.text(), after);
    }

    // A multi-line box of any window keeps line breaks and tabs and drops every other control
    // character, typed (a key bringing several characters, as an input method does) or pasted.
    void multiLineBoxKeepsOnlyText_data() {
        QTest::addColumn<bool>("rich");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("plain box, pasted") << false << true;
        QTest::newRow("plain box, typed") << false << false;
        QTest::newRow("rich box, pasted") << true << true;
        QTest::newRow("rich box, typed") << true << false;
    }

    // No filter is set on the box itself: applyFieldLook on its window is the only call made, so
    // the filtering has to come from there.
    void multiLineBoxKeepsOnlyText() {
        QFETCH(bool, rich);
        QFETCH(bool, pasted);
        QWidget window;
        QWidget* box = rich ? static_cast<QWidget*>(new QTextEdit(&window)) : new QPlainTextEdit(&window);
        ui::applyFieldLook(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->setFocus();
        // Written in pieces because NUL is added as a QChar. Dropped are 01, 07, NUL and 1b; the
        // line break and the tab stay, which leaves "uno", a new line, a tab and "duetre!".
        const QString dirty = QStringLiteral("uno\x01\n\tdue\x07") + QChar(0) + QStringLiteral("tre\x1b!");
        if (pasted) {
            QGuiApplication::clipboard()->setText(dirty);
            // Pastes with the keyboard shortcut rather than by calling paste(), so the text takes
            // the way it takes for a user.
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            // One event carries the whole string, where type() would send a key for each
            // character. A filter that looked only at the first character, or refused the event
            // whole, would fail here.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, dirty);
            QApplication::sendEvent(box, &press);
        }
        const QString text = rich ? static_cast<QTextEdit*>(box)->toPlainText()
                                  : static_cast<QPlainTextEdit*>(box)->toPlainText();
        QCOMPARE(text, QStringLiteral("uno\n\tduetre!"));
    }

    // Calling setKeyFilter again on the same field replaces the earlier rule instead of adding to
    // it. The letter typed after the second call shows this, since Digits would have refused it.
    void keyFilterSetsLengthAndCanBeReplaced() {
        QLineEdit field;
        ui::setKeyFilter(&field, KeyFilter::Digits, 5);
        type(&field, QStringLiteral("1234567"));
        QCOMPARE(field.text(), QStringLiteral("12345"));

        field.clear();
        ui::setKeyFilter(&field, KeyFilter::UpperCase);
        type(&field, QStringLiteral("a1"));
        QCOMPARE(field.text(), QStringLiteral("A1"));
        // The field's children are counted to see that repeated calls do not pile up validators.
        QCOMPARE(field.findChildren<ui::KeyFilterValidator*>().size(), 1);
    }

    // The longest text limits what is typed or pasted, cut between characters; a text the program
    // writes goes in whole.
    void maximumLength_data() {
        // The limit counts UTF-16 units, as QString does, not the characters seen on screen. The
        // emoji and accent rows below depend on that.
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::newRow("typing stops at the limit") << 5 << ""
                                                   << "1234567"
                                                   << ""
                                                   << "12345";
        // Two of five places are taken, so the paste keeps its first three digits, 345. A paste
        // that is too long is cut, whereas one with a wrong character is refused.
        QTest::newRow("a paste is cut at the limit") << 5 << "12"
                                                     << ""
                                                     << "3456789"
                                                     << "12345";
        // Ten digits against a limit of nine: a value set by the program must not lose its last
        // digit.
        QTest::newRow("a computed value goes in whole") << 9 << "1161762000"
                                                        << ""
                                                        << ""
                                                        << "1161762000";
        QTest::newRow("typing adds nothing to a longer value") << 9 << "1161762000"
                                                               << "5"
                                                               << ""
                                                               << "1161762000";
        // The emoji takes two units, so the text has five. Cutting at four would leave half a
        // surrogate pair, so the cut moves back to three.
        QTest::newRow("an emoji across the limit is left out whole") << 4 << ""
                                                                     << ""
                                                                     << "abc😀"
                                                                     << "abc";
        QTest::newRow("an emoji within the limit is kept") << 5 << ""
                                                           << ""
                                                           << "abc😀"
                                                           << "abc😀";
        // The last letter is an e followed by a combining accent, two units again. A cut at four
        // would turn é into a plain e, so both go.
        QTest::newRow("an accented letter across the limit is left out whole") << 4 << ""
                                                                               << ""
                                                                               << "abce\u0301"
                                                                               << "abc";
    }
    // Free is used so that only the length can hold a character back. The limit cannot simply be
    // QLineEdit's own maxLength, which would shorten the text given to setText as well.
    void maximumLength() {
        QFETCH(int, maxLength);
        QFETCH(QString, written);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QLineEdit field;
        ui::setKeyFilter(&field, KeyFilter::Free, maxLength);
        field.setText(written);
        type(&field, typed);
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            field.paste();
        }
        QCOMPARE(field.text(), after);
    }

    // A full field whose text is selected is typed over: the limit is measured on the text the key
    // leaves, the selection replaced.
    void fullFieldTypedOver_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("typed");
        QTest::newRow("discount") << int(KeyFilter::Digits) << 2 << "12"
                                  << "5";
        QTest::newRow("amount") << int(KeyFilter::DigitsComma) << 9 << "123,45000"
                                << "99";
    }
    // Each text fills its field to the limit exactly: two characters of two, nine of nine.
    // Measured on the text before the key, any new key would be one too many. Measured on what the
    // key leaves, 5 over the selected 12 gives one character and goes in.
    void fullFieldTypedOver() {
        QFETCH(int, filter);
        QFETCH(int, maxLength);
        QFETCH(QString, full);
        QFETCH(QString, typed);
        QLineEdit field;
        ui::setKeyFilter(&field, KeyFilter(filter), maxLength);
        type(&field, full);
        QCOMPARE(field.text(), full);
        // After typing, the cursor is at the end, so Shift+Home selects everything. The first key
        // replaces the selection and later ones are added after it, as with 99.
        QTest::keyClick(&field, Qt::Key_Home, Qt::ShiftModifier);
        type(&field, typed);
        QCOMPARE(field.text(), typed);
    }

    // Follows the focus through a window with each kind of field. An entry by Tab or mouse moves
    // the focus colour and returns the field left behind to the resting grey, while a return from
    // another window counts as no entry at all.
    void focusColoursAndClipboard() {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        auto* combo = new QComboBox;
        combo->setEditable(true);
        auto* list = new QComboBox;
        auto* notes = new QPlainTextEdit;
        for (QWidget* w :
             {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(combo),
              static_cast<QWidget*>(list), static_cast<QWidget*>(notes)})
            layout->addWidget(w);
        // Read before applyFieldLook, because a combo box that cannot be edited has to keep the
        // colour it had.
        const QColor listBase = base(list);

        ui::applyFieldLook(&window);
        ui::applyFieldLook(&window); // a second call adds nothing twice
        for (QWidget* field : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                               static_cast<QWidget*>(combo), static_cast<QWidget*>(notes)})
            QCOMPARE(base(field), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(base(list), listBase);

        window.show();
        window.activateWindow();
        // The focus only reaches a widget in the active window, so the checks below would be
        // meaningless before this.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // The window opens with the focus in its first field.
        QCOMPARE(QApplication::focusWidget(), first);
        QCOMPARE(base(first), QColor(0xFF, 0xFF, 0xC0));

        QGuiApplication::clipboard()->setText(QStringLiteral("copiato"));
        second->setFocus(Qt::TabFocusReason);
        QCOMPARE(base(first), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(base(second), QColor(0xFF, 0xFF, 0xC0));
        // Entering another field empties the clipboard, so the text copied just before is gone.
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());

        combo->setFocus(Qt::MouseFocusReason);
        QCOMPARE(base(second), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(base(combo), QColor(0xFF, 0xFF, 0xC0));

        notes->setFocus(Qt::TabFocusReason);
        QCOMPARE(base(combo), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(base(notes), QColor(0xFF, 0xFF, 0xC0));

        // Going to another window and back is no new entry: the field stays current, the clipboard is kept.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Filled only once the other window is active, so that the return to the first window is
        // the one step that could empty it.
        QGuiApplication::clipboard()->setText(QStringLiteral("da altrove"));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), notes);
        QCOMPARE(base(notes), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("da altrove"));
    }

    // A refusal shown from one field that puts the focus in another: after the message only the
    // field with the focus shows the focus colour, and the first one takes it again on re-entry.
    void oneFocusColourAfterAMessage() {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(second);
        ui::applyFieldLook(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), first);

        QWidget message; // stands for the message box
        message.show();
        message.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&message));
        message.close();
        // The window is not active now, so this only records which field is to have the focus.
        // `first` lost it through the change of window, which by itself leaves a field its focus
        // colour, and so `first` has to be reset when the focus arrives elsewhere.
        second->setFocus(Qt::OtherFocusReason);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(QApplication::focusWidget(), second);
        QCOMPARE(base(second), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(base(first), QColor(0xC0, 0xC0, 0xC0));

        first->setFocus(Qt::TabFocusReason);
        QCOMPARE(base(first), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(base(second), QColor(0xC0, 0xC0, 0xC0));
    }

    // An empty first tooltip gives the default "Conferma (Alt-O)", while a text passed in is used
    // as given. The keys are sent to the dialog, not to the buttons, so the Alt shortcuts have to
    // find the buttons themselves.
    void dialogButtons() {
        QDialog dialog;
        const auto bottone = ui::createDialogButtons(&dialog, {}, QStringLiteral("Esci (Alt-X)"));
        auto* layout = new QHBoxLayout(&dialog);
        layout->addWidget(bottone[0]);
        layout->addWidget(bottone[1]);
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("bottone_0")), bottone[0]);
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("bottone_1")), bottone[1]);
        QCOMPARE(bottone[0]->toolTip(), QStringLiteral("Conferma (Alt-O)"));
        QCOMPARE(bottone[1]->toolTip(), QStringLiteral("Esci (Alt-X)"));
        QVERIFY(!bottone[0]->icon().isNull());

        QSignalSpy confirmed(bottone[0], &QPushButton::clicked);
        QSignalSpy cancelled(bottone[1], &QPushButton::clicked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(confirmed.count(), 1);
        QTest::keyClick(&dialog, Qt::Key_X, Qt::AltModifier);
        QTRY_COMPARE(cancelled.count(), 1);
        // Enter in the dialog does not press a picture button.
        QTest::keyClick(&dialog, Qt::Key_Return);
        // That something does not happen cannot be waited for with QTRY_COMPARE, which would
        // succeed at once. The pause gives a late click time to arrive; the count must still be
        // the 1 from Alt+O.
        QTest::qWait(200);
        QCOMPARE(confirmed.count(), 1);
    }

    // The dialog is placed before it is shown and measured after, against the available area of
    // the screen, which leaves out task bars and the like.
    void centreOnScreen() {
        QDialog dialog;
        dialog.resize(300, 200);
        ui::centreOnScreen(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint screenCentre = dialog.screen()->availableGeometry().center();
        // Before its first showing a window's frame is not known yet: allow for its width.
        const QPoint offset = dialog.frameGeometry().center() - screenCentre;
        QVERIFY2(qAbs(offset.x()) <= 3 && qAbs(offset.y()) <= 3, qPrintable(QString::number(offset.x())));
    }

    // The program's style keeps each frame it draws: every field, in whatever state, size, colour and
    // pixel ratio, paints as the style underneath paints it (to the rounding of the blending), the
    // first time and from what was kept, and a kept frame is never given to a field that looks otherwise.
    void keptFramesPaintAsTheStyleDraws_data() {
        // An invalid `highlight` means the palette's own is left alone. `state` travels as an int
        // and is turned back into QStyle::State in the test.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QColor>("highlight"); // the palette's, where not the default
        const int on = int(QStyle::State_Enabled | QStyle::State_Active);
        const QColor resting = ui::restingFieldColour;
        // The same size in turn resting, focused, read-only, disabled, in other colours: each row after
        // the first finds a frame of its size kept, not its own.
        QTest::newRow("resting") << QSize(304, 22) << on << resting << false << 1.0 << QColor();
        QTest::newRow("focused") << QSize(304, 22) << (on | int(QStyle::State_HasFocus))
                                 << ui::focusedFieldColour << false << 1.0 << QColor();
        // Differs from the row before only in the field's colour, and from "resting" only in the
        // focus flag. A frame looked up without either of the two would come out wrong here.
        QTest::newRow("focused, resting colour")
            << QSize(304, 22) << (on | int(QStyle::State_HasFocus)) << resting << false << 1.0 << QColor();
        QTest::newRow("read-only") << QSize(304, 22) << (on | int(QStyle::State_ReadOnly))
                                   << ui::readOnlyFieldColour << false << 1.0 << QColor();
        // Disabled simply means that State_Enabled is not set.
        QTest::newRow("disabled") << QSize(304, 22) << int(QStyle::State_Active) << resting << false << 1.0
                                  << QColor();
        QTest::newRow("another colour")
            << QSize(304, 22) << on << QColor(0x80, 0xff, 0xff) << false << 1.0 << QColor();
        QTest::newRow("narrow") << QSize(40, 22) << on << resting << false << 1.0 << QColor();
        QTest::newRow("tall") << QSize(120, 60) << on << resting << false << 1.0 << QColor();
        QTest::newRow("right to left") << QSize(304, 22) << on << resting << true << 1.0 << QColor();
        // Like "focused, resting colour" except for the ratio, so a frame kept at ratio 1 would
        // show here as a blurred or wrongly sized one.
        QTest::newRow("twice the pixels")
            << QSize(304, 22) << (on | int(QStyle::State_HasFocus)) << resting << false << 2.0 << QColor();
        // Size, state and colour are those of "focused, resting colour". Only the highlight
        // differs, so it has to be part of what tells kept frames apart.
        QTest::newRow("focused, another highlight") << QSize(304, 22) << (on | int(QStyle::State_HasFocus))
                                                    << resting << false << 1.0 << QColor(0xc0, 0x20, 0x20);
        QTest::newRow("too big to keep") << QSize(900, 200) << on << resting << false << 1.0 << QColor();
    }

    void keptFramesPaintAsTheStyleDraws() {
        QFETCH(QSize, size);
        QFETCH(int, state);
        QFETCH(QColor, colour);
        QFETCH(bool, rightToLeft);
        QFETCH(qreal, ratio);
        QFETCH(QColor, highlight);
        // Two separate Fusion styles: one paints the expected picture directly, the other works
        // beneath ProgramStyle, so neither can affect the other's result.
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
        ui::ProgramStyle program(QStyleFactory::create(QStringLiteral("Fusion")));
        QLineEdit field;
        ui::paintField(&field, colour);
        if (highlight.isValid()) {
            // The palette is changed after paintField and from the field's current one, so the
            // background colour just given stays.
            QPalette palette = field.palette();
            palette.setColor(QPalette::Highlight, highlight);
            field.setPalette(palette);
        }
        const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        const QImage expected = paintedPanel(*plain, field, size, QStyle::State(state), direction, ratio);
        for (int time = 1; time <= 2; ++time)
            QVERIFY2(
                largestDifference(paintedPanel(program, field, size, QStyle::State(state), direction, ratio),
                                  expected) <= kBlendingRounding,
                qPrintable(QStringLiteral("painting %1").arg(time)));
    }

    // A real window's fields under the program's style, the focus moved from one to the next and back
    // with Tab and Shift+Tab: each painted as the style underneath paints it.
    void keptFramesInAWindow() {
        // Both styles are declared before the window, so they are destroyed after it. setStyle
        // does not take ownership, and the fields still point to a style when they go.
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
        ui::ProgramStyle program(QStyleFactory::create(QStringLiteral("Fusion")));
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        QList<QLineEdit*> fields;
        for (int i = 0; i < 4; ++i) {
            fields << new QLineEdit(QStringLiteral("Città %1").arg(i), &window);
            row->addWidget(fields.last());
        }
        fields[2]->setReadOnly(true);
        ui::applyFieldLook(&window);
        ui::keepReadOnlyColour(fields[2]);
        fields[3]->setEnabled(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Sets the style on the fields only and grabs the whole window, so the two pictures share
        // the same layout, focus and background and differ in nothing but the fields' painting.
        const auto grabbedWith = [&](QStyle* style) {
            for (QLineEdit* f : fields)
                f->setStyle(style);
            return window.grab().toImage();
        };
        // The program's style comes last and so stays on the fields, which means the next Tab
        // moves the focus while that style is in use.
        const auto paintsAsThePlainStyle = [&] {
            const QImage expected = grabbedWith(plain.get());
            return largestDifference(grabbedWith(&program), expected) <= kBlendingRounding;
        };
        fields[0]->setFocus();
        QTRY_VERIFY(fields[0]->hasFocus());
        QVERIFY(paintsAsThePlainStyle());
        QTest::keyClick(fields[0], Qt::Key_Tab);
        QTRY_VERIFY(fields[1]->hasFocus());
        QVERIFY(paintsAsThePlainStyle());
        QTest::keyClick(fields[1], Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_VERIFY(fields[0]->hasFocus());
        QVERIFY(paintsAsThePlainStyle());
    }

    // Controls of fields given colours of their own (each its own palette) paint as the style underneath
    // paints them, and the pictures the style keeps of them are found again by the next field of the
    // same colours: opening window after window does not fill the picture cache, and a picture kept
    // before stays there.
    void controlsOfFieldsKeepNoPictureTwice_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("combo box") << "combo box";
        QTest::newRow("editable combo box") << "editable combo box";
        QTest::newRow("spin box") << "spin box";
    }

    // Builds sixty like controls one after another, each with its own palette, in a cache made
    // small on purpose. If each one left new pictures behind, the cache would overflow and drop
    // its oldest entries, the marker among them.
    void controlsOfFieldsKeepNoPictureTwice() {
        QFETCH(QString, kind);
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
        ui::ProgramStyle program(QStyleFactory::create(QStringLiteral("Fusion")));
        const auto make = [&]() -> std::unique_ptr<QWidget> {
            std::unique_ptr<QWidget> made;
            // "combo box" and "editable combo box" both end this way and are told apart by how
            // they begin; "spin box" goes to the other branch.
            if (kind.endsWith(u"combo box")) {
                auto* box = new QComboBox;
                box->setEditable(kind.startsWith(u"editable"));
                box->addItem(QStringLiteral("Città"));
                made.reset(box);
            } else {
                made = std::make_unique<QSpinBox>();
            }
            made->resize(300, 24);
            ui::paintField(made.get(), ui::restingFieldColour);
            return made;
        };
        const auto paintedWith = [](QWidget& w, QStyle* style) {
            w.setStyle(style);
            // A style set on a widget does not pass to its children, so the line edit inside an
            // editable combo box or a spin box has to be given it separately.
            for (QWidget* child : w.findChildren<QWidget*>())
                child->setStyle(style);
            return w.grab().toImage();
        };
        const int limit = QPixmapCache::cacheLimit();
        // The limit applies to the whole process. The guard restores it also when a QVERIFY leaves
        // the test early.
        const auto restore = qScopeGuard([&] { QPixmapCache::setCacheLimit(limit); });
        QPixmapCache::clear();
        QPixmapCache::setCacheLimit(256); // KB: a few dozen pictures of such a control
        QPixmap kept(8, 8);
        kept.fill(Qt::red);
        // Goes in after the clearing and before the fields, so it is the oldest entry, and it is
        // not looked up again until the end.
        QPixmapCache::insert(QStringLiteral("kept before"), kept);
        for (int i = 0; i < 60; ++i) {
            const std::unique_ptr<QWidget> field = make();
            // Fields 0, 20 and 40 are compared with the plain style; the other 57 are only painted
            // with the program's. The plain picture comes from a second control made the same way,
            // so no control is painted under both styles.
            if (i % 20 == 0) {
                const std::unique_ptr<QWidget> same = make();
                QVERIFY2(largestDifference(paintedWith(*field, &program), paintedWith(*same, plain.get())) <=
                             kBlendingRounding,
                         qPrintable(QStringLiteral("field %1").arg(i)));
            } else {
                paintedWith(*field, &program);
            }
        }
        QPixmap found;
        QVERIFY(QPixmapCache::find(QStringLiteral("kept before"), &found));
    }

    // The shortcut is taken from the "(Alt-X)" part of the tooltip in either letter case, so
    // "(Alt-n)" gives Alt+N. A tooltip without one gives an empty shortcut.
    void toolBarShortcutFromTooltip_data() {
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("save") << "Salva (Alt-L)" << QKeySequence(Qt::ALT | Qt::Key_L);
        QTest::newRow("small letter") << "Nuovo (Alt-n)" << QKeySequence(Qt::ALT | Qt::Key_N);
        QTest::newRow("none") << "Stampa" << QKeySequence();
    }

    void toolBarShortcutFromTooltip() {
        QFETCH(QString, tooltip);
        QFETCH(QKeySequence, shortcut);
        ui::ToolBar bar;
        QCOMPARE(bar.addButton(0, ui::icon(QStringLiteral("save")), tooltip)->shortcut(), shortcut);
    }

    // The index is the number given to addButton, not the position: the second button is number 3,
    // and that is what button(), the object name "ordinati_3" and the clicked signal go by. A
    // click and an Alt shortcut must report it alike.
    void toolBarReportsIndex() {
        QWidget window;
        auto* bar = new ui::ToolBar(&window);
        bar->setObjectName(QStringLiteral("SSPanel2"));
        bar->addButton(0, ui::icon(QStringLiteral("new")), QStringLiteral("Nuovo (Alt-N)"));
        bar->addSeparator();
        bar->addButton(3, ui::icon(QStringLiteral("save")), QStringLiteral("Salva (Alt-L)"));
        QVERIFY(!bar->button(3)->icon().isNull());
        QCOMPARE(window.findChild<QToolButton*>(QStringLiteral("ordinati_3")), bar->button(3));

        QSignalSpy clicked(bar, &ui::ToolBar::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        bar->button(0)->click();
        QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(0).at(0).toInt(), 0);
        QCOMPARE(clicked.at(1).at(0).toInt(), 3);

        bar->setEnabled(3, false);
        QVERIFY(!bar->button(3)->isEnabled());
        QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
        // Again waits for a click that must not come: the shortcut of a disabled button does
        // nothing, so the count stays at the two clicks from before.
        QTest::qWait(200);
        QCOMPARE(clicked.count(), 2);
    }
};

// Creates the QApplication that the widgets and the clipboard need. The moc file is included after
// it because a class with Q_OBJECT declared in a .cpp file needs its generated code in the same
// unit.
QTEST_MAIN(TestUiFields)
#include "tst_uifields.moc"
