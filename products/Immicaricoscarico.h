#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace db {
class Recordset;
}

namespace products {

// One load or unload of the stock register's current article: quantity and price typed here, the new
// figures written into the register's boxes and stored in the article with its lists re-priced.
class Immicaricoscarico : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Load, Unload };

    explicit Immicaricoscarico(QWidget* parent = nullptr);

    // The register's current article and its eleven boxes, which the dialog reads and overwrites.
    void setRegister(db::Recordset* articles, const std::array<QLineEdit*, 11>& boxes);
    // Disables the frame not in use and zeroes its boxes; an unload shows the article's average cost.
    void prepare(Kind kind);

    std::array<QGroupBox*, 2> SSFrame{}; // (0) "Carico", (1) "Scarico"
    std::array<QLineEdit*, 6> Text1{};
    QCheckBox* Check1 = nullptr;
    std::array<QPushButton*, 2> bottone{};

    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void applyCurrency();
    void convertFrom(int box);

    db::Recordset* m_articles = nullptr;
    std::array<QLineEdit*, 11> m_register{};
};

} // namespace products
