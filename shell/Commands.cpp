/*
 * Holds the menu bar and toolbar as data. The small builders fill one Command for each row,
 * buildTable() lists the rows in menu order, and commands() builds that list once and keeps it for
 * the life of the program. command() and toolbarCommand() search the same list and return pointers
 * into it, so a caller may keep them. Three links are kept by hand: the menu names in the rows and
 * in menus(), the toolbar numbers in the rows and in toolbarGroups(), and the window names in the
 * rows and in tableWindows().
 */
#include "Commands.h"

namespace shell {

namespace {

// Builders that keep each row of the table on one or two lines.
Command open(const QString& menu, const QString& name, const QString& caption, const QString& shortcut,
             const QString& window, Opening opening = Opening::Modeless) {
    // What is not set here keeps the default of the struct: toolbar -1, no tooltip, no icon,
    // nothing to close first.
    Command c;
    c.menu = menu;
    c.name = name;
    c.caption = caption;
    c.shortcut = shortcut;
    c.kind = CommandKind::Open;
    c.window = window;
    c.opening = opening;
    return c;
}

// For rows whose kind alone says what to do. `window` stays empty and `opening` stays Modeless; a
// row that needs other values sets them on the result, as the calendar row does.
Command special(const QString& menu, const QString& name, const QString& caption, const QString& shortcut,
                CommandKind kind) {
    Command c;
    c.menu = menu;
    c.name = name;
    c.caption = caption;
    c.shortcut = shortcut;
    c.kind = kind;
    return c;
}

Command closeThenOpen(const QString& menu, const QString& name, const QString& caption,
                      const QString& shortcut, const QStringList& closeFirst, const QString& window,
                      Opening opening) {
    // Starts from a plain opening row and then changes its kind, so the two sorts of row differ
    // only in the kind and in the list of windows to close.
    Command c = open(menu, name, caption, shortcut, window, opening);
    c.kind = CommandKind::CloseThenOpen;
    c.closeFirst = closeFirst;
    return c;
}

// Name and caption stay empty and toolbar stays -1. Both lookups below have to step over such
// rows.
Command separator(const QString& menu) {
    Command c;
    c.menu = menu;
    c.kind = CommandKind::Separator;
    return c;
}

// Puts the command on toolbar button `index`.
Command button(Command c, int index, const QString& tooltip, const QString& icon) {
    // The command came in by value, so the result of any builder can be wrapped: button(open(...),
    // 0, ...) gives the same row with button 0 added.
    c.toolbar = index;
    c.tooltip = tooltip;
    c.icon = icon;
    return c;
}

// Each row is listed under its menu, and the order of the rows is the order of the items. The
// names held in the locals must be spelled as in menus(), since nothing here checks that a row
// belongs to a menu that exists. A toolbar number must be used by one row only, because the lookup
// stops at the first match. The numbers run from 0 to 22 with 13 left out.
QList<Command> buildTable() {
    const QString a = QStringLiteral("anagrafiche");
    const QString m = QStringLiteral("iprodotti");
    const QString v = QStringLiteral("varie");
    const QString d = QStringLiteral("docu");
    const QString t = QStringLiteral("letabelle");
    const QString u = QStringLiteral("uti");
    const QString f = QStringLiteral("fines");
    const QString h = QStringLiteral("lhelp");
    const Opening modal = Opening::Modal;

    // Plain literals serve for names and captions because the builders take const QString&, and
    // each literal is converted at the call. The resulting strings are copied into the row.
    return {
        // &Anagrafiche
        button(open(a, "anaditta", "Anagrafica &Aziendale", "Ctrl+A", "anagraficaditta"), 0,
               "Anagrafica Aziendale (Ctrl-A)", "go-home"),
        separator(a),
        button(open(a, "clienti", "Anagrafica &Clienti", "F2", "GestioneClienti"), 1,
               "Anagrafica Clienti (F2)", "system-users"),
        button(open(a, "fornitori", "Anagrafica &Fornitori", "F3", "IFornitori"), 2,
               "Anagrafica Fornitori (F3)", "contact-new"),
        separator(a),
        closeThenOpen(a, "elecli", "&Elenco Clienti", "Ctrl+F1", {"GestioneClienti"}, "Elencoclienti",
                      Opening::Modeless),
        closeThenOpen(a, "eleforni", "Elenc&o Fornitori", "Ctrl+F2", {"IFornitori"}, "ElencoFornitori",
                      Opening::Modeless),
        separator(a),
        button(special(a, "ciao", "&Uscita", "Ctrl+U", CommandKind::Exit), 21,
               "Uscita dall'applicazione (Ctrl-U)", "application-exit"),

        // &Magazzino
        button(open(m, "prodo", "Gestione &Prodotti ", "Ctrl+J", "GestioneProdotti"), 3,
               "Gestione Prodotti  (Ctrl-J)", "emblem-package"),
        separator(m),
        button(open(m, "dibase", "Gestione &Listini", "Ctrl+S", "GestioneListini"), 22,
               "Gestione Listini (Ctrl-S)", "accessories-dictionary"),
        button(open(m, "caricoscaricod", "&Carico e scarico", "Ctrl+K", "CaricoScarico"), 4,
               "Carico e Scarico (Ctrl-K)", "view-sort-ascending"),
        separator(m),
        open(m, "inventa", "I&nventario", "Ctrl+I", "GestioneInventario"),
        separator(m),
        open(m, "artisotto", "Articoli &Sottoscorta", "", "Sottoscorta"),

        // &Varie
        button(open(v, "pagaci", "Pagamenti &Clienti", "Ctrl+F3", "Pagaeci"), 5,
               "Pagamenti Clienti (Ctrl-F3)", "task-due"),
        button(open(v, "pagali", "Pagamenti &Fornitori", "Ctrl+F5", "Pagaeli"), 6,
               "Pagamenti Fornitori (Ctrl-F5)", "task-past-due"),
        separator(v),
        open(v, "scadepro", "Scadenze &prossime", "Ctrl+F6", "scadenzepro"),
        open(v, "edo", "Elenco &Documenti", "Ctrl+F7", "eledocumenti"),
        separator(v),
        open(v, "statcli", "&Statistica Clienti", "F8", "StatiCli"),
        open(v, "statfat", "Statistica Fa&tturato", "F9", "Statfatt"),
        open(v, "startiolo", "Statistica &Articolo", "Ctrl+F8", "StatArticolo"),
        separator(v),
        button(open(v, "coco", "&Gestione Conti Correnti", "Ctrl+L", "Selezioneconti"), 7,
               "Gestione Conti Correnti (Ctrl-L)", "emblem-documents"),
        button(open(v, "prino", "Gestione Prima &Nota", "F12", "LaPrimanota"), 8, "Gestione Prima Nota (F12)",
               "accessories-text-editor"),
        button(open(v, "gebol", "Gestione &Bollette", "Ctrl+F11", "LeBollette"), 9,
               "Gestione Bollette (Ctrl-F11)", "emblem-mail"),

        // &Documenti
        button(open(d, "ddt", "&DdT", "Ctrl+D", "DDdT"), 10, "DdT (Ctrl-D)", "document-send"),
        separator(d),
        button(open(d, "lafattura", "&Fattura", "Ctrl+F", "DFattura"), 11, "Fattura (Ctrl-F)",
               "document-new"),
        button(open(d, "RIFIS", "&Ricevuta Fiscale", "Ctrl+R", "DRicevuta"), 12, "Ricevuta Fiscale (Ctrl-R)",
               "document-page-setup"),
        separator(d),
        button(open(d, "preve", "&Preventivo", "Ctrl+P", "DPreventivo"), 14, "Preventivo (Ctrl-P)",
               "document-properties"),
        separator(d),
        button(open(d, "ordcli", "Ordine da &Cliente", "Ctrl+N", "DOrdiCli"), 15,
               "Ordine da Cliente (Ctrl-N)", "mail-message-new"),
        button(open(d, "ordfor", "Ordine a F&ornitore", "Ctrl+O", "DOrdiFor"), 16,
               "Ordine a Fornitore (Ctrl-O)", "mail-forward"),

        // &Tabelle
        open(t, "ali", "&Aliquote", "", "tabealiquote"),
        open(t, "aspe", "Aspetto &dei beni", "", "tabellaaspetto"),
        open(t, "ba", "&Banche", "", "tabebanche"),
        open(t, "cautra", "Causale &Trasporto", "", "tatrasporto"),
        open(t, "corri", "&Corrieri", "", "TabeCorrieri"),
        open(t, "pagamenti", "&Pagamenti", "", "tapagamenti"),
        open(t, "porta", "P&orto", "", "Taporto"),
        open(t, "tramezzo", "Trasporto a &mezzo", "", "tatraspoamezzo"),
        open(t, "uni", "&Unità di misura", "", "tabeunita"),
        open(t, "coco2", "Co&nto Corrente", "", "TaContocorrente"),
        separator(t),
        open(t, "lecat", "Cate&gorie", "", "TabeCat"),
        separator(t),
        special(t, "apretutte", "Ap&re tutte le tabelle", "", CommandKind::OpenAllTables),
        special(t, "chiudetutte", "C&hiude tutte le tabelle", "", CommandKind::CloseAllTables),

        // &Utilità
        open(u, "moduli", "&Moduli di stampa", "F11", "Modulibis", modal),
        button(closeThenOpen(u, "configu", "C&onfigurazione", "Ctrl+W",
                             {"GestioneProdotti", "GestioneListini"}, "Confi", modal),
               19, "Configurazione (Ctrl-W)", "preferences-system"),
        separator(u),
        button(open(u, "rubri", "&Rubrica", "Ctrl+H", "LaRubrica"), 17, "Rubrica telefonica (Ctrl-H)",
               "address-book-new"),
        button(special(u, "calcola", "&Calcolatrice", "F5", CommandKind::Calculator), 18, "Calcolatrice (F5)",
               "accessories-calculator"),
        separator(u),
        open(u, "eti", "&Etichette Nominativi", "F6", "Letichette"),
        open(u, "etiart", "Etichette &Articoli", "Ctrl+F9", "Letichette2"),
        separator(u),
        special(u, "conlat", "Edi&tor", "F7", CommandKind::Editor),
        [&] {
            // special() cannot set a window or a modal opening, so the row is finished in a lambda
            // called on the spot. Both values describe the row to whoever reads the table; the
            // runner opens the calendar by its kind and does not look at them.
            Command c = special(u, "calenda", "Calen&dario", "Ctrl+F4", CommandKind::Calendar);
            c.window = QStringLiteral("Calendario");
            c.opening = modal;
            return c;
        }(),
        separator(u),
        special(u, "impostampa", "&Impostazione stampante", "Ctrl+F12", CommandKind::PrinterSetup),
        separator(u),
        open(u, "elimina", "Elimina&zioni", "Ctrl+E", "Eliminazioni", modal),

        // &Finestre
        button(special(f, "cade", "&Cascata", "", CommandKind::Cascade), 20, "Finestre in cascata ",
               "preferences-system-windows"),
        special(f, "affi", "&Affianca", "", CommandKind::Tile),

        // &?
        open(h, "autore", "&Autore del programma", "", "pexilo", modal),
        open(h, "info", "Talmex &Info", "", "frminfo", modal),
        separator(h),
        [&] {
            // Finished in the same way as the calendar row, but left Modeless, so the user can go
            // on working with the help open.
            Command c = special(h, "aili", "&Help in linea", "F1", CommandKind::Help);
            c.window = QStringLiteral("GuidaInLinea");
            return c;
        }(),
    };
}

} // namespace

// The first string of each pair is the key that the rows carry in `menu`. A menu renamed here must
// be renamed in buildTable() too.
const QList<Menu>& menus() {
    static const QList<Menu> list{
        {QStringLiteral("anagrafiche"), QStringLiteral("&Anagrafiche")},
        {QStringLiteral("iprodotti"), QStringLiteral("&Magazzino")},
        {QStringLiteral("varie"), QStringLiteral("&Varie")},
        {QStringLiteral("docu"), QStringLiteral("&Documenti")},
        {QStringLiteral("letabelle"), QStringLiteral("&Tabelle")},
        {QStringLiteral("uti"), QStringLiteral("&Utilità")},
        {QStringLiteral("fines"), QStringLiteral("&Finestre")},
        {QStringLiteral("lhelp"), QStringLiteral("&?")},
    };
    return list;
}

// Built at the first call and the same list ever after. It is handed out as const, so its rows do
// not move and the pointers given by the lookups stay good.
const QList<Command>& commands() {
    static const QList<Command> table = buildTable();
    return table;
}

const Command* command(const QString& name) {
    for (const Command& c : commands()) {
        // Separators have an empty name, so without the test on the kind a search for "" would
        // return the first separator instead of nullptr. Names are compared exactly: "RIFIS" is
        // found, "rifis" is not.
        if (c.kind != CommandKind::Separator && c.name == name) return &c;
    }
    return nullptr;
}

const Command* toolbarCommand(int index) {
    // -1 marks a row without a button. Without this test toolbarCommand(-1) would return the first
    // such row, which is the separator after the company item.
    if (index < 0) return nullptr;
    for (const Command& c : commands()) {
        if (c.toolbar == index) return &c;
    }
    // Reached by a number that no row uses, such as 13 or 23.
    return nullptr;
}

// The numbers are those given to button() in the table, not positions: the third button from the
// left is number 3, the products. Each number used in the table stands here exactly once, so a new
// button needs its number both in its row and in one of these groups.
const QList<QList<int>>& toolbarGroups() {
    // The row begins with the company and the customers, the products, the two main documents, then
    // the address book, settings, cascade and exit; the other buttons follow by subject.
    static const QList<QList<int>> groups{
        {0, 1}, {3}, {10, 11}, {17, 19, 20, 21}, {2, 22, 4}, {12, 14, 15, 16}, {5, 6}, {7, 8, 9}, {18},
    };
    return groups;
}

// Class names of the eleven windows opened from the rows of the menu `letabelle`, in an order of
// their own that differs from the menu's. The list is not drawn from the table, so a window added
// to that menu has to be added here as well.
const QStringList& tableWindows() {
    static const QStringList names{
        QStringLiteral("tabealiquote"),    QStringLiteral("tabellaaspetto"), QStringLiteral("tabeunita"),
        QStringLiteral("tapagamenti"),     QStringLiteral("Taporto"),        QStringLiteral("tatraspoamezzo"),
        QStringLiteral("tatrasporto"),     QStringLiteral("tabebanche"),     QStringLiteral("TabeCorrieri"),
        QStringLiteral("TaContocorrente"), QStringLiteral("TabeCat"),
    };
    return names;
}

} // namespace shell
