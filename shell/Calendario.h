#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

class QCalendarWidget;
class QComboBox;
class QLineEdit;
class QPushButton;

// The calendar dialog: the user picks a day, and OK does what the mode word in the hidden box
// `Text2` says, compared exactly:
//   "nessuno"       nothing (the plain calendar of the main menu);
//   "barra"         sets the computer's date to the day shown and puts the main window's date panel
//                   back to the live date;
//   "Fornitorifat", "FornitoriOrd", "Clientifat", "Clientipre", "Clientiord", "Clientiddt"
//                   write the chosen day as "dd/mm/yyyy" into the caller's date box, handed over
//                   with setTarget() (the supplier or customer card's `Text3`).
// Any other mode leaves the dialog open; cancel or the close box closes it with no effect.
//
//   ui::Windows::execWith<Calendario>([&](Calendario& c) {
//       c.Text2->setText(QStringLiteral("FornitoriOrd"));
//       c.setTarget(Text3);
//   });
class Calendario : public QDialog {
    Q_OBJECT
public:
    explicit Calendario(QWidget* parent = nullptr);

    // The box the writing modes fill; it may close before the dialog does.
    void setTarget(QLineEdit* field);
    // Shows the dialog modally in a mode, writing into the target for the modes that write.
    static void show(const QString& mode, QLineEdit* target = nullptr);

    QCalendarWidget* calendario; // the month calendar, objectName "Calendario"
    QComboBox* Combo1;           // months
    QComboBox* Combo2;           // years, from 1998 to two years past the current one
    QLineEdit* Text1;            // "Data selezionata", read-only
    QLineEdit* Text2;            // the mode word, hidden
    std::array<QPushButton*, 2> bottone;

    static constexpr int firstYear = 1998;

    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showSelectedDate();
    void moveTo(int year, int month);

    QPointer<QLineEdit> m_target;
    bool m_centred = false;
};
