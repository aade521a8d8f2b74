#include "contacts/registerWindows.h"

#include "contacts/ContactList.h"
#include "contacts/GestioneClienti.h"
#include "contacts/IFornitori.h"
#include "platform/ui/Windows.h"

namespace contacts {

void registerWindows() {
    using ui::Windows;
    Windows::registerWindow<GestioneClienti>();
    Windows::registerWindow<IFornitori>();
    Windows::registerWindow<Elencoclienti>();
    Windows::registerWindow<ElencoFornitori>();
}

} // namespace contacts
