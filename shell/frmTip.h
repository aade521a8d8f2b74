#pragma once

#include <QDialog>
#include <QRandomGenerator>
#include <QStringList>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// The tip of the day: one tip drawn at random from SUGGERIM.TXT in the program's folder (one tip a
// line, Windows-1252 text), another on request, and the box that turns the greeting off for the
// following starts (written to the settings at once).
class frmTip : public QDialog {
    Q_OBJECT
public:
    explicit frmTip(QWidget* parent = nullptr);

    // Reads every line of the file as a tip and draws one; false, reading nothing, when the path is
    // empty or names no file.
    bool LoadTips(const QString& sFile);
    // Shows the current tip; with no tips it changes nothing.
    void DisplayCurrentTip();

    const QStringList& tips() const { return m_tips; } // in file order
    int tipCount() const { return int(m_tips.size()); }
    int currentTipNumber() const { return m_current; } // 1 to tipCount()

    QFrame* Picture1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTipText = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSuccessivo = nullptr;
    QCheckBox* chkLoadTipsAtStartup = nullptr;

private:
    void buildControls();
    void PickRandomTip();

    QStringList m_tips;
    int m_current = 1;
    QRandomGenerator m_random;
};
