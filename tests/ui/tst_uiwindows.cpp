#include "platform/ui/AccessKeys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WarmUp.h"
#include "platform/ui/Windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QInputDevice>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <optional>
#include <thread>

using ui::Windows;

// A task window that counts how often it is built (its "load") and notes the pointer it was built under.
class GestioneProve : public QWidget {
    Q_OBJECT
public:
    static inline int loads = 0;
    static inline bool builtUnderHourglass = false;

    GestioneProve() {
        ++loads;
        builtUnderHourglass =
            QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        resize(300, 200);
    }
};

// A window whose closing asks first, as the document windows do.
class DProva : public QWidget {
    Q_OBJECT
protected:
    void closeEvent(QCloseEvent* event) override {
        if (!ui::Messages::ask(QStringLiteral("Chiudere la finestra ?"))) event->ignore();
    }
};

// The platform's queue of events from the display (keys, clicks), not yet taken by the program.
class Q_GUI_EXPORT QWindowSystemInterface {
public:
    static int windowSystemEventsQueued();
};

// A modal dialog that confirms itself as soon as it shows, noting what its caller set beforehand.
class immiProva : public QDialog {
    Q_OBJECT
public:
    static inline QString seenAtShow;
    static inline bool registeredWhileRunning = false;
    static inline int loads = 0;

    QLineEdit* Text1 = new QLineEdit(this);

    immiProva() { ++loads; }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        seenAtShow = Text1->text();
        registeredWhileRunning = Windows::instance<immiProva>() == this;
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// A task window built ahead of its opening: it reads its "data" (a number the test sets) only when an
// opening takes it, as the document windows read their year's documents; `good` says whether a
// window built ahead is still good for the data in use.
class GestioneAnticipo : public QWidget {
    Q_OBJECT
public:
    static inline int built = 0;
    static inline int data = 0;
    static inline bool good = true;
    int shown = -1; // the data it read

    GestioneAnticipo() {
        ++built;
        if (!Windows::buildingAhead()) {
            shown = data;
            return;
        }
        Windows::openWhenTaken([this] {
            if (!good) return false;
            shown = data;
            return true;
        });
    }
};

// A window with every kind of button a key may reach; each press is counted by the button's name.
class GestioneTasti : public QWidget {
    Q_OBJECT
public:
    static inline QStringList pressed;

    GestioneTasti() {
        auto* layout = new QHBoxLayout(this);
        auto add = [this, layout](QAbstractButton* button, const QString& name) {
            button->setObjectName(name);
            button->setText(name);
            button->setFocusPolicy(Qt::StrongFocus);
            layout->addWidget(button);
            connect(button, &QAbstractButton::clicked, this, [name] { pressed << name; });
        };
        add(new QPushButton(this), QStringLiteral("push"));
        add(new QToolButton(this), QStringLiteral("picture"));
        auto* toggle = new QToolButton(this);
        toggle->setCheckable(true);
        add(toggle, QStringLiteral("toggle"));
        add(new QCheckBox(this), QStringLiteral("check"));
    }
};

class TestUiWindows : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QMdiArea> area_;
    // Without the MDI area, the program's main window on screen stands behind the windows opened.
    std::unique_ptr<QWidget> mainOnScreen_;

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    int subWindowCount() const { return area_ ? int(area_->subWindowList().size()) : 0; }

private slots:
    // What is made once the main window has been on screen a moment leaves its pointer as it was:
    // the ordinary one, or the hourglass of a command still under way.
    void warmUpLeavesThePointerAsItWas_data() {
        QTest::addColumn<bool>("busy");
        QTest::newRow("idle") << false;
        QTest::newRow("command under way") << true;
    }
    void warmUpLeavesThePointerAsItWas() {
        QFETCH(bool, busy);
        // The makings added come after the pointer, made first once the window is on screen.
        static bool pastThePointer = false;
        static const bool added = [] {
            ui::addWarmUpMaking([] {
                pastThePointer = true;
                return false;
            });
            return true;
        }();
        QVERIFY(added);
        pastThePointer = false;
        QWidget main;
        main.resize(400, 300);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        std::optional<ui::BusyPointer> command;
        if (busy) command.emplace(&main);
        ui::warmUpWhenShown(&main);
        QTRY_VERIFY_WITH_TIMEOUT(pastThePointer, 60000);
        QCOMPARE(main.cursor().shape(), busy ? Qt::WaitCursor : Qt::ArrowCursor);
        command.reset();
        QCOMPARE(main.cursor().shape(), Qt::ArrowCursor);
    }

