/*
 * Asks for a month and previews the documents of one kind dated in it. The list window hands over
 * kind and year through setSelection(), which keeps them as the texts of m_label2 and m_text1;
 * start() reads them back together with the checked month and builds the report's formula. Closing
 * the window also closes the preview and brings the main window forward.
 */
#include "reports/staeledoc.h"

#include "reports/DocumentLists.h"

#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/ui/YearList.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace reports {

staeledoc::staeledoc(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Stampa elenco documenti per mese "));
    m_cri = new report::ReportControl(this);
    auto* layout = new QVBoxLayout(this);

    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setFont(QFont(QStringLiteral("Comic Sans MS"), 14));
    m_label2->setStyleSheet(QStringLiteral("color: #808080; background-color: #C0C0C0"));
    m_label2->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label2);

    auto* frame = new QGroupBox(QStringLiteral("Selezione x Stampa"), this);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    auto* months = new QGridLayout(frame);
    const QStringList& names = ui::monthNames();
    // Six months to a column: Luglio, i = 6, goes to row 0 of column 1. The order of m_opti
    // matters, as start() takes the month from the position.
    for (int i = 0; i < names.size(); ++i) {
        // Radio buttons with the same parent exclude each other, so at most one month is checked;
        // none is at first.
        auto* option = new QRadioButton(names[i], frame);
        option->setObjectName(QStringLiteral("opti_%1").arg(i));
        months->addWidget(option, i % 6, i / 6);
        m_opti << option;
    }
    m_text1 = new QLineEdit(frame);
    m_text1->setObjectName(QStringLiteral("Text1"));
    // Shown but not typed: the year comes from setSelection().
    m_text1->setReadOnly(true);
    m_text1->setAlignment(Qt::AlignCenter);
    m_text1->setFocusPolicy(Qt::NoFocus);
    // Row 6 lies just below the months, which fill rows 0 to 5.
    months->addWidget(new QLabel(QStringLiteral("Anno"), frame), 6, 0);
    months->addWidget(m_text1, 6, 1);
    layout->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const struct {
        int index;
        const char* icon;
        const char* tooltip;
    } designs[] = {{.index = 1, .icon = "ok", .tooltip = "Avvia l'operazione  (Alt-O)"},
                   {.index = 0, .icon = "cancel", .tooltip = "Annulla l'operazione e esce (Alt-X)"}};
    for (const auto& d : designs) {
        auto* button = new QPushButton(ui::icon(QString::fromLatin1(d.icon)), QString(), this);
        button->setObjectName(QStringLiteral("Command3d1_%1").arg(d.index));
        button->setToolTip(QString::fromUtf8(d.tooltip));
        button->setIconSize(QSize(24, 24));
        // The buttons carry an icon and no text, so there is no mnemonic to make the Alt key work.
        button->setShortcut(QKeySequence(d.index == 1 ? QStringLiteral("Alt+O") : QStringLiteral("Alt+X")));
        // The click comes long after the loop and its array are gone, so the lambda takes a copy
        // of the number.
        const int index = d.index;
        connect(button, &QPushButton::clicked, this, [this, index] {
            if (index == 1)
                start();
            else
                ui::closeWindow(this);
        });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    setMinimumWidth(380);
    ui::makeFixedChild(this);
}

// kindCaption must be the caption of a kind as documentListKind() knows it, since start() looks
// the kind up by this text.
void staeledoc::setSelection(const QString& kindCaption, const QString& year) {
    m_label2->setText(kindCaption);
    m_text1->setText(year);
}

void staeledoc::start() {
    // 0 stands for no month chosen; otherwise the position plus one, so Marzo at 2 gives 3.
    int month = 0;
    for (int i = 0; i < m_opti.size(); ++i)
        if (m_opti[i]->isChecked()) month = i + 1;
    if (month == 0) {
        ui::Messages::show(QStringLiteral("Selezionare un mese per la stampa !"), ui::Buttons::Ok,
                           ui::Icon::Information, QStringLiteral("Attenzione"));
        return;
    }
    const DocumentListKind* kind = documentListKind(m_label2->text());
    // A caption that belongs to no kind previews nothing.
    if (!kind) return;
    report::preview(*m_cri, {.reportFile = kind->reportFile,
                             .formula = monthFormula(*kind, m_text1->text().toInt(), month)});
}

void staeledoc::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show event can come more than once; the window is centred at the first, and later keeps
    // the place the user gave it.
    if (m_shown) return;
    m_shown = true;
    // Centred, in the main window when it sits there, once the other windows are arranged.
    QTimer::singleShot(0, this, [this] {
        // Inside the main window the parent is the MDI frame, and that is what must move; without
        // one the window is centred on the screen.
        auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        QMdiArea* area = frame ? frame->mdiArea() : nullptr;
        if (!area) return ui::centreOnScreen(this);
        const QSize room = area->viewport()->size();
        // A frame 400 wide in a room of 1000 goes to x = 300; in a room of 300 the result would be
        // -50, and qMax keeps it at 0.
        frame->move(qMax(0, (room.width() - frame->width()) / 2),
                    qMax(0, (room.height() - frame->height()) / 2));
    });
}

void staeledoc::closeEvent(QCloseEvent* event) {
    report::Form2::closeIfOpen();
    QWidget::closeEvent(event);
    // Runs from the event loop, after this close has been dealt with. It captures nothing, so it
    // does not depend on this window still existing, and asks for the main window only then.
    QTimer::singleShot(0, [] {
        if (QWidget* main = ui::Windows::mainWindow()) {
            main->raise();
            main->activateWindow();
        }
    });
}

} // namespace reports
