#pragma once

#include "contacts/ContactList.h"

namespace contacts {

// The supplier list "Elenco Fornitori".
class ElencoFornitori : public ContactList {
    Q_OBJECT
public:
    explicit ElencoFornitori(QWidget* parent = nullptr);
};

} // namespace contacts
