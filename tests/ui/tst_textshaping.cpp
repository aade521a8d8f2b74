#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/LinesGrid.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// The pixels of `picture` inside `area` that the text's ink covers at least half: each pixel's
// lightness taken between the area's background (its top left pixel) and the text's colour, so a
// text on a yellow field and the same text on a grey window give the same marks. Cut to the marks'
// bounding box: where the text sits in its widget does not count, only how it is drawn.
QImage inkOf(const QImage& picture, QRect area, QColor text) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    area &= image.rect();
    const int background = qGray(image.pixel(area.topLeft()));
    const int ink = qGray(text.rgb());
    QImage marks(area.size(), QImage::Format_Mono);
    marks.fill(0);
    QRect inked;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const int lightness = qGray(image.pixel(area.left() + x, area.top() + y));
            if (2 * std::abs(lightness - background) >= std::abs(ink - background)) {
                marks.setPixel(x, y, 1);
                inked |= QRect(x, y, 1, 1);
            }
        }
    return marks.copy(inked);
}

// How many pixels two sets of marks differ by, laid over one another at their top left corners,
// the one moved sideways by up to a pixel either way where that matches them better: a text placed
// a fraction of a pixel apart is rounded to pixels a little otherwise.
int differingMarks(const QImage& a, const QImage& b) {
    const auto at = [](const QImage& marks, int x, int y) {
        return x >= 0 && y >= 0 && x < marks.width() && y < marks.height() && marks.pixelIndex(x, y) == 1;
    };
    const QSize both = a.size().expandedTo(b.size());
    int fewest = both.width() * both.height();
    for (int shift = -1; shift <= 1; ++shift) {
        int differing = 0;
        for (int y = 0; y < both.height(); ++y)
            for (int x = -1; x <= both.width(); ++x)
                differing += at(a, x + shift, y) != at(b, x, y) ? 1 : 0;
        fewest = std::min(fewest, differing);
    }
    return fewest;
}

int markCount(const QImage& marks) {
    return differingMarks(marks, QImage(QSize(1, 1), QImage::Format_Mono));
}

// The marks of `text` as a plain Qt label draws it in the application's default font, with the
// font's default strategy whatever the program sets on the classes of its widgets.
QImage plainMarks(const QString& text) {
    QLabel label(text);
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferDefault);
    label.setFont(font);
    label.setContentsMargins(8, 8, 8, 8);
    // At the left as the field and the cell draw it, whatever the text's direction.
    label.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    label.adjustSize();
    return inkOf(label.grab().toImage(), label.rect(), label.palette().color(QPalette::WindowText));
}

// A field and, under it, a cell of the program's lines grid, both holding `text` (the cell's from
// a stored row), in one window with the program's look, shown, with no caret and no selection.
struct FieldAndCell {
    explicit FieldAndCell(const QString& text) {
        window.resize(420, 160);
        field = new QLineEdit(text, &window);
        field->setGeometry(10, 10, 300, field->sizeHint().height());
        ui::applyFieldLook(&window);
        database->executeScript(QStringLiteral("CREATE TABLE righe (id INTEGER PRIMARY KEY, testo TEXT);"));
        database->execute(QStringLiteral("INSERT INTO righe (id, testo) VALUES (1, ?)"), {text});
        rows = std::make_unique<db::Recordset>(database, QStringLiteral("select * from righe order by id"));
        grid = new ui::LinesGrid(&window);
        grid->setGeometry(10, 50, 400, 100);
        grid->setRecordset(rows.get());
        grid->setColumns(
            {{.field = QStringLiteral("testo"), .title = QStringLiteral("Descrizione"), .width = 300}});
    }

    // False when the window could not be shown.
    bool show() {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) return false;
        field->clearFocus();
        grid->clearSelection();
        grid->setCurrentIndex({});
        return true;
    }

    QImage fieldMarks() const {
        return inkOf(field->grab().toImage(), field->rect().adjusted(4, 4, -4, -4),
                     field->palette().color(QPalette::Text));
    }

    QImage cellMarks() const {
        const QRect cellArea = grid->visualRect(grid->model()->index(0, 0)).adjusted(1, 1, -2, -2);
        return inkOf(grid->viewport()->grab().toImage(), cellArea, grid->palette().color(QPalette::Text));
    }

    Scratch scratch;
    db::DatabasePtr database = db::Database::create(QStringLiteral("righe.mdb"));
    std::unique_ptr<db::Recordset> rows;
    QWidget window;
    QLineEdit* field = nullptr;
    ui::LinesGrid* grid = nullptr;
};

} // namespace

class TestTextShaping : public QObject {
    Q_OBJECT

    // Marks may differ by the rounding of a glyph's place: a pixel or two of their edges. A letter
    // in another form, a mark beside its letter or a pair drawn apart moves a fifth of them or more.
    static constexpr double kEdgeRounding = 0.05;

    static void compareMarks(const QImage& drawn, const QImage& plain, const char* where) {
        const int differing = differingMarks(drawn, plain);
        QVERIFY2(std::abs(drawn.width() - plain.width()) <= 1 &&
                     std::abs(drawn.height() - plain.height()) <= 1 &&
                     differing <= kEdgeRounding * markCount(plain),
                 qPrintable(QStringLiteral("%1: %2x%3 against %4x%5, %6 of %7 marks apart")
                                .arg(QLatin1String(where))
                                .arg(drawn.width())
                                .arg(drawn.height())
                                .arg(plain.width())
                                .arg(plain.height())
                                .arg(differing)
                                .arg(markCount(plain))));
    }

private slots:
    void initTestCase() { shell::applyProgramLook(*qApp); }

    // Texts joined, marked and kerned as the font means them: Arabic letters in their joined forms,
    // a combining accent on its letter, a kerned pair drawn close, in a field with the program's look
    // and in a cell of the program's lines grid, as a plain Qt widget draws them.
    void textsDrawnAsThePlainWidgetDraws_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Arabic") << QStringLiteral("مسمار النجار");
        QTest::newRow("combining accent") << QStringLiteral("Forli\u0300");
        QTest::newRow("composed accent") << QStringLiteral("Forlì");
        QTest::newRow("kerned pairs") << QStringLiteral("AV To");
    }

    void textsDrawnAsThePlainWidgetDraws() {
        QFETCH(QString, text);
        const QImage plain = plainMarks(text);
        FieldAndCell shown(text);
        QVERIFY(shown.show());
        compareMarks(shown.fieldMarks(), plain, "field");
        QCOMPARE(shown.grid->model()->index(0, 0).data().toString(), text);
        compareMarks(shown.cellMarks(), plain, "grid cell");
    }

    // A text mixing right-to-left and left-to-right words reads in a cell of the lines grid in the
    // order the field shows it while it is typed: the direction of its first letters.
    void cellReadsAsTheField_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Arabic first") << QStringLiteral("مسمار VITE 12");
        QTest::newRow("Latin first") << QStringLiteral("VITE مسمار 12");
    }

    void cellReadsAsTheField() {
        QFETCH(QString, text);
        FieldAndCell shown(text);
        QVERIFY(shown.show());
        compareMarks(shown.cellMarks(), shown.fieldMarks(), "grid cell");
    }
};

QTEST_MAIN(TestTextShaping)
#include "tst_textshaping.moc"
