/*
 * Shows a random line of a text file in a small dialog. The constructor builds the controls first,
 * because loading the tips already writes to the label. LoadTips() decodes the file, splits it
 * into m_tips and draws the first tip; the button for another tip repeats only the draw, without
 * reading the file again. The draw sets m_current, a number counted from 1, and
 * DisplayCurrentTip() turns it into a list position. If the file cannot be loaded, the label
 * explains how to create one.
 */
#include "shell/frmTip.h"

#include "platform/system/AppSettings.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Pictures.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace {

const QString kTipsFile = QStringLiteral("SUGGERIM.TXT");
const QColor kTipBackground(0xFF, 0xFF, 0xC0);

// Windows-1252 is Latin-1 but for 0x80-0x9F, which hold the euro sign, typographic quotes and dashes.
// Qt decodes it when its converters know the name; otherwise this table does.
QString decodeWindows1252(const QByteArray& bytes) {
    // A converter that does not know the name is invalid, and the loop below then maps byte by
    // byte.
    QStringDecoder decoder("windows-1252");
    if (decoder.isValid()) return decoder.decode(bytes);
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Plain char may be signed: without the cast, bytes from 0x80 up could turn negative, miss
        // the range test and give wrong characters.
        const auto byte = static_cast<unsigned char>(c);
        // Byte 0x92 takes entry 0x12 (18) of the table, 0x2019; byte 0xE0 lies outside the table's
        // range and is its own code point, U+00E0.
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(high[byte - 0x80]) : QChar(byte));
    }
    return text;
}

// A light bulb, the picture of the tip panel.
QPixmap bulbPicture() {
    return ui::paintedPicture(QSize(48, 64), [](QPainter& p) {
        QRadialGradient glass(QPointF(20, 18), 24);
        glass.setColorAt(0, QColor(0xFF, 0xFF, 0xF0));
        glass.setColorAt(1, QColor(0xF5, 0xC8, 0x20));
        p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.5));
        p.setBrush(glass);
        p.drawEllipse(QRectF(6, 2, 36, 36));
        p.drawRect(QRectF(16, 34, 16, 8));
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.2));
        // The rings are 5 high and start at y = 42, 47 and 52, so they touch; the tip drawn after
        // them starts at 56 and overlaps the last by one.
        for (int ring = 0; ring < 3; ++ring)
            p.drawRoundedRect(QRectF(15, 42 + ring * 5, 18, 5), 2, 2);
        p.drawEllipse(QRectF(20, 56, 8, 5));
    });
}

} // namespace

// The generator is seeded with the low 32 bits of the clock in milliseconds, so that starts at
// different moments draw different series of tips.
frmTip::frmTip(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_random(quint32(QDateTime::currentMSecsSinceEpoch())) {
    setWindowTitle(QStringLiteral("Suggerimento del giorno"));
    buildControls();
    connect(cmdOK, &QPushButton::clicked, this, &frmTip::accept);
    connect(cmdSuccessivo, &QPushButton::clicked, this, &frmTip::PickRandomTip);
    // Connected to clicked, not toggled: only the user's own action writes the setting, never a
    // setChecked() call in code.
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this,
            [](bool ticked) { sys::AppSettings::setShowTipsAtStartup(ticked); });

    // The path is built on the current working directory. After a failure m_tips is still empty,
    // so pressing cmdSuccessivo leaves this message in place.
    if (!LoadTips(QDir::current().filePath(kTipsFile))) {
        lblTipText->setText(QStringLiteral("Impossibile trovare il file ") + kTipsFile +
                            QStringLiteral("\n\n") + QStringLiteral("Creare un file di testo denominato ") +
                            kTipsFile +
                            QStringLiteral(" utilizzando il Blocco note e inserendo un suggerimento per ogni "
                                           "riga. ") +
                            QStringLiteral("Inserire il file nella stessa directory dell'applicazione. "));
    }
    ui::centreOnScreen(this);
}

void frmTip::buildControls() {
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    QPalette yellow = Picture1->palette();
    yellow.setColor(QPalette::Window, kTipBackground);
    yellow.setColor(QPalette::WindowText, Qt::black);
    Picture1->setPalette(yellow);
    // A child widget does not paint its palette's Window colour by itself; without this the yellow
    // would not show.
    Picture1->setAutoFillBackground(true);

    Image1 = new QLabel(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(bulbPicture());
    Label1 = new QLabel(QStringLiteral("Non tutti sanno che..."), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setPointSizeF(heading.pointSizeF() * 1.35);
    heading.setBold(true);
    Label1->setFont(heading);
    lblTipText = new QLabel(Picture1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps a tip containing "<" or "&" from being read as markup.
    lblTipText->setTextFormat(Qt::PlainText);
    // The label keeps one size for short and long tips, so the dialog, whose layout fixes its size
    // to the contents, does not jump from one tip to the next.
    lblTipText->setFixedSize(320, 120);

    auto* panel = new QGridLayout(Picture1);
    panel->setContentsMargins(12, 12, 16, 12);
    panel->setHorizontalSpacing(14);
    panel->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    panel->addWidget(Label1, 0, 1);
    panel->addWidget(lblTipText, 1, 1);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSuccessivo = new QPushButton(QStringLiteral("&Successivo"), this);
    cmdSuccessivo->setObjectName(QStringLiteral("cmdSuccessivo"));
    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Mostra i suggerimenti all'avvio"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    chkLoadTipsAtStartup->setChecked(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSuccessivo);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Picture1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(chkLoadTipsAtStartup);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool frmTip::LoadTips(const QString& sFile) {
    // isFile() is false for a missing path and for a folder alike. Each early return leaves the
    // tips and the label as they were.
    if (sFile.isEmpty() || !QFileInfo(sFile).isFile()) return false;
    QFile file(sFile);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QString text = decodeWindows1252(file.readAll());
    // Every line is a tip, empty ones too; a final line break ends the last line, it adds none.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // "\r\n" comes first in the pattern so that a Windows line end counts as one break; matched as
    // two, it would put an empty tip after every line.
    m_tips = text.split(lineBreak);
    // "a\n\nb\n" splits into "a", "", "b" and "": only the last goes, leaving three tips, the
    // second empty. An empty file splits into one empty string and ends with no tips.
    if (!m_tips.isEmpty() && m_tips.last().isEmpty()) m_tips.removeLast();
    PickRandomTip();
    return true;
}

void frmTip::DisplayCurrentTip() {
    if (m_tips.isEmpty()) return;
    // m_current counts from 1, the list from 0.
    lblTipText->setText(m_tips.at(m_current - 1));
}

void frmTip::PickRandomTip() {
    // generateDouble() is at least 0 and below 1, so the result runs from 1 to the number of tips:
    // with 5 tips, 0.0 gives 1 and 0.99 gives int(5.95) = 5. The same tip may come up twice
    // running. With no tips the result is 1, which DisplayCurrentTip() does not use.
    m_current = int(m_random.generateDouble() * m_tips.size() + 1);
    DisplayCurrentTip();
}
