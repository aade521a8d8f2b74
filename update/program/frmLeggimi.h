#pragma once

#include "update/program/RunState.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class TM98Button;

// The announcement of an available update with its notes: the user downloads and installs it
// (result 1), downloads it and saves it to a file of their choice (result 4), or cancels (result 2).
class frmLeggimi : public QDialog {
    Q_OBJECT
public:
    enum Result { Install = 1, Cancel = 2, SaveOnly = 4 };

    frmLeggimi(liveupdate::RunState& state, const QString& iniFile, QWidget* parent = nullptr);

    // The folder the save dialog starts in; empty until the caller or a choice sets it.
    QString saveFolder() const { return m_saveFolder; }
    void setSaveFolder(const QString& folder) { m_saveFolder = folder; }
    // Shows the notes as plain text, whatever they hold.
    void loadNotes(const QString& path);

    QLabel* lblTitolo = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* pnlLeggimi = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QFrame* pnlButtons = nullptr;
    TM98Button* btnOK = nullptr;
    TM98Button* btnAnnulla = nullptr;
    QCheckBox* chkSilent = nullptr;
    TM98Button* btnDnOnly = nullptr;
    QLabel* lblDnOnly = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* UrlLabel1 = nullptr;

public slots:
    // Esc and the close box cancel, with the same result as the Annulla button.
    void reject() override { done(Cancel); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void install();
    void saveOnly();

    liveupdate::RunState& m_state;
    QString m_iniFile;
    QString m_saveFolder;
};
