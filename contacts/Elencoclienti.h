#pragma once

#include "contacts/ContactList.h"

namespace contacts {

// The customer list "Elenco Clienti".
class Elencoclienti : public ContactList {
    Q_OBJECT
public:
    explicit Elencoclienti(QWidget* parent = nullptr);
};

} // namespace contacts
