#pragma once

#include "products/ManualPrices.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace db {
class Recordset;
}

namespace products {

// The prices of the price lists window's current article set by hand, list by list, in Lire or in
// Euro with the other currency converted. Confirming writes the lists whose Lire price changed as
// manual prices and makes the same article current again in the caller's record set.
class Modificaprezzi : public QDialog {
    Q_OBJECT
public:
    explicit Modificaprezzi(QWidget* parent = nullptr);

    // The caller's record set, whose current row is written, and the prices its boxes show.
    void setArticle(db::Recordset* articles, const std::array<ManualPrice, 5>& shown);

    // The boxes keep the price lists window's numbers: list k's Lire price in (5 + 2k), its Euro
    // price in (6 + 2k); (0) to (6) are unused.
    std::array<QLineEdit*, 17> Text1{};
    QCheckBox* Check1 = nullptr;
    std::array<QPushButton*, 2> bottone{};

    void confirm();
    // Converts the box into the other currency's box of its list; false, with the message shown,
    // when the box holds no number or the rate cannot be used.
    bool convertFrom(int box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void applyCurrency();
    void leave(int box);

    db::Recordset* m_articles = nullptr;
    std::array<QString, 5> m_shownLire;
};

} // namespace products
