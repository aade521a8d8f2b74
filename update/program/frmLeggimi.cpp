/*
 * Shows the notes of an update and lets the user install it, save it to disk or cancel. The choice
 * is returned as the dialog's result code; a save also puts its target path into the RunState
 * shared with the main window. The ini file remembers whether saving was chosen last, and
 * showEvent makes that button the default the next time. Texts are filled in at each show, so the
 * constructor creates the buttons without captions.
 */
#include "update/program/frmLeggimi.h"

#include "platform/ui/CommonDialogs.h"
#include "update/program/TM98Button.h"
#include "update/shared/IniFile.h"
#include "update/shared/Texts.h"
#include "update/shared/UpdateList.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QUrl>
#include <QVBoxLayout>

using namespace liveupdate;

namespace {

// Plain text keeps markup in a title or note heading from being interpreted.
QLabel* topLabel(const QString& name, int height, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumHeight(height);
    label->setWordWrap(true);
    return label;
}

TM98Button* button(const QString& name, const QRect& geometry, QWidget* parent) {
    auto* b = new TM98Button(QString(), parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The save dialog's filter, "description|pattern|..." in Qt's form "description (pattern)". A
// description that already ends with its pattern in brackets is shown as it stands.
QString qtFilter(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Takes the parts in pairs and drops a last one without a partner. "Programs|*.exe|All|*"
    // gives "Programs (*.exe);;All (*)", while "Programs (*.exe)|*.exe" stays "Programs (*.exe)"
    // with no second bracket.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString shown = QStringLiteral("(") + parts[i + 1] + QLatin1Char(')');
        filters << (parts[i].endsWith(shown) ? parts[i] : parts[i] + QLatin1Char(' ') + shown);
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace

// The state is held by reference and must outlive the dialog's use of it.
frmLeggimi::frmLeggimi(RunState& state, const QString& iniFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint), m_state(state),
      m_iniFile(iniFile) {
    setObjectName(QStringLiteral("frmLeggimi"));
    setWindowTitle(serviceTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(2);
    lblTitolo = topLabel(QStringLiteral("lblTitolo"), 13, this);
    Label1 = topLabel(QStringLiteral("Label1"), 26, this);
    pnlLeggimi = new QFrame(this);
    pnlLeggimi->setObjectName(QStringLiteral("pnlLeggimi"));
    pnlLeggimi->setFixedHeight(123);
    auto* notes = new QVBoxLayout(pnlLeggimi);
    notes->setContentsMargins(5, 5, 5, 5);
    Label2 = topLabel(QStringLiteral("Label2"), 13, pnlLeggimi);
    Memo1 = new QPlainTextEdit(pnlLeggimi);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setStyleSheet(QStringLiteral("background-color: #EDF8F8;"));
    notes->addWidget(Label2);
    notes->addWidget(Memo1);
    pnlButtons = new QFrame(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    // The controls in this panel are placed by coordinates, so the outer layout cannot work out
    // its size and needs a fixed one.
    pnlButtons->setFixedSize(335, 140);
    pnlLeggimi->setFixedWidth(335);
    btnOK = button(QStringLiteral("btnOK"), QRect(6, 8, 174, 25), pnlButtons);
    btnAnnulla = button(QStringLiteral("btnAnnulla"), QRect(251, 8, 75, 25), pnlButtons);
    chkSilent = new QCheckBox(pnlButtons);
    chkSilent->setObjectName(QStringLiteral("chkSilent"));
    chkSilent->setGeometry(8, 34, 313, 17);
    btnDnOnly = button(QStringLiteral("btnDnOnly"), QRect(6, 58, 174, 25), pnlButtons);
    lblDnOnly = new QLabel(pnlButtons);
    lblDnOnly->setObjectName(QStringLiteral("lblDnOnly"));
    lblDnOnly->setGeometry(2, 85, 330, 52);
    lblDnOnly->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDnOnly->setWordWrap(true);
    Label3 = topLabel(QStringLiteral("Label3"), 13, this);
    UrlLabel1 = new QLabel(this);
    UrlLabel1->setObjectName(QStringLiteral("UrlLabel1"));
    UrlLabel1->setTextFormat(Qt::PlainText);
    UrlLabel1->setCursor(Qt::PointingHandCursor);
    UrlLabel1->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    // A plain-text QLabel has no click signal; eventFilter catches the mouse release in its place.
    UrlLabel1->installEventFilter(this);
    for (QWidget* w :
         {static_cast<QWidget*>(lblTitolo), static_cast<QWidget*>(Label1), static_cast<QWidget*>(pnlLeggimi),
          static_cast<QWidget*>(pnlButtons), static_cast<QWidget*>(Label3), static_cast<QWidget*>(UrlLabel1)})
        layout->addWidget(w);
    // The dialog follows the size its contents need, growing when a title wraps, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(btnOK, btnAnnulla);
    setTabOrder(btnAnnulla, chkSilent);
    setTabOrder(chkSilent, btnDnOnly);

    connect(btnOK, &QPushButton::clicked, this, &frmLeggimi::install);
    connect(btnDnOnly, &QPushButton::clicked, this, &frmLeggimi::saveOnly);
    connect(btnAnnulla, &QPushButton::clicked, this, [this] { done(Cancel); });
}

void frmLeggimi::loadNotes(const QString& path) {
    QFile file(path);
    QByteArray bytes;
    // At most 1 MiB is read, which bounds the text put into the memo. A file that cannot be opened
    // leaves the notes empty and no message is shown.
    if (file.open(QIODevice::ReadOnly)) bytes = file.read(1024 * 1024);
    auto utf8 = QStringDecoder(QStringDecoder::Utf8);
    QString notes = utf8(bytes);
    // The error flag is valid only after the conversion above. Notes that are not valid UTF-8 are
    // read as Latin-1, where each byte is a character: a byte E8 before a plain letter is an error
    // in UTF-8 and an accented e here.
    if (utf8.hasError()) notes = QString::fromLatin1(bytes);
    Memo1->setPlainText(notes);
}

void frmLeggimi::showEvent(QShowEvent* event) {
    if (parentWidget()) {
        // As a window of its own the dialog does not take over the parent's palette, so it is
        // copied here to match the main window's background.
        setPalette(parentWidget()->palette());
        setAutoFillBackground(true);
    }
    btnOK->setText(text(txt::DownloadAndInstall));
    btnDnOnly->setText(text(txt::SaveToDisk));
    lblDnOnly->setText(text(txt::SaveToDiskHint));
    btnAnnulla->setText(text(txt::Cancel));
    chkSilent->setText(text(txt::SilentMode));
    Label3->setText(text(txt::VisitSite, {QStringLiteral("TALMEX")}));
    const bool saveOnlyDefault = IniFile(m_iniFile).readText(text(txt::Section), QStringLiteral("DnMode")) ==
                                 QLatin1String("SaveOnly");
    // Both buttons are set each time, since the ini value may have changed since the last show. A
    // missing or different value makes installing the default.
    btnDnOnly->setDefault(saveOnlyDefault);
    btnOK->setDefault(!saveOnlyDefault);
    (saveOnlyDefault ? btnDnOnly : btnOK)->setFocus();
    QDialog::showEvent(event);
}

bool frmLeggimi::eventFilter(QObject* watched, QEvent* event) {
    if (watched == UrlLabel1 && event->type() == QEvent::MouseButtonRelease) {
        // The label's own text is the address. One that isWebUrl rejects is not opened, yet the
        // release still counts as handled.
        if (isWebUrl(UrlLabel1->text())) QDesktopServices::openUrl(QUrl(UrlLabel1->text()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmLeggimi::install() {
    // An empty value undoes an earlier SaveOnly, so installing is the default the next time.
    IniFile(m_iniFile).writeText(text(txt::Section), QStringLiteral("DnMode"), QString());
    done(Install);
}

void frmLeggimi::saveOnly() {
    const QString chosen = ui::CommonDialogs::saveFile(
        this, text(txt::SaveTitle), QDir(m_saveFolder).filePath(QStringLiteral("Upgrade.exe")),
        qtFilter(text(txt::SaveFilter)));
    // Cancelling the file dialog returns to the notes with nothing changed, and the user can still
    // choose another button.
    if (chosen.isEmpty()) return;
    // The state is filled in before done(), because the caller goes on with it once the dialog
    // ends. The folder is kept so that a later save in the same run starts there.
    m_state.SaveTargetPath = QFileInfo(chosen).absoluteFilePath();
    m_saveFolder = QFileInfo(chosen).absolutePath();
    m_state.SaveOnlyChosen = true;
    IniFile(m_iniFile).writeText(text(txt::Section), QStringLiteral("DnMode"), QStringLiteral("SaveOnly"));
    done(SaveOnly);
}
