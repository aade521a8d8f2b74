#pragma once

#include <QWidget>

class QTextBrowser;

namespace shell {

// The on-line help: the help file "Ambrevo4.html" shown in a child window of the frame.
class GuidaInLinea : public QWidget {
    Q_OBJECT
public:
    static inline const QString kFileName = QStringLiteral("Ambrevo4.html");

    explicit GuidaInLinea(QWidget* parent = nullptr);

    // Where the help file is: in the working folder or its "help" folder (where the program files are
    // copied), else beside the program; "" when it is nowhere.
    static QString helpFile();

    QTextBrowser* testo() const { return m_text; }

private:
    QTextBrowser* m_text;
};

} // namespace shell
