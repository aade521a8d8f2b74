#include "KeyedMessageBoxes.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using ui::Answer;
using ui::Buttons;
using ui::Icon;
using ui::Messages;

Q_DECLARE_METATYPE(ui::Answer)
Q_DECLARE_METATYPE(ui::Icon)
Q_DECLARE_METATYPE(ui::Buttons)

class TestUiMessages : public QObject {
    Q_OBJECT

private slots:
    void init() { Messages::startScript(); }
    void cleanup() {
        Messages::stopScript();
        ui::CommonDialogs::stopScript();
    }

    void kinds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<Icon>("icon");
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Answer>("defaultAnswer");

        QTest::newRow("refusal") << "refuse"
                                 << "Attenzione"
                                 << "Attenzione" << Icon::Information << Buttons::Ok << Answer::Ok;
        QTest::newRow("question") << "ask"
                                  << "Richiesta"
                                  << "Richiesta" << Icon::Question << Buttons::YesNo << Answer::No;
        QTest::newRow("done") << "done"
                              << "Conferma"
                              << "Conferma" << Icon::Information << Buttons::Ok << Answer::Ok;
        QTest::newRow("refusal without title")
            << "refuse"
            << ""
            << "ZELTO AMBREVO LINDRO 2" << Icon::Information << Buttons::Ok << Answer::Ok;
        QTest::newRow("own title") << "ask"
                                   << "ATTENZIONE"
                                   << "ATTENZIONE" << Icon::Question << Buttons::YesNo << Answer::No;
    }

    void kinds() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, shownTitle);
        QFETCH(Icon, icon);
        QFETCH(Buttons, buttons);
        QFETCH(Answer, defaultAnswer);

        const QString text = QStringLiteral("Testo del messaggio");
        if (kind == "refuse")
            Messages::refuse(text, title);
        else if (kind == "ask")
            QVERIFY(!Messages::ask(text, title)); // unanswered: No, the default
        else
            Messages::done(text, title);

        QCOMPARE(Messages::shown().size(), 1);
        const ui::Message m = Messages::last();
        QCOMPARE(m.text, text);
        QCOMPARE(m.title, shownTitle);
        QCOMPARE(m.icon, icon);
        QCOMPARE(m.buttons, buttons);
        QCOMPARE(m.defaultAnswer, defaultAnswer);
    }

    void answersComeFromTheQueueThenTheDefault() {
        Messages::queueAnswer(Answer::Yes);
        Messages::queueAnswer(Answer::No);
        QVERIFY(Messages::ask(QStringLiteral("Uno ?")));
        QVERIFY(!Messages::ask(QStringLiteral("Due ?")));
        QVERIFY(!Messages::ask(QStringLiteral("Tre ?")));
        QCOMPARE(Messages::show(QStringLiteral("Riprovare ?"), Buttons::RetryCancel, Icon::Exclamation, {},
                                Answer::Cancel),
                 Answer::Cancel);
        // A default that is not one of the buttons is the first button.
        QCOMPARE(Messages::show(QStringLiteral("Salvare ?"), Buttons::YesNoCancel, Icon::Question),
                 Answer::Yes);
        QCOMPARE(Messages::shown().size(), 5);
        QCOMPARE(Messages::shown().at(1).text, QStringLiteral("Due ?"));

        Messages::clearShown();
        QVERIFY(Messages::shown().isEmpty());
    }

    void hookSeesTheMessageBeforeTheAnswer() {
        QStringList seen;
        Messages::onShown([&seen](const ui::Message& m) {
            seen << m.text;
            Messages::queueAnswer(Answer::Yes);
        });
        QVERIFY(Messages::ask(QStringLiteral("Eliminare il documento ?")));
        QCOMPARE(seen, QStringList{QStringLiteral("Eliminare il documento ?")});
    }

    // Two boxes in a row (a question, then its confirmation): after both the window they were shown
    // over is active again, and its box has the focus and takes the next key.
    void windowHasTheKeysAfterTwoBoxes() {
        QWidget window;
        auto* box = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        {
            KeyedMessageBoxes boxes;
            Messages::ask(QStringLiteral("Memorizzo ?"));
            Messages::done(QStringLiteral("Memorizzato !"));
            QVERIFY(boxes.answered(2));
        }
        QTRY_VERIFY(window.isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        QCOMPARE(box->text(), QStringLiteral("x"));
    }

    // The real box, closed by a timer: title, icon, default button and the Italian button texts.
    void realBoxIsItalianWithNoAsDefault() {
        Messages::stopScript();
        QVERIFY(ui::installItalianTranslations(*qApp));

        QString title;
        QString yesText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, answer);
                return;
            }
            title = box->windowTitle();
            icon = box->icon();
            defaultButton = box->standardButton(box->defaultButton());
            yesText = box->button(QMessageBox::Yes)->text();
            box->button(QMessageBox::Yes)->click();
        };
        QTimer::singleShot(0, answer);
        QVERIFY(Messages::ask(QStringLiteral("Confermi ?")));
        QCOMPARE(title, QStringLiteral("Richiesta"));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(defaultButton, QMessageBox::No);
        QCOMPARE(yesText.remove(u'&'), QStringLiteral("Sì"));
    }

    // Data in a message (a name, a file name, a program title) is shown as typed: markup in it is
    // neither rendered nor allowed to load a picture that pushes the buttons off the screen.
    void realBoxShowsMarkupAsText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("picture in the text") << "Cliente <img src=\"%1\"> cancellato"
                                             << "Conferma";
        QTest::newRow("picture in the title") << "Programma non trovato"
                                              << "<img src=\"%1\">";
        QTest::newRow("bold name") << "Cancello Cliente <b>Rossi</b> ?"
                                   << "Richiesta";
    }

    void realBoxShowsMarkupAsText() {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("big.png"));
        QImage big(3000, 3000, QImage::Format_RGB32);
        big.fill(Qt::red);
        QVERIFY(big.save(picture));
        text = text.contains(u'%') ? text.arg(picture) : text;
        title = title.contains(u'%') ? title.arg(picture) : title;
        Messages::stopScript();

        QString shownText;
        QString shownTitle;
        QSize size;
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, answer);
                return;
            }
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            shownText = label ? label->text() : QString();
            if (label && label->textFormat() != Qt::PlainText) shownText.clear();
            shownTitle = box->windowTitle();
            size = box->size();
            box->button(QMessageBox::Ok)->click();
        };
        QTimer::singleShot(0, answer);
        Messages::refuse(text, title);
        QCOMPARE(shownText, text);
        QCOMPARE(shownTitle, title);
        QVERIFY2(size.width() < 1000 && size.height() < 600,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }

    // The real font dialog, confirmed at once: OK alone gives back the font it was opened on, also
    // a family the machine lacks or a size its list does not offer.
    void realFontDialogOkKeepsTheFont_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");
        QTest::newRow("installed family") << "DejaVu Sans" << 10.0;
        QTest::newRow("missing family") << "Arial" << 10.0;
        QTest::newRow("size between steps") << "DejaVu Sans" << 8.25;
        QTest::newRow("missing family, odd size") << "MS Sans Serif" << 7.5;
    }

    void realFontDialogOkKeepsTheFont() {
        QFETCH(QString, family);
        QFETCH(double, size);
        QFont initial(family);
        initial.setPointSizeF(size);
        QString offered; // the family the dialog opens on: the one the system draws the font with
        std::function<void()> confirm = [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(10, confirm);
                return;
            }
            offered = dialog->currentFont().family();
            QTest::keyClick(dialog, Qt::Key_Return);
        };
        QTimer::singleShot(0, confirm);
        const std::optional<QFont> chosen = ui::CommonDialogs::font(nullptr, initial);
        QCOMPARE(offered, QFontInfo(initial).family());
        QVERIFY(chosen);
        QCOMPARE(chosen->family(), family);
        QCOMPARE(chosen->pointSizeF(), size);
    }

    // Every heading of a file dialog's list shows whole in Italian, and so do a file's size, kind and
    // date of change: the program's own save dialog,
    // and the one the print dialog opens for its output file (its printer chosen with the keys).
    void fileDialogHeadingsShowWhole_data() {
        QTest::addColumn<bool>("fromPrintDialog");
        QTest::newRow("save dialog") << false;
        QTest::newRow("print dialog's output file") << true;
    }

    void fileDialogHeadingsShowWhole() {
        QFETCH(bool, fromPrintDialog);
        QVERIFY(ui::installItalianTranslations(*qApp));
        // Qt's file dialog restores the columns it was last closed with: each case starts from the
        // widths Qt gives a first opening.
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
        QTemporaryDir folder;
        // A file, so that the list shows a row with its size, kind and date of change.
        QFile file(folder.filePath(QStringLiteral("Fattura 2026-000123.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        file.close();
        QStringList cut, seen;
        // The headings, and the texts of the rows the lists show past their names, that do not show
        // whole in their columns.
        const auto cutTexts = [&seen](QFileDialog* dialog, bool& rowsShown) {
            QStringList found;
            rowsShown = false;
            for (QHeaderView* header : dialog->findChildren<QHeaderView*>()) {
                if (header->orientation() != Qt::Horizontal || !header->isVisibleTo(dialog)) continue;
                auto* view = qobject_cast<QAbstractItemView*>(header->parentWidget());
                const int margin =
                    view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
                const int rows = view->model()->rowCount(view->rootIndex());
                rowsShown = rowsShown || rows > 0;
                for (int i = 0; i < header->count(); ++i) {
                    if (header->isSectionHidden(i)) continue;
                    const QString heading = header->model()->headerData(i, Qt::Horizontal).toString();
                    if (!seen.contains(heading)) seen << heading;
                    if (header->sectionSize(i) < header->sectionSizeHint(i)) found << heading;
                    for (int r = 0; i > 0 && r < rows; ++r) {
                        const QString text = view->model()->index(r, i, view->rootIndex()).data().toString();
                        if (view->fontMetrics().horizontalAdvance(text) + 2 * margin > header->sectionSize(i))
                            found << heading + QStringLiteral(": ") + text;
                    }
                }
            }
            return found;
        };
        // Reads the file dialog's headings and rows once its list shows the folder's file with every
        // column as wide as it will be (or the time a folder's reading may take is over), then closes it.
        QElapsedTimer waited;
        std::function<void()> readFileDialog = [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) {
                QTimer::singleShot(10, readFileDialog);
                return;
            }
            if (!waited.isValid()) waited.start();
            bool rowsShown = false;
            cut = cutTexts(dialog, rowsShown);
            // The print dialog's file dialog opens on a folder of its own, perhaps empty.
            const bool listed = rowsShown || fromPrintDialog;
            if ((!listed || !cut.isEmpty()) && waited.elapsed() < 5000) {
                QTimer::singleShot(10, readFileDialog);
                return;
            }
            QVERIFY(listed);
            QTest::keyClick(dialog, Qt::Key_Escape);
        };
        // Chooses printing to a file with the keys and opens its file dialog, then closes the print
        // dialog.
        std::function<void()> usePrintDialog = [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) {
                QTimer::singleShot(10, usePrintDialog);
                return;
            }
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            QVERIFY(printers);
            QTest::keyClick(printers, Qt::Key_End); // printing to a file comes last
            QAbstractButton* browse = nullptr;
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                if (b->text() == QLatin1String("...") && b->isVisibleTo(dialog)) browse = b;
            QVERIFY(browse && browse->isEnabled());
            QTimer::singleShot(0, readFileDialog);
            QTest::mouseClick(browse, Qt::LeftButton);
            QTest::keyClick(dialog, Qt::Key_Escape);
        };
        if (fromPrintDialog) {
            QTimer::singleShot(0, usePrintDialog);
            QVERIFY(ui::CommonDialogs::choosePrinter(nullptr).isEmpty());
        } else {
            QTimer::singleShot(0, readFileDialog);
            QVERIFY(
                ui::CommonDialogs::saveFile(nullptr, QStringLiteral("Salva PDF"), folder.path()).isEmpty());
        }
        QVERIFY2(seen.contains(QStringLiteral("Dimensione")), qPrintable(seen.join(u',')));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u',')));
    }

    void commonDialogsAnswerFromTheScript() {
        using ui::CommonDialogs;
        CommonDialogs::startScript();
        CommonDialogs::queueResult(QColor(Qt::red));
        CommonDialogs::queueResult(QVariant());
        CommonDialogs::queueResult(QFont(QStringLiteral("DejaVu Sans"), 12));
        CommonDialogs::queueResult(QStringLiteral("/tmp/articolo.bmp"));

        QCOMPARE(CommonDialogs::colour(nullptr), QColor(Qt::red));
        QVERIFY(!CommonDialogs::colour(nullptr).isValid());
        const std::optional<QFont> font = CommonDialogs::font(nullptr);
        QVERIFY(font);
        QCOMPARE(font->pointSize(), 12);
        QCOMPARE(CommonDialogs::openFile(nullptr, QStringLiteral("Immagine")),
                 QStringLiteral("/tmp/articolo.bmp"));
        QVERIFY(!CommonDialogs::font(nullptr)); // queue empty: cancelled
        QVERIFY(CommonDialogs::choosePrinter(nullptr).isEmpty());

        const QList<CommonDialogs::Call> calls = CommonDialogs::calls();
        QCOMPARE(calls.size(), 6);
        QCOMPARE(calls.at(3).kind, CommonDialogs::Kind::OpenFile);
        QCOMPARE(calls.at(3).caption, QStringLiteral("Immagine"));
        QCOMPARE(calls.at(5).kind, CommonDialogs::Kind::Printer);
    }
};

QTEST_MAIN(TestUiMessages)
#include "tst_uimessages.moc"
