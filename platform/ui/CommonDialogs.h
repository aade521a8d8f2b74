#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class QWidget;

namespace ui {

// The colour, font, file and printer dialogs of the application.
//
// In tests a script answers instead of the user: while a script is installed no dialog is shown;
// each call is recorded and takes the next queued result (a QColor, a QFont, a file path or a printer
// name); with the queue empty, or with an invalid QVariant queued, the dialog counts as cancelled.
class CommonDialogs {
public:
    enum class Kind { Colour, Font, OpenFile, SaveFile, Printer };

    struct Call {
        Kind kind;
        QString caption;
    };

    // An invalid colour when cancelled.
    static QColor colour(QWidget* parent, const QColor& initial = Qt::white, const QString& caption = {});
    // Nothing when cancelled.
    static std::optional<QFont> font(QWidget* parent, const QFont& initial = {}, const QString& caption = {});
    // An empty path when cancelled. The filter takes Qt's form: "Testo (*.txt);;Tutti i file (*)".
    static QString openFile(QWidget* parent, const QString& caption = {}, const QString& folder = {},
                            const QString& filter = {});
    static QString saveFile(QWidget* parent, const QString& caption = {}, const QString& folder = {},
                            const QString& filter = {});
    // The chosen printer's name, empty when cancelled.
    static QString choosePrinter(QWidget* parent, const QString& printerName = {});

    // Test scripting.
    static void startScript();
    static void stopScript();
    static bool scripted();
    static void queueResult(const QVariant& result);
    static QList<Call> calls(); // calls since startScript()
};

} // namespace ui
