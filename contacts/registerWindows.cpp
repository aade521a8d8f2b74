/*
 * Makes the card, list, address-book and label window classes known to ui::Windows, one templated
 * call per class; a class left out of the list is not registered by this function.
 */
#include "contacts/registerWindows.h"

#include "contacts/ElencoFornitori.h"
#include "contacts/Elencoclienti.h"
#include "contacts/GestioneClienti.h"
#include "contacts/IFornitori.h"
#include "contacts/LaRubrica.h"
#include "contacts/Letichette.h"
#include "platform/ui/Windows.h"

namespace contacts {

void registerWindows() {
    using ui::Windows;
    Windows::registerWindow<GestioneClienti>();
    Windows::registerWindow<IFornitori>();
    Windows::registerWindow<Elencoclienti>();
    Windows::registerWindow<ElencoFornitori>();
    Windows::registerWindow<LaRubrica>();
    Windows::registerWindow<Letichette>();
}

} // namespace contacts
