/*
 * Shows the program's name and licence terms in a fixed-size dialog and starts the update service
 * on request. The dialog only collects the values to pass on; loading the library and finding its
 * function is left to a shell::UpdateLibrary object. That object and the optional path override
 * live in function statics, so they outlast the dialog and are shared by all its instances. A
 * press binds the library first and calls it only when the binding succeeded.
 */
#include "shell/frminfo.h"

#include "platform/ui/DialogButtons.h"
#include "platform/ui/Messages.h"
#include "shell/UpdateLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Empty means that no override is set and updateLibrary() takes the default path.
QString& libraryPath() {
    static QString path;
    return path;
}

// One binding for the whole run, so later presses reuse the function found by the first.
shell::UpdateLibrary& updateLibrary() {
    static std::unique_ptr<shell::UpdateLibrary> library;
    const QString path = libraryPath().isEmpty() ? shell::UpdateLibrary::defaultPath() : libraryPath();
    // Made on first use, and again when the wanted path differs from the one held. Replacing it
    // destroys the old object, so a reference from an earlier call must not be kept across a
    // change of path.
    if (!library || library->path() != path) library = std::make_unique<shell::UpdateLibrary>(path);
    return *library;
}

// The banner across the top of the dialog.
QPixmap bannerPicture(int width) {
    QPixmap picture(width, 64);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width, 0);
    sky.setColorAt(0, QColor(0x00, 0x00, 0x80));
    sky.setColorAt(1, QColor(0x10, 0x84, 0xD0));
    // A new pixmap starts with undefined contents; the gradient fills the whole of it, so no pixel
    // is left unset.
    p.fillRect(picture.rect(), sky);
    QFont name(QStringLiteral("DejaVu Sans"), 22, QFont::Bold);
    p.setFont(name);
    p.setPen(QColor(0xFF, 0xFF, 0xC0));
    // The name sits on the bottom of a band from y = 0 to 44 and the smaller line follows from 44
    // to 62, within the height of 64. Taking 32 off the width leaves 16 free on either side.
    p.drawText(QRect(16, 0, width - 32, 44), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Talmex"));
    QFont line(QStringLiteral("DejaVu Sans"), 9);
    p.setFont(line);
    p.setPen(Qt::white);
    p.drawText(QRect(18, 44, width - 36, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Software gestionale per la piccola impresa"));
    return picture;
}

// Sizes are relative to the label's own font, so the texts keep their proportions when the
// application's font changes: at 10 points, a scale of 1.3 gives 13.
QLabel* panelText(QWidget* parent, const QString& text, double scale, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

// The window flags ask for a title bar without a close button, and reject() is overridden to do
// nothing, so the accept() connected here is the way out for the user. The connections need the
// buttons that buildControls() creates.
frminfo::frminfo(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Talmex info  -  Accettazione del Copyright"));
    buildControls();
    connect(SSCommand1, &QPushButton::clicked, this, &frminfo::accept);
    connect(SSCommand2, &QPushButton::clicked, this, &frminfo::AvviaAggiornamento);
    ui::centreOnScreen(this);
}

QString frminfo::productCode() {
    return QStringLiteral("ZT7301");
}

// Takes effect at the next press of the update button, since the path is looked up each time; an
// empty path goes back to the default.
void frminfo::setUpdateLibraryPath(const QString& path) {
    libraryPath() = path;
}

void frminfo::buildControls() {
    // Shared by the banner and the panel below it, so that both change together.
    constexpr int width = 420;
    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setPixmap(bannerPicture(width));

    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    SSPanel1->setLineWidth(2);

    Picture1 = new QFrame(SSPanel1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    QPalette paper = Picture1->palette();
    paper.setColor(QPalette::Window, QColor(0xF4, 0xF1, 0xE6));
    paper.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    Picture1->setPalette(paper);
    // Needed for the paper colour to be painted, as a child widget otherwise lets its parent's
    // background show.
    Picture1->setAutoFillBackground(true);

    SSCommand2 = new QPushButton(QStringLiteral("&Aggiornamenti"), Picture1);
    SSCommand2->setObjectName(QStringLiteral("SSCommand2"));
    SSCommand2->setToolTip(QStringLiteral("Verifica la disponibilità di aggiornamenti del programma"));

    auto* texts = new QVBoxLayout(Picture1);
    texts->setContentsMargins(14, 12, 14, 12);
    texts->addWidget(panelText(Picture1, QStringLiteral("ZELTO AMBREVO LINDRO 2"), 1.3, true));
    texts->addWidget(panelText(Picture1, QStringLiteral("Codice prodotto: ") + productCode(), 1.0, false));
    texts->addSpacing(6);
    texts->addWidget(
        panelText(Picture1,
                  QStringLiteral("Questo programma è protetto dalle leggi sul diritto d'autore. "
                                 "Usandolo si accettano le condizioni della licenza d'uso: non è "
                                 "consentito copiarlo, modificarlo o cederlo a terzi senza il "
                                 "permesso dell'autore."),
                  0.95, false));
    texts->addSpacing(6);
    texts->addWidget(
        panelText(Picture1,
                  QStringLiteral("Per cercare una versione più recente del programma premere "
                                 "\"Aggiornamenti\": il servizio di aggiornamento si avvia in una "
                                 "finestra propria."),
                  0.95, false));
    texts->addSpacing(4);
    texts->addWidget(SSCommand2, 0, Qt::AlignLeft);

    auto* panel = new QVBoxLayout(SSPanel1);
    panel->setContentsMargins(3, 3, 3, 3);
    panel->addWidget(Picture1);

    SSCommand1 = new QPushButton(QStringLiteral("&TALMEX "), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    // No default button: the dialog opens on its close button, which Return presses as it has the focus.
    SSCommand1->setFocus();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(Picture2);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 6, 10, 0);
    body->addWidget(SSPanel1);
    body->addWidget(SSCommand1, 0, Qt::AlignRight);
    layout->addLayout(body);
    // 420 less the body's side margins of 10 each leaves 400, which lines the panel up with the
    // banner. The fixed width also gives the wrapped texts a definite width to break at.
    SSPanel1->setFixedWidth(width - 20);
    // Ties the dialog's size to its contents, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Hands the product code, the application's title and folder to the update service, which starts
// the update program and speaks for itself; its answer is not used. A library that cannot be bound
// is reported here, since the service then cannot say anything.
void frminfo::AvviaAggiornamento() {
    // The reference is used only within this press. Both failures below return early, so call() is
    // reached only with a bound function.
    shell::UpdateLibrary& library = updateLibrary();
    switch (library.bind()) {
    case shell::UpdateLibrary::Binding::LibraryMissing:
        ui::Messages::refuse(QStringLiteral("Impossibile trovare il servizio di aggiornamento (%1).")
                                 .arg(shell::UpdateLibrary::fileName()));
        return;
    case shell::UpdateLibrary::Binding::FunctionMissing:
        // Here the library was found but lacks the function, so the message names the function as
        // well as the file.
        ui::Messages::refuse(
            QStringLiteral("Il servizio di aggiornamento (%1) non è valido: manca la funzione "
                           "TalmexLiveUpdate.")
                .arg(shell::UpdateLibrary::fileName()));
        return;
    case shell::UpdateLibrary::Binding::Bound:
        break;
    }
    // Qt keeps paths with forward slashes; on Windows this turns them into backslashes before the
    // folder leaves the program.
    const QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    library.call(productCode(), ui::Messages::applicationTitle(), folder);
}
