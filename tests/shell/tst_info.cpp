/*
 * Tests the binding of the update library, the information and about dialogs, and the registration
 * of four windows by name. Messages run under a script that init starts and cleanup stops, so a
 * test reads afterwards what was shown instead of waiting for a button to be pressed. The path of
 * the update library is a static setting of frminfo: a test sets it before it presses the button,
 * and cleanup empties it again. The library cases come from data tables, with one path to a file
 * that does not exist and one to a library without the function.
 */
#include "platform/ui/AccessKeys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "shell/UpdateLibrary.h"
#include "shell/frminfo.h"
#include "shell/pexilo.h"
#include "shell/registerWindows.h"

#include <QCheckBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QtTest>

using shell::UpdateLibrary;

namespace {

// A shared library that certainly exists and certainly lacks the update function.
QString libraryWithoutTheFunction() {
    // The file name is that of Qt 6 on Linux. Elsewhere the file would be absent, and the rows
    // that use it would meet a missing library instead of a missing function.
    return QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
}

} // namespace

class TestInfo : public QObject {
    Q_OBJECT
private slots:
    void init() { ui::Messages::startScript(); }
    // Runs after each row, even when a check has failed and left the test function early; a reset
    // at the end of the test itself would then be skipped.
    void cleanup() {
        ui::Messages::stopScript();
        frminfo::setUpdateLibraryPath({});
    }

    // Qt calls the function ending in _data first and then runs its partner once per row, so the
    // two names must stay in step.
    void binding_data();
    void binding();
    void updateButtonReportsUnusableLibrary_data();
    void updateButtonReportsUnusableLibrary();
    void infoClosesOnlyByItsButton();
    void aboutBox();
    void returnOnOpeningPressesTheCloseButton_data();
    void returnOnOpeningPressesTheCloseButton();
    void registered();
};

void TestInfo::binding_data() {
    QTest::addColumn<QString>("path");
    // The enum travels as an int, and binding() casts the result of bind() the same way before
    // comparing.
    QTest::addColumn<int>("binding");
    QTest::newRow("no library") << "/nonexistent/libTalmexLU.so"
                                << int(UpdateLibrary::Binding::LibraryMissing);
    QTest::newRow("library without the function")
        << libraryWithoutTheFunction() << int(UpdateLibrary::Binding::FunctionMissing);
}

void TestInfo::binding() {
    QFETCH(QString, path);
    QFETCH(int, binding);
    UpdateLibrary library(path);
    QCOMPARE(int(library.bind()), binding);
    // With nothing bound, call() has to return false whatever its arguments are.
    QVERIFY(!library.call(frminfo::productCode(), QStringLiteral("TITOLO"), QStringLiteral("/opt")));
    QCOMPARE(int(library.bind()), binding); // asking again gives the same answer, no crash
}

void TestInfo::updateButtonReportsUnusableLibrary_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("no library") << "/nonexistent/libTalmexLU.so"
                                << "Impossibile trovare il servizio di aggiornamento (libTalmexLU.so).";
    QTest::newRow("library without the function")
        << libraryWithoutTheFunction()
        << "Il servizio di aggiornamento (libTalmexLU.so) non è valido: manca la funzione TalmexLiveUpdate.";
}

void TestInfo::updateButtonReportsUnusableLibrary() {
    QFETCH(QString, path);
    QFETCH(QString, message);
    frminfo::setUpdateLibraryPath(path);
    frminfo info;
    info.show();
    info.SSCommand2->click();
    info.SSCommand2->click();
    QCOMPARE(ui::Messages::shown().size(), 2); // every press tries again
    QCOMPARE(ui::Messages::last().text, message);
    QCOMPARE(ui::Messages::last().title, QStringLiteral("Attenzione"));
    // A failed update leaves the dialog open, as only its own close button may hide it.
    QVERIFY(info.isVisible());
}

void TestInfo::infoClosesOnlyByItsButton() {
    frminfo info;
    QCOMPARE(info.windowTitle(), QStringLiteral("Talmex info  -  Accettazione del Copyright"));
    QVERIFY(!(info.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(info.SSCommand1->text(), QStringLiteral("&TALMEX "));
    QCOMPARE(info.SSCommand2->text(), QStringLiteral("&Aggiornamenti"));
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    // A plain QDialog hides on Escape and on close(); this one has to withstand both and give way
    // only to SSCommand1.
    QTest::keyClick(&info, Qt::Key_Escape);
    info.close();
    QVERIFY(info.isVisible());
    info.SSCommand1->click();
    QVERIFY(!info.isVisible());
}

void TestInfo::aboutBox() {
    pexilo about;
    QCOMPARE(about.windowTitle(), QStringLiteral("Autore del programma"));
    QCOMPARE(about.Label4->text(), QStringLiteral("Progetto Ambrevo IV  LINDRO"));
    QCOMPARE(about.Label3[0]->text(), QStringLiteral("                     Autore"));
    QCOMPARE(about.Label3[1]->text(), QStringLiteral("            Componenti utilizzati"));
    const QStringList components{" Microsoft Access 97", " Sheridan Data Widgets 2.0",
                                 " Sheridan 3D Controls", " Crystal Reports 4.6-32 BIT",
                                 " OCX Controls vari"};
    // The boxes count from 1 and the list from 0: SSCheck1_1 is compared with entry 0, SSCheck1_5
    // with entry 4.
    for (int i = 1; i < 6; ++i)
        QCOMPARE(about.findChild<QCheckBox*>(QStringLiteral("SSCheck1_%1").arg(i))->text(),
                 components.at(i - 1));
    QCOMPARE(about.Label5->toolTip(), QStringLiteral("Versione 4 del 27 Maggio 2002"));
    QCOMPARE(about.SSCommand1->toolTip(), QStringLiteral("Conferma  (Alt-O)"));
    about.show();
    about.SSCommand1->click();
    QVERIFY(!about.isVisible());
    // Shown again, because the click has already hidden the window and the last check would
    // otherwise hold without close().
    about.show();
    about.close(); // the close box closes it like Ok
    QVERIFY(!about.isVisible());
}

// Neither window has a default button: each opens with the focus on its close button, which Return
// presses as the button that has the focus (never the update button).
void TestInfo::returnOnOpeningPressesTheCloseButton_data() {
    QTest::addColumn<bool>("about");
    QTest::newRow("information dialog") << false;
    QTest::newRow("about box") << true;
}

void TestInfo::returnOnOpeningPressesTheCloseButton() {
    QFETCH(bool, about);
    std::unique_ptr<QDialog> dialog;
    if (about)
        dialog = std::make_unique<pexilo>();
    else
        dialog = std::make_unique<frminfo>();
    ui::installAccessKeys(dialog.get());
    auto* close = dialog->findChild<QPushButton*>(QStringLiteral("SSCommand1"));
    dialog->show();
    // No widget has the application's focus until the window is active, so focusWidget() must not
    // be read before this wait ends.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QCOMPARE(QApplication::focusWidget(), close);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QVERIFY(ui::Messages::shown().isEmpty());
}

void TestInfo::registered() {
    shell::registerWindows();
    // The name is also the failure message, so a failed check tells which window is not
    // registered.
    for (const char* name : {"aggiorna", "frmTip", "frminfo", "pexilo"})
        QVERIFY2(ui::Windows::isRegistered(QString::fromLatin1(name)), name);
}

int main(int argc, char** argv) {
    // Widgets need an application object, so it is built before the tests run.
    QApplication app(argc, argv);
    TestInfo t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_info.moc"
