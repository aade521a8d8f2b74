#include "platform/ui/CommonDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {

struct Script {
    bool active = false;
    QQueue<QVariant> results;
    QList<CommonDialogs::Call> calls;
};

Script& script() {
    static Script s;
    return s;
}

// Records the call and hands back the next scripted result (invalid when none is queued).
QVariant scriptedResult(CommonDialogs::Kind kind, const QString& caption) {
    Script& s = script();
    s.calls.append({kind, caption});
    return s.results.isEmpty() ? QVariant() : s.results.dequeue();
}

// Qt sizes its file dialog's columns for English headings ("Size" as wide as "128.88 GB") and for
// English dates: once a file dialog is shown, and again as its lists read their folder, every column of
// its lists is widened where its heading or a text of its rows on screen (an Italian modification date)
// would not show whole, and the dialog widened, as far as the screen has room, for its lists to show
// all their columns. Watches the dialog it is installed on, or, installed on the application, every
// file dialog that opens meanwhile (the one Qt's print dialog opens for its output file).
class HeadingsWhole : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !qobject_cast<QFileDialog*>(watched))
            return QObject::eventFilter(watched, event);
        auto* dialog = static_cast<QWidget*>(watched);
        QPointer<QWidget> guarded(dialog);
        for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* rows = view->model();
            if (!rows || m_watched.contains(rows)) continue;
            m_watched << rows;
            const auto later = [this, guarded] {
                if (m_queued) return;
                m_queued = true;
                QTimer::singleShot(0, this, [this, guarded] {
                    m_queued = false;
                    if (guarded && guarded->isVisible()) fitColumns(guarded);
                });
            };
            connect(rows, &QAbstractItemModel::rowsInserted, this, later);
            connect(rows, &QAbstractItemModel::dataChanged, this, later);
            connect(rows, &QAbstractItemModel::layoutChanged, this, later);
            connect(rows, &QAbstractItemModel::modelReset, this, later);
            connect(rows, &QObject::destroyed, this, [this, rows] { m_watched.removeAll(rows); });
        }
        fitColumns(dialog);
        return QObject::eventFilter(watched, event);
    }

private:
    static void fitColumns(QWidget* dialog) {
        int missing = 0;
        for (QHeaderView* header : dialog->findChildren<QHeaderView*>()) {
            if (header->orientation() != Qt::Horizontal || !header->isVisibleTo(dialog)) continue;
            const auto* view = qobject_cast<QAbstractItemView*>(header->parentWidget());
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section)) continue;
                int width = header->sectionSizeHint(section);
                if (view) width = std::max(width, view->sizeHintForColumn(section));
                if (header->sectionSize(section) < width) header->resizeSection(section, width);
            }
            if (view) missing = std::max(missing, header->length() - view->viewport()->width());
        }
        if (missing > 0 && dialog->screen() && !dialog->isMaximized()) {
            const QRect room = dialog->screen()->availableGeometry();
            const int width = std::min(dialog->width() + missing, room.width());
            dialog->resize(width, dialog->height());
            if (dialog->frameGeometry().right() > room.right())
                dialog->move(std::max(room.left(), room.right() - dialog->frameGeometry().width()),
                             dialog->y());
        }
    }

    QList<QAbstractItemModel*> m_watched;
    bool m_queued = false;
};

// The file dialog as Qt's static functions make it, its headings whole.
QString chosenFile(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption,
                   const QString& folder, const QString& filter) {
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    HeadingsWhole headings;
    dialog.installEventFilter(&headings);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QColor CommonDialogs::colour(QWidget* parent, const QColor& initial, const QString& caption) {
    if (scripted()) return scriptedResult(Kind::Colour, caption).value<QColor>();
    return QColorDialog::getColor(initial, parent, caption);
}

std::optional<QFont> CommonDialogs::font(QWidget* parent, const QFont& initial, const QString& caption) {
    if (scripted()) {
        const QVariant result = scriptedResult(Kind::Font, caption);
        if (!result.isValid()) return std::nullopt;
        return result.value<QFont>();
    }
    // A family the system draws with another one (a font not installed) is offered as that other
    // family, which the dialog's list holds: the dialog opens on the row's font as it prints.
    QFont offered = initial;
    if (!QFontDatabase::families().contains(initial.family(), Qt::CaseInsensitive))
        offered.setFamily(QFontInfo(initial).family());
    // The dialog looks a font's style up by a generic name ("Normal", "Bold Italic") and, where the
    // family names its faces otherwise ("Book", "Oblique"), opens on the first face it lists: it is
    // given the name of the face the system draws the font with, its weight and slant.
    if (offered.styleName().isEmpty()) {
        const QString face = QFontInfo(initial).styleName();
        if (QFontDatabase::styles(offered.family()).contains(face)) offered.setStyleName(face);
    }
    QFontDialog dialog(offered, parent);
    if (!caption.isEmpty()) dialog.setWindowTitle(caption);
    // The dialog shows the nearest font it offers where the given one is not installed or its size
    // is not in its list: OK with nothing changed keeps the given font.
    const QFont shown = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QFont chosen = dialog.selectedFont();
    return chosen == shown ? initial : chosen;
}

QString CommonDialogs::openFile(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter) {
    if (scripted()) return scriptedResult(Kind::OpenFile, caption).toString();
    return chosenFile(parent, QFileDialog::AcceptOpen, caption, folder, filter);
}

QString CommonDialogs::saveFile(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter) {
    if (scripted()) return scriptedResult(Kind::SaveFile, caption).toString();
    return chosenFile(parent, QFileDialog::AcceptSave, caption, folder, filter);
}

QString CommonDialogs::choosePrinter(QWidget* parent, const QString& printerName) {
    if (scripted()) return scriptedResult(Kind::Printer, {}).toString();
    QPrinter printer;
    if (!printerName.isEmpty()) printer.setPrinterName(printerName);
    QPrintDialog dialog(&printer, parent);
    HeadingsWhole headings;
    qApp->installEventFilter(&headings);
    const int answer = dialog.exec();
    qApp->removeEventFilter(&headings);
    if (answer != QDialog::Accepted) return {};
    return printer.printerName();
}

void CommonDialogs::startScript() {
    script() = Script{};
    script().active = true;
}

void CommonDialogs::stopScript() {
    script() = Script{};
}

bool CommonDialogs::scripted() {
    return script().active;
}

void CommonDialogs::queueResult(const QVariant& result) {
    script().results.enqueue(result);
}

QList<CommonDialogs::Call> CommonDialogs::calls() {
    return script().calls;
}

} // namespace ui
