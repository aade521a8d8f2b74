/*
 * Holds the fixed tables from which the editor's toolbar and line buttons are described: command
 * numbers, icons, tooltips and the dialogs that line buttons open. Commands are matched by their
 * number and line buttons by their LineButton value, with designOf() as the lookup for the latter.
 * The tables are inline constants, so the files that include them share one copy and pointers into
 * them stay valid while the program runs.
 */
#pragma once

#include "documents/frame/DocumentKind.h"

#include <QString>

namespace docframe {

// The toolbar's button indices (`ordinati`): the editor's commands.
enum Command {
    NewCmd = 0,
    SaveCmd = 1,
    DeleteCmd = 2,
    FindCmd = 3,
    PreviousCmd = 4,
    NextCmd = 5,
    PreviewCmd = 6,
    PrintCmd = 7,
    ExitCmd = 8,
    CancelCmd = 9,
    PartyByNumberCmd = 10,
    DeleteLineCmd = 11,
    CompositeCmd = 12,
    CloseDocumentCmd = 13,
    DeleteAllCmd = 14,
};

} // namespace docframe

// The frame's own designs: the toolbar buttons and the line buttons, shared by the window's layout
// and its commands.
namespace docframe::design {

inline const QString NoDocument = QStringLiteral("Nessun documento presente !");

// `index` is a Command value, not the position in the table. The icon may be empty, as for
// CloseDocumentCmd.
struct ToolDesign {
    int index;
    const char* icon;
    const char* tooltip;
};
// The order differs from the numbering: CloseDocumentCmd (13) stands before CancelCmd (9) and
// ExitCmd (8). Commands 10, 11, 12 and 14 have no entry here.
inline const ToolDesign Tools[] = {
    {NewCmd, "new", "Nuovo (Alt-N)"},
    {SaveCmd, "save", "Salva (Alt-L)"},
    {DeleteCmd, "delete", "Cancella (Alt-C)"},
    {FindCmd, "find", "Trova (Alt-T)"},
    {PreviousCmd, "previous", "Precedente (Alt-P)"},
    {NextCmd, "next", "Successivo (Alt-D)"},
    {PreviewCmd, "preview", "Anteprima di stampa (Alt-A)"},
    {PrintCmd, "print", "Stampa (Alt-S)"},
    {CloseDocumentCmd, "", "Chiusura Documento (Alt-H)"},
    {CancelCmd, "cancel", "Annulla (Alt-X)"},
    {ExitCmd, "exit", "Uscita (Alt-U)"},
};

struct LineButtonDesign {
    LineButton button;
    const char* name;
    const char* icon; // "": a picture of the editors' own (pictures::lineButton)
    const char* tooltip;
    const char* dialog; // the line dialog it opens, "" for the frame's own commands
};
inline const LineButtonDesign LineButtons[] = {
    {LineButton::ArticlePicker, "Opzioni_7", "new", "Nuovo inserimento articolo nel grid (Alt-N)",
     "Selezionaartixdocu"},
    {LineButton::CompositePicker, "ordinati_12", "open", "Nuovo inserimento  Famiglia nel grid (Alt-F)",
     "Selezionafamixdocu"},
    {LineButton::ByCode, "Opzioni_6", "find", "Ricerca per Codice  a barre (Alt-B)", ""},
    {LineButton::DeleteLine, "ordinati_11", "delete", "Cancella articolo dal grid (Alt-C)", ""},
    {LineButton::DeleteAll, "ordinati_14", "", "Cancella tutti gli articoli dal grid (Alt-T)", ""},
    {LineButton::FromQuote, "documenti_0", "", "Recupera dati da Preventivo (Alt-Q)", "callpreventivo"},
    {LineButton::FromOrder, "documenti_1", "", "Recupera dati da Ordine da Cliente (Alt-Y)", "CallOrdine"},
    {LineButton::FromDeliveryNote, "documenti_2", "", "Recupera dati da DdT (Alt-K)", "CallDdT"},
    {LineButton::Exemption, "Opzioni_0", "help",
     "Inserisce descrizione di Esenzione di IVA se presente (Alt-E)", ""},
};

// Searches from the start and returns the first match, or null for a button without an entry, so
// callers must test the result.
inline const LineButtonDesign* designOf(LineButton b) {
    for (const LineButtonDesign& d : LineButtons)
        if (d.button == b) return &d;
    return nullptr;
}

} // namespace docframe::design
