/*
 * Registers the seven accounts window classes with ui::Windows and, along the way, asks for two
 * warm-ups: the customer payments and the due dates. The due-dates one only adds a count to the
 * warm-up and opens no window.
 */
#include "accounts/registerWindows.h"

#include "accounts/LaPrimanota.h"
#include "accounts/LeBollette.h"
#include "accounts/Pagaeci.h"
#include "accounts/Pagaeli.h"
#include "accounts/Selezioneconti.h"
#include "accounts/Vedicontocorrente.h"
#include "accounts/scadenzepro.h"
#include "platform/ui/Windows.h"

namespace accounts {

void registerWindows() {
    ui::Windows::registerWindow<Pagaeci>();
    warmUpCustomerPayments();
    ui::Windows::registerWindow<Pagaeli>();
    ui::Windows::registerWindow<scadenzepro>();
    warmUpDueDates();
    ui::Windows::registerWindow<LaPrimanota>();
    ui::Windows::registerWindow<Selezioneconti>();
    ui::Windows::registerWindow<Vedicontocorrente>();
    ui::Windows::registerWindow<LeBollette>();
}

} // namespace accounts
