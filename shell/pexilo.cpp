/*
 * Builds the about dialog in code. The constructor has buildControls() create the controls, then
 * ties the Ok button to accept() and has the dialog centred. The helpers label(), heading() and
 * panel() give texts and frames their look through each widget's own palette, and authorPicture()
 * draws the picture at run time. Each widget is created with its parent, so Qt's parent-child
 * ownership deletes it and nothing is freed by hand.
 */
#include "shell/pexilo.h"

#include "platform/ui/DialogButtons.h"
#include "platform/ui/Pictures.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kDarkRed(0x80, 0x00, 0x00);

// Builds a text label in one colour; an empty name leaves the object name unset, as the unnamed
// lines of the panels do. The palette is copied, changed and set back, because palette() only
// gives read access.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QColor& colour = Qt::black) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    return l;
}

// A heading on navy in the colour of highlighted text.
QLabel* heading(QWidget* parent, const QString& name, const QString& text) {
    // label() sets the text black first; the palette below then replaces that with the
    // highlighted-text colour.
    QLabel* l = label(parent, name, text);
    QPalette palette = l->palette();
    palette.setColor(QPalette::Window, kNavy);
    palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
    l->setPalette(palette);
    // A label doesn't paint its Window colour by itself, so without this the navy wouldn't show
    // behind the light text.
    l->setAutoFillBackground(true);
    QFont font = l->font();
    font.setBold(true);
    l->setFont(font);
    l->setMargin(3);
    return l;
}

QFrame* panel(QWidget* parent, const QString& name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    return frame;
}

// The author's picture: a pen over a sheet.
QPixmap authorPicture() {
    // The order of drawing matters: the sheet comes first, its lines next and the pen last, so
    // that the pen covers them.
    return ui::paintedPicture(QSize(64, 64), [](QPainter& p) {
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 6, 38, 50));
        p.setPen(QPen(QColor(0x90, 0x90, 0xB0), 1.5));
        // Gives five lines, at y = 16, 23, 30, 37 and 44; the next, 51, fails the test, and all
        // lie within the sheet, which ends at 56.
        for (int y = 16; y < 50; y += 7)
            p.drawLine(QPointF(15, y), QPointF(43, y));
        // Moves the origin to where the pen's body meets its tip and then turns it, so the shapes
        // below can use upright coordinates. The body's far end (0, -26) lands near (26, 22) and
        // the tip (0, 7) near (49, 45).
        p.translate(44, 40);
        p.rotate(-45);
        p.setPen(QPen(kNavy.darker(), 1));
        p.setBrush(kNavy);
        p.drawRect(QRectF(-3, -26, 6, 26));
        p.setBrush(QColor(0xD0, 0xA0, 0x30));
        p.drawPolygon(QPolygonF{QPointF(-3, 0), QPointF(3, 0), QPointF(0, 7)});
    });
}

} // namespace

pexilo::pexilo(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Autore del programma"));
    buildControls();
    // Must follow buildControls(), as SSCommand1 is null until then.
    connect(SSCommand1, &QPushButton::clicked, this, &pexilo::accept);
    ui::centreOnScreen(this);
}

