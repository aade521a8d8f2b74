#pragma once

#include "contacts/ContactCard.h"

#include <array>

class QLineEdit;
class QPlainTextEdit;

namespace contacts {

class LookupCombo;

// The supplier card "Gestione Fornitori": data (place and date of birth for a natural person),
// bank, payment terms and carrier chosen from the lookup tables, and two document tabs.
class IFornitori : public ContactCard {
    Q_OBJECT
public:
    explicit IFornitori(QWidget* parent = nullptr);

    std::array<QLineEdit*, 18> Text1{};
    std::array<QLineEdit*, 6> Text2{}; // Text2(6), the notes, is Note
    QPlainTextEdit* Note = nullptr;
    LookupCombo* Combo1 = nullptr; // bank
    LookupCombo* Combo2 = nullptr; // payment terms
    LookupCombo* combo3 = nullptr; // carrier

protected:
    QWidget* secondTabFocus() const override;

private:
    void buildFirstTab();
    void buildOtherDataTab();
};

} // namespace contacts
