#pragma once

#include "contacts/ContactCard.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace contacts {

// The customer card "Gestione Clienti": data, other data, four document tabs and "&Varie" (other
// place of delivery and VAT exemption).
class GestioneClienti : public ContactCard {
    Q_OBJECT
public:
    explicit GestioneClienti(QWidget* parent = nullptr);

    std::array<QLineEdit*, 18> Text1{};
    std::array<QLineEdit*, 10> Text2{}; // Text2(6), the notes, is Note
    QPlainTextEdit* Note = nullptr;
    std::array<QLineEdit*, 7> Text4{};
    std::array<QLineEdit*, 2> Text6{};
    QCheckBox* Check = nullptr;
    QPushButton* SSCommand1 = nullptr; // "Opzi&oni": the default town
    QPushButton* inserisce = nullptr;  // "Destina&zione": the main address as place of delivery

protected:
    void afterShow() override;
    QWidget* secondTabFocus() const override;

private:
    void buildFirstTab();
    void buildOtherDataTab();
    void buildVariousTab();
    void applyExemption();
    void defaultTown();
    void copyDestination();
};

} // namespace contacts