void pexilo::buildControls() {
    Label4 = label(this, QStringLiteral("Label4"), QStringLiteral("Progetto Ambrevo IV  LINDRO"));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setFrameShape(QFrame::Box);
    // Starts from the label's own palette, so the black text set by label() stays and only the
    // background changes.
    QPalette yellow = Label4->palette();
    yellow.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    Label4->setPalette(yellow);
    Label4->setAutoFillBackground(true);
    Label4->setFont(QFont(QStringLiteral("Comic Sans MS"), 12));
    Label4->setMargin(4);

    SSPanel2 = panel(this, QStringLiteral("SSPanel2"));
    Label3[0] = heading(SSPanel2, QStringLiteral("Label3_0"), QStringLiteral("                     Autore"));
    auto* picture = new QLabel(SSPanel2);
    picture->setPixmap(authorPicture());
    auto* author = new QVBoxLayout(SSPanel2);
    author->addWidget(Label3[0]);
    author->addWidget(picture, 0, Qt::AlignHCenter);
    author->addWidget(label(SSPanel2, {}, QStringLiteral("Progetto"), kNavy), 0, Qt::AlignHCenter);
    author->addWidget(label(SSPanel2, {}, QStringLiteral("Ambrevo 4 "), kNavy), 0, Qt::AlignHCenter);
    author->addWidget(label(SSPanel2, {}, QStringLiteral("LINDRO"), kDarkRed), 0, Qt::AlignHCenter);
    // Takes up spare height, so the lines stay at the top when the neighbouring panel is taller.
    author->addStretch();

    SSPanel3 = panel(this, QStringLiteral("SSPanel3"));
    Label3[1] =
        heading(SSPanel3, QStringLiteral("Label3_1"), QStringLiteral("            Componenti utilizzati"));
    auto* components = new QVBoxLayout(SSPanel3);
    components->addWidget(Label3[1]);
    const QStringList names{QStringLiteral(" Qt 6 e C++20"),
                            QStringLiteral(" Microsoft Access 97"),
                            QStringLiteral(" Sheridan Data Widgets 2.0"),
                            QStringLiteral(" Sheridan 3D Controls"),
                            QStringLiteral(" Crystal Reports 4.6-32 BIT"),
                            QStringLiteral(" OCX Controls vari")};
    // The loop runs over the array's size and reads names by the same index, so names needs at
    // least as many entries as SSCheck1; a longer list would be cut off without notice.
    for (int i = 0; i < int(SSCheck1.size()); ++i) {
        SSCheck1[i] = new QCheckBox(names.at(i), SSPanel3);
        SSCheck1[i]->setObjectName(QStringLiteral("SSCheck1_%1").arg(i));
        SSCheck1[i]->setChecked(true);
        components->addWidget(SSCheck1[i]);
    }
    components->addStretch();

    SSFrame1 = new QFrame(this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    SSFrame1->setFrameShape(QFrame::StyledPanel);
    SSFrame1->setFrameShadow(QFrame::Sunken);
    auto* platform = new QHBoxLayout(SSFrame1);
    // With no spacing the next three labels read as one phrase in two colours; the gap before the
    // last word is added separately.
    platform->setSpacing(0);
    platform->addWidget(label(SSFrame1, {}, QStringLiteral("Windows"), kNavy));
    platform->addWidget(label(SSFrame1, {}, QStringLiteral("98"), kDarkRed));
    platform->addWidget(label(SSFrame1, {}, QStringLiteral("/anno 2000"), kNavy));
    platform->addSpacing(6);
    platform->addWidget(label(SSFrame1, {}, QStringLiteral("ready"), QColor(0x00, 0x80, 0x00)));

    Label5 = label(this, QStringLiteral("Label5"), QStringLiteral("Versione 4"));
    Label5->setToolTip(QStringLiteral("Versione 4 del 27 Maggio 2002"));
    SSCommand1 = new QPushButton(QStringLiteral("&Ok"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setToolTip(QStringLiteral("Conferma  (Alt-O)"));
    // No default button: the box opens on its close button, which Return presses as it has the focus.
    SSCommand1->setFocus();

    // The stretch factors share the width about 2 to 3, as far as the contents of the panels
    // allow.
    auto* panels = new QHBoxLayout;
    panels->addWidget(SSPanel2, 2);
    panels->addWidget(SSPanel3, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(SSFrame1);
    bottom->addStretch();
    bottom->addWidget(Label5);
    bottom->addSpacing(12);
    bottom->addWidget(SSCommand1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label4);
    layout->addLayout(panels);
    layout->addLayout(bottom);
    // Keeps the dialog at the size its contents ask for, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
