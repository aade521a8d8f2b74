#include "shell/aggiorna.h"

#include "platform/db/Database.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/WaitCursor.h"
#include "schema/Schema.h"
#include "shell/DatabaseUpgrade.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// A database drum with a turning arrow: the archives being brought up to date.
QPixmap upgradePicture() {
    return ui::paintedPicture(QSize(104, 140), [](QPainter& p) {
        const QColor body(0x3a, 0x6e, 0xa5);
        const QColor top(0x8f, 0xb8, 0xe0);
        QPen outline(QColor(0x1f, 0x3f, 0x63), 2);
        p.setPen(outline);
        for (int disc = 2; disc >= 0; --disc) {
            const int y = 24 + disc * 28;
            p.setBrush(body);
            p.drawRect(12, y + 10, 80, 28);
            p.drawEllipse(QRect(12, y + 28, 80, 20));
            p.setPen(Qt::NoPen);
            p.drawRect(13, y + 20, 78, 20);
            p.setPen(outline);
            p.setBrush(top);
            p.drawEllipse(QRect(12, y, 80, 20));
        }
        QPainterPath arrow;
        arrow.arcMoveTo(QRectF(30, 96, 44, 36), 200);
        arrow.arcTo(QRectF(30, 96, 44, 36), 200, -260);
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
        const QPointF tip = arrow.currentPosition();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0x80, 0x00));
        p.drawPolygon(QPolygonF{tip + QPointF(-9, -7), tip + QPointF(9, -3), tip + QPointF(-1, 9)});
    });
}

QLabel* colouredLabel(QWidget* parent, const QString& name, const QString& text, const QColor& colour,
                      double points, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

aggiorna::aggiorna(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Aggiornamento da 4.1.3 a 4.1.4"));
    buildControls();
    connect(bottone[0], &QPushButton::clicked, this, &aggiorna::aggiornaarchivi);
    connect(bottone[1], &QPushButton::clicked, this, &aggiorna::reject);
    ui::centreOnScreen(this);
}

void aggiorna::buildControls() {
    Label1 = colouredLabel(this, QStringLiteral("Label1"),
                           QStringLiteral("E' necessario provvedere all'aggiornamento archivi dalla versione "
                                          "4.1.3 alla versione 4.1.4"),
                           QColor(0x40, 0x40, 0x40), 12, true);
    Label1->setWordWrap(true);
    Label1->setFixedWidth(230);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(upgradePicture());

    Label3 = colouredLabel(this, QStringLiteral("Label3"), QStringLiteral("Esclusivamente per Utenti 4.1.3"),
                           QColor(0x80, 0x00, 0x00), 13.5, false);
    Label3->setAlignment(Qt::AlignCenter);

    Label2 = colouredLabel(this, QStringLiteral("Label2"), QStringLiteral("Attesa...."),
                           QColor(0x00, 0x00, 0x80), 13.5, false);
    // Keeps its place while hidden, so the buttons do not move when it appears.
    QSizePolicy keepPlace = Label2->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    Label2->setSizePolicy(keepPlace);
    Label2->hide();

    bottone = ui::createDialogButtons(this, QStringLiteral("Conferma la selezione (Alt-O)"),
                                      QStringLiteral("Annulla la selezione (Alt-X)"));

    auto* message = new QHBoxLayout;
    message->addWidget(Label1, 1);
    message->addSpacing(12);
    message->addWidget(Picture1, 0, Qt::AlignTop);
    auto* commands = new QHBoxLayout;
    commands->addWidget(Label2);
    commands->addStretch();
    commands->addWidget(bottone[0]);
    commands->addWidget(bottone[1]);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 16, 12);
    layout->addLayout(message);
    layout->addSpacing(8);
    layout->addWidget(Label3);
    layout->addSpacing(8);
    layout->addLayout(commands);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Confirm: the upgrade runs whole or not at all; on a failure the window stays open with only Cancel,
// which leaves the program.
void aggiorna::aggiornaarchivi() {
    Label2->show();
    bottone[0]->setEnabled(false);
    Label2->repaint();
    try {
        ui::WaitCursor hourglass;
        db::DatabasePtr database = db::Database::open(schema::kAmbrevoFile);
        shell::DatabaseUpgrade(*database).run();
    } catch (const db::DbError&) {
        // The engine's own text speaks SQL; the user is told what happened and what is left to do.
        // Confirm stays disabled: the same archives would fail the same way until the window is
        // opened again at the next start.
        Label2->hide();
        ui::Messages::refuse(QStringLiteral("Aggiornamento archivi non riuscito: gli archivi non sono stati "
                                            "modificati.\nChiudere il programma e riprovare."));
        return;
    }
    bottone[1]->setEnabled(false);
    accept();
}

// Cancel, Escape and the close command: the window closes, and the program is to end, when the
// database is not at the current version; when the version cannot be read for another reason the
// window stays open.
void aggiorna::reject() {
    std::optional<QString> version;
    try {
        version = shell::DatabaseUpgrade::storedVersion(*db::Database::open(schema::kAmbrevoFile));
    } catch (const db::DbError&) {
        return;
    }
    if (!version || *version != shell::DatabaseUpgrade::currentVersion()) QDialog::reject();
}