    // The reads added to the warm-up are made once the main window is on screen, not before, and
    // each is called until it says it is done; so are the makings added, all of them before the first
    // read; the other pieces are made all the same, and what they paint off screen leaves no window
    // behind and takes no focus from the one the user types in.
    void warmUpMakesTheAddedReadsOnceShown() {
        static int made = 0;
        static int calls = 0;
        static int makingSteps = 0;
        static int readsBeforeMaking = -1;
        made = calls = makingSteps = 0;
        readsBeforeMaking = -1;
        static const bool added = [] { // the reads are added once for the whole program
            ui::addWarmUpRead([] {
                ++made;
                return std::function<bool()>([] { return ++calls < 3; });
            });
            ui::addWarmUpMaking([] {
                readsBeforeMaking = std::max(readsBeforeMaking, made + calls);
                return ++makingSteps < 2;
            });
            return true;
        }();
        QVERIFY(added);
        QWidget main;
        main.resize(400, 300);
        auto* field = new QLineEdit(&main);
        ui::warmUpWhenShown(&main);
        QTest::qWait(400);
        QCOMPARE(made, 0);
        QCOMPARE(makingSteps, 0);
        const QWidgetList windowsBefore = QApplication::topLevelWidgets();
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        field->setFocus();
        QTRY_COMPARE(calls, 3);
        QTest::qWait(100);
        QCOMPARE(calls, 3);
        QCOMPARE(made, 1);
        QCOMPARE(makingSteps, 2);
        QCOMPARE(readsBeforeMaking, 0);
        QCOMPARE(main.cursor().shape(), Qt::ArrowCursor);
        flushDeletes();
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore.size());
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("ok"));
        QCOMPARE(field->text(), QStringLiteral("ok"));
    }

    // A key that reaches the program while a piece of the warm-up runs (queued by the platform, as a
    // key from the display is) is typed before the next piece runs, and what it starts ends before
    // the next piece too. The warm-up can also be started
    // before its window is on screen (the splash's pause): its reads are then made before the window
    // shows.
    void warmUpLetsAKeyThroughFirst_data() {
        QTest::addColumn<bool>("beforeShown");
        QTest::newRow("once shown") << false;
        QTest::newRow("started before shown") << true;
    }
    void warmUpLetsAKeyThroughFirst() {
        QFETCH(bool, beforeShown);
        static QStringList order;
        static QWindow* target = nullptr;
        static std::thread typist;
        static QEventLoop* loop = nullptr;
        order.clear();
        static const bool added = [] {
            ui::addWarmUpRead([]() -> std::function<bool()> {
                if (!target) return {};
                return [] {
                    order << QStringLiteral("piece");
                    if (order.size() == 1 && target->isExposed()) {
                        // The key comes from another thread, through the platform's queue, while
                        // this piece is still running: the piece ends once the key is in the queue.
                        const int queued = QWindowSystemInterface::windowSystemEventsQueued();
                        typist = std::thread([window = target] {
                            qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_K, Qt::NoModifier,
                                              QStringLiteral("k"));
                        });
                        // Only this thread takes from the queue: it grows once the key is in it.
                        while (QWindowSystemInterface::windowSystemEventsQueued() <= queued)
                            std::this_thread::yield();
                    }
                    const bool more = order.count(QStringLiteral("piece")) < 3;
                    if (!more && loop) loop->quit();
                    return more;
                };
            });
            return true;
        }();
        QVERIFY(added);
        QWidget main;
        main.resize(400, 300);
        auto* field = new QLineEdit(&main);
        // What the key starts (a window made and painted) ends a moment later, before the next piece.
        connect(field, &QLineEdit::textEdited, field, [field] {
            order << QStringLiteral("key");
            QTimer::singleShot(50, field, [] { order << QStringLiteral("opened"); });
        });
        main.winId();
        target = main.windowHandle();
        QInputDevice::primaryKeyboard(); // the platform's keyboard, made here and not by the typist
        ui::warmUpWhenShown(&main);
        // The program's own event loop, as it runs while the user works (a test's wait runs timers
        // at once, whatever came meanwhile).
        QEventLoop running;
        loop = &running;
        QTimer::singleShot(60000, &running, &QEventLoop::quit);
        if (beforeShown) {
            ui::warmUpNow();
            running.exec();
            QCOMPARE(order.count(QStringLiteral("piece")), 3);
            QVERIFY(!main.isVisible());
            order.clear();
            ui::warmUpWhenShown(&main); // and again once it is on screen, for the key
        }
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        field->setFocus();
        QTimer::singleShot(60000, &running, &QEventLoop::quit);
        running.exec();
        loop = nullptr;
        QTRY_VERIFY(order.contains(QStringLiteral("key"))); // the typist waits for its key to be taken
        if (typist.joinable()) typist.join();
        target = nullptr;
        QCOMPARE(order, (QStringList{QStringLiteral("piece"), QStringLiteral("key"), QStringLiteral("opened"),
                                     QStringLiteral("piece"), QStringLiteral("piece")}));
        QCOMPARE(field->text(), QStringLiteral("k"));
    }

    // The window icon at every size: a rounded square shaded from mid blue (top left) to deep blue
    // (bottom right), its corners left transparent, the white letter over it.
    void programIconIsTheShadedEmblem() {
        const QIcon icon = ui::programIcon();
        for (int side : {16, 24, 32, 48, 64}) {
            const QImage picture = icon.pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(picture.size(), QSize(side, side));
            const auto at = [&](qreal fx, qreal fy) {
                return QColor::fromRgba(picture.pixel(int(fx * side), int(fy * side)));
            };
            QCOMPARE(at(0, 0).alpha(), 0);
            QCOMPARE(at(0.99, 0.99).alpha(), 0);
            const QColor topLeft = at(0.13, 0.3), bottomRight = at(0.9, 0.62);
            QCOMPARE(topLeft.alpha(), 255);
            QCOMPARE(bottomRight.alpha(), 255);
            QVERIFY2(qAbs(topLeft.blue() - ui::emblemMidBlue.blue()) <
                         qAbs(topLeft.blue() - ui::emblemDeepBlue.blue()),
                     qPrintable(topLeft.name()));
            QVERIFY2(qAbs(bottomRight.blue() - ui::emblemDeepBlue.blue()) <
                         qAbs(bottomRight.blue() - ui::emblemMidBlue.blue()),
                     qPrintable(bottomRight.name()));
            QCOMPARE(at(0.5, 0.25), QColor(Qt::white)); // the letter's apex
        }
    }

    // Every test runs with and without the main window's MDI area.
    void initTestCase_data() {
        QTest::addColumn<bool>("mdi");
        QTest::newRow("mdi") << true;
        QTest::newRow("top-level") << false;
    }

    void init() {
        QFETCH_GLOBAL(bool, mdi);
        ui::Messages::startScript();
        GestioneProve::loads = 0;
        immiProva::loads = 0;
        if (mdi) {
            area_ = std::make_unique<QMdiArea>();
            area_->resize(800, 600);
            area_->show();
            QVERIFY(QTest::qWaitForWindowExposed(area_.get()));
            Windows::setMdiArea(area_.get());
        } else {
            mainOnScreen_ = std::make_unique<QWidget>();
            mainOnScreen_->resize(800, 600);
            mainOnScreen_->show();
            QVERIFY(QTest::qWaitForWindowExposed(mainOnScreen_.get()));
        }
    }

    void cleanup() {
        ui::Messages::stopScript();
        ui::Messages::startScript(); // windows still open may ask while closing: answer Yes
        ui::Messages::queueAnswer(ui::Answer::Yes);
        QVERIFY(Windows::closeAll());
        ui::Messages::stopScript();
        flushDeletes();
        Windows::setMdiArea(nullptr);
        area_.reset();
        mainOnScreen_.reset();
    }

    // The hourglass shows over the program's windows; before any is on screen (the tip of the day at
    // start) there is nothing to show it over and no pointer is loaded.
    void hourglassOnlyOnceAWindowIsOnScreen() {
        QWidget* onScreen = area_ ? static_cast<QWidget*>(area_.get()) : mainOnScreen_.get();
        onScreen->hide();
        {
            ui::WaitCursor atStart;
            QVERIFY(!QApplication::overrideCursor());
        }
        QVERIFY(!QApplication::overrideCursor());
        onScreen->show();
        QVERIFY(QTest::qWaitForWindowExposed(onScreen));
        {
            ui::WaitCursor later;
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    void openKeepsOneInstanceAndDoesNotReload() {
        GestioneProve* first = Windows::open<GestioneProve>();
        QVERIFY(first);
        QCOMPARE(first->objectName(), QStringLiteral("GestioneProve"));
        QVERIFY(GestioneProve::builtUnderHourglass);
        QVERIFY(!QApplication::overrideCursor());

        GestioneProve* again = Windows::open<GestioneProve>();
        QCOMPARE(again, first);
        QCOMPARE(GestioneProve::loads, 1);
        QCOMPARE(Windows::instance<GestioneProve>(), first);
        QCOMPARE(Windows::instanceByName(QStringLiteral("GestioneProve")), first);
        if (area_) {
            QCOMPARE(subWindowCount(), 1);
            QCOMPARE(area_->activeSubWindow()->widget(), first);
        }
    }

    void minimisedWindowIsBroughtBackNotRebuilt() {
        if (!area_) QSKIP("minimising a sub-window needs the MDI area");
        GestioneProve* window = Windows::open<GestioneProve>();
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        sub->showMinimized();
        QCOMPARE(Windows::instance<GestioneProve>(), window);
        QCOMPARE(Windows::open<GestioneProve>(), window);
        QVERIFY(!sub->isMinimized());
        QCOMPARE(GestioneProve::loads, 1);
    }

    // However the window is closed, it is destroyed and the next opening builds a new one.
    void closingFreesTheSlot_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("registry") << "registry";
        QTest::newRow("by name") << "by name";
        QTest::newRow("window itself") << "window";
        QTest::newRow("frame") << "frame";
    }

    void closingFreesTheSlot() {
        QFETCH(QString, how);
        QPointer<GestioneProve> window = Windows::open<GestioneProve>();
        QPointer<QWidget> frame = area_ ? window->parentWidget() : window.data();

        if (how == "registry")
            QVERIFY(Windows::close<GestioneProve>());
        else if (how == "by name")
            QVERIFY(Windows::closeByName(QStringLiteral("GestioneProve")));
        else if (how == "window")
            QVERIFY(window->close());
        else
            QVERIFY(frame->close());

        QVERIFY(!Windows::instance<GestioneProve>());
        QTRY_VERIFY(window.isNull());
        QTRY_VERIFY(frame.isNull());
        QCOMPARE(subWindowCount(), 0);

        GestioneProve* reopened = Windows::open<GestioneProve>();
        QVERIFY(reopened);
        QCOMPARE(GestioneProve::loads, 2);
        QCOMPARE(subWindowCount(), area_ ? 1 : 0);
    }

    void windowRefusingToCloseStaysOpen() {
        QPointer<DProva> window = Windows::open<DProva>();

        ui::Messages::queueAnswer(ui::Answer::No);
        QVERIFY(!Windows::close<DProva>());
        QCOMPARE(ui::Messages::last().title, QStringLiteral("Richiesta"));
        flushDeletes();
        QVERIFY(!window.isNull());
        QCOMPARE(Windows::instance<DProva>(), window.data());
        QVERIFY(!Windows::closeAll());

        ui::Messages::queueAnswer(ui::Answer::Yes);
        QVERIFY(Windows::close<DProva>());
        flushDeletes();
        QVERIFY(window.isNull());
        QVERIFY(Windows::close<DProva>()); // not open: nothing to refuse
    }

    void modalDialogIsSetUpRunAndDestroyed() {
        const int result = Windows::execWith<immiProva>(
            [](immiProva& dialog) { dialog.Text1->setText(QStringLiteral("dal chiamante")); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(immiProva::seenAtShow, QStringLiteral("dal chiamante"));
        QVERIFY(immiProva::registeredWhileRunning);
        QVERIFY(!Windows::instance<immiProva>());
        QVERIFY(!QApplication::overrideCursor());

        // Every opening starts from the design values.
        QCOMPARE(Windows::exec<immiProva>(), int(QDialog::Accepted));
        QCOMPARE(immiProva::seenAtShow, QString());
        QCOMPARE(immiProva::loads, 2);
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                             [](QWidget* w) { return w->objectName() == QLatin1String("immiProva"); }));
    }

    void registeredNamesShareTheSlotOfTheClass() {
        Windows::registerWindow<GestioneProve>();
        Windows::registerWindow<immiProva>({.opening = ui::Opening::Modal});
        QVERIFY(Windows::isRegistered(QStringLiteral("GestioneProve")));
        QVERIFY(!Windows::isRegistered(QStringLiteral("Sconosciuta")));
        QVERIFY(!Windows::openByName(QStringLiteral("Sconosciuta")));

        GestioneProve* byClass = Windows::open<GestioneProve>();
        QCOMPARE(Windows::openByName(QStringLiteral("GestioneProve")), byClass);
        QCOMPARE(GestioneProve::loads, 1);

        QVERIFY(!Windows::openByName(QStringLiteral("immiProva"))); // modal: runs to its end
        QCOMPARE(immiProva::loads, 1);
        QVERIFY(!Windows::instance<immiProva>());
    }

    // A group lists its windows in the order they were first registered; registering one again
    // (with a new factory) keeps its place, and a window registered outside the group is not in it.
    void groupKeepsRegistrationOrder() {
        const auto none = [] { return nullptr; };
        Windows::registerFactory(QStringLiteral("TabB"), none, {.group = QStringLiteral("prove")});
        Windows::registerFactory(QStringLiteral("Altra"), none);
        Windows::registerFactory(QStringLiteral("TabA"), none, {.group = QStringLiteral("prove")});
        Windows::registerFactory(QStringLiteral("TabB"), none,
                                 {.opening = ui::Opening::Modal, .group = QStringLiteral("prove")});
        QCOMPARE(Windows::group(QStringLiteral("prove")), QStringList({"TabB", "TabA"}));
        QCOMPARE(Windows::opening(QStringLiteral("TabB")), ui::Opening::Modal);
        QCOMPARE(Windows::opening(QStringLiteral("Altra")), ui::Opening::Modeless);
        QVERIFY(!Windows::opening(QStringLiteral("Sconosciuta")));
        QVERIFY(Windows::group(QString()).isEmpty());
    }

    // A window to be read opens over nine tenths of the free area, centred.
    void fitToAreaCoversMostOfTheFrame() {
        if (!area_) QSKIP("fitting needs the MDI area");
        GestioneProve* window = Windows::open<GestioneProve>();
        Windows::fitToArea(window);
        const QRect frame = area_->viewport()->rect();
        const QRect fitted = area_->subWindowList().first()->geometry();
        QCOMPARE(fitted.size(), QSize(frame.width() * 9 / 10, frame.height() * 9 / 10));
        QCOMPARE(fitted.center().x(), frame.center().x());
    }

    // Enter (either key) presses the push or picture button that has the focus, once, as Space does;
    // a toggle and a check box keep their own keys, and so does Enter with a modifier.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("push, Return") << "push" << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("push, keypad Enter") << "push" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("push, Space") << "push" << int(Qt::Key_Space) << 0 << true;
        QTest::newRow("push, Ctrl+Return") << "push" << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("picture, Return") << "picture" << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("toggle, Return") << "toggle" << int(Qt::Key_Return) << 0 << false;
        QTest::newRow("check box, Return") << "check" << int(Qt::Key_Return) << 0 << false;
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, pressed);
        GestioneTasti::pressed.clear();
        GestioneTasti* window = Windows::open<GestioneTasti>();
        QVERIFY(window);
        window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        auto* target = window->findChild<QAbstractButton*>(button);
        target->setFocus();
        QVERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(GestioneTasti::pressed, pressed ? QStringList{button} : QStringList{});
    }

    // In a dialog, whose focused button Qt presses by itself, Enter still presses it once only.
    void enterPressesADialogButtonOnce() {
        QDialog dialog;
        ui::installAccessKeys(&dialog);
        auto* layout = new QHBoxLayout(&dialog);
        auto* first = new QPushButton(QStringLiteral("Primo"), &dialog);
        auto* second = new QPushButton(QStringLiteral("Secondo"), &dialog);
        layout->addWidget(first);
        layout->addWidget(second);
        int firstPressed = 0, secondPressed = 0;
        connect(first, &QPushButton::clicked, [&] { ++firstPressed; });
        connect(second, &QPushButton::clicked, [&] { ++secondPressed; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        second->setFocus();
        QTest::keyClick(second, Qt::Key_Return);
        QCOMPARE(secondPressed, 1);
        QCOMPARE(firstPressed, 0);
    }

    // Return in a field of a dialog presses only the button the dialog makes its default: none at all
    // when it makes none (Qt would press its first button, or the one the focus last left).
    void returnInAFieldPressesOnlyTheDefault_data() {
        QTest::addColumn<int>("defaultButton"); // -1: none
        QTest::addColumn<bool>("focusPassedAButton");
        QTest::newRow("no default") << -1 << false;
        QTest::newRow("no default, a button focused before") << -1 << true;
        QTest::newRow("the second made the default") << 1 << true;
    }
    void returnInAFieldPressesOnlyTheDefault() {
        QFETCH(int, defaultButton);
        QFETCH(bool, focusPassedAButton);
        QDialog dialog;
        auto* layout = new QHBoxLayout(&dialog);
        auto* field = new QLineEdit(&dialog);
        layout->addWidget(field);
        QList<int> pressed;
        std::array<QPushButton*, 2> buttons{};
        for (int i = 0; i < 2; ++i) {
            buttons[i] = new QPushButton(QStringLiteral("Bottone %1").arg(i), &dialog);
            layout->addWidget(buttons[i]);
            connect(buttons[i], &QPushButton::clicked, [&pressed, i] { pressed << i; });
        }
        if (defaultButton >= 0) buttons[defaultButton]->setDefault(true);
        ui::installAccessKeys(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (focusPassedAButton) buttons[0]->setFocus(Qt::TabFocusReason);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        const QList<int> expected =
            defaultButton < 0 ? QList<int>() : QList<int>{defaultButton, defaultButton};
        QCOMPARE(pressed, expected);
        QVERIFY(dialog.isVisible());
    }

    // A window registered as built ahead is built, hidden, beside the main window; the next opening
    // takes it and gives it the data of that moment; one no longer good is dropped and a new one built
    // at the opening. Once the window opened has closed and the user has left the program alone a
    // moment, one is built again, and closing the main window takes it with it.
    void builtAheadIsTakenWithTheDataOfItsOpening_data() {
        QTest::addColumn<bool>("good");
        QTest::newRow("still good") << true;
        QTest::newRow("no longer good") << false;
    }
    void builtAheadIsTakenWithTheDataOfItsOpening() {
        QFETCH(bool, good);
        const QString name = QStringLiteral("GestioneAnticipo");
        Windows::registerFactory(name, [] { return new GestioneAnticipo; }, {.builtAhead = true});
        GestioneAnticipo::built = 0;
        GestioneAnticipo::good = good;
        GestioneAnticipo::data = 1;
        Windows::buildAhead(name);
        QCOMPARE(GestioneAnticipo::built, 0); // no main window: nothing built ahead

        auto main = std::make_unique<QWidget>();
        Windows::setMainWindow(main.get());
        Windows::buildAhead(name);
        Windows::buildAhead(name); // one is enough
        QCOMPARE(GestioneAnticipo::built, 1);
        QVERIFY(!Windows::instanceByName(name));
        const QWidgetList visible = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(visible.cbegin(), visible.cend(), [](QWidget* w) {
            return w->isVisible() && qobject_cast<GestioneAnticipo*>(w);
        }));

        GestioneAnticipo::data = 2;
        QPointer<GestioneAnticipo> opened = qobject_cast<GestioneAnticipo*>(Windows::openByName(name));
        QVERIFY(opened);
        QCOMPARE(opened->shown, 2);
        QCOMPARE(GestioneAnticipo::built, good ? 1 : 2);
        QTRY_VERIFY(opened->isVisible());
        QCOMPARE(Windows::instanceByName(name), opened.data());
        Windows::buildAhead(name); // open: none built beside it
        QCOMPARE(GestioneAnticipo::built, good ? 1 : 2);

        const int before = GestioneAnticipo::built;
        QVERIFY(Windows::closeByName(name));
        QTRY_VERIFY(opened.isNull());
        QTRY_COMPARE_WITH_TIMEOUT(GestioneAnticipo::built, before + 1, 10000);
        QVERIFY(!Windows::instanceByName(name));
        GestioneAnticipo* ahead = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<GestioneAnticipo*>(w)) ahead = found;
        QVERIFY(ahead);
        QPointer<GestioneAnticipo> kept = ahead;
        QVERIFY(!kept->isVisible());
        main.reset();
        QVERIFY(kept.isNull());
        Windows::setMainWindow(nullptr);
        Windows::registerFactory(name, [] { return new GestioneAnticipo; });
    }

    void tileStacksFullWidthWindows() {
        if (!area_) QSKIP("tiling needs the MDI area");
        Windows::open<GestioneProve>();
        Windows::open<DProva>();
        Windows::tile();
        const QRect frame = area_->viewport()->rect();
        const QList<QMdiSubWindow*> subs = area_->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(subs.size(), 2);
        QCOMPARE(subs[0]->geometry(), QRect(0, 0, frame.width(), frame.height() / 2));
        QCOMPARE(subs[1]->geometry(), QRect(0, frame.height() / 2, frame.width(), frame.height() / 2));
    }
};

QTEST_MAIN(TestUiWindows)
#include "tst_uiwindows.moc"
