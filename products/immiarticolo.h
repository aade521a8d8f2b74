#pragma once

#include "platform/ui/RecordForm.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace db {
class Recordset;
}

namespace products {

class ListCombo;

// The article entry dialog: creates an article ("nuovo") or changes the product list's current
// article ("vecchio") through the product list's record set. A new article takes the default
// markups of the five price lists as stored when it is saved and is priced from its two costs; a
// changed one keeps its prices, markups and stock values. Of the two costs the user types the one
// of the article's currency and the other follows it through the Lire-per-Euro rate.
class immiarticolo : public QDialog {
    Q_OBJECT
public:
    explicit immiarticolo(QWidget* parent = nullptr);

    // The record set that receives the article: the product list's `Data1`.
    void setArticles(db::Recordset* data1) { m_data1 = data1; }
    // The fields from the current row of `rs` (Modify of the product list).
    void loadFrom(const db::Recordset& rs);
    // "in Lire" checked or not, with the cost fields it enables, as a click on it does.
    void setInLire(bool inLire);

    // Text1(0) code, (2) cost in Lire, (3) minimum stock, (4) picture file, (5) cost in Euro,
    // (6) VAT rate, (7) unit; the description Text1(1) is a multi-line field.
    std::array<QLineEdit*, 8> Text1{};
    QPlainTextEdit* Text1_1 = nullptr;
    std::array<ListCombo*, 4> combo{}; // (2) supplier, (3) category
    QCheckBox* Check1 = nullptr;       // "in Lire"
    QCheckBox* Check2 = nullptr;       // composite article
    QLineEdit* Text2 = nullptr;        // mode: "nuovo" or "vecchio"
    std::array<QPushButton*, 2> bottone{};
    QToolButton* ilfile = nullptr;

    void confirm();
    void choosePicture();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void clickInLire();
    void leaveLireCost();
    void leaveEuroCost();
    bool checkRequired();
    bool checkNumbers();
    void priceNewArticle();
    void PulisciArticolo();
    void RipristinaColori();

    db::Recordset* m_data1 = nullptr;
    ui::RecordForm m_form;
    bool m_centred = false;
};

} // namespace products
