#pragma once

#include "documents/frame/DocumentEditor.h"

// The frame's own designs: the toolbar buttons and the line buttons, shared by the window's layout
// and its commands.
namespace docframe::design {

inline const QString NoDocument = QStringLiteral("Nessun documento presente !");

struct ToolDesign {
    int index;
    const char* icon;
    const char* tooltip;
};
inline const ToolDesign Tools[] = {
    {DocumentEditor::NewCmd, "new", "Nuovo (Alt-N)"},
    {DocumentEditor::SaveCmd, "save", "Salva (Alt-L)"},
    {DocumentEditor::DeleteCmd, "delete", "Cancella (Alt-C)"},
    {DocumentEditor::FindCmd, "find", "Trova (Alt-T)"},
    {DocumentEditor::PreviousCmd, "previous", "Precedente (Alt-P)"},
    {DocumentEditor::NextCmd, "next", "Successivo (Alt-D)"},
    {DocumentEditor::PreviewCmd, "preview", "Anteprima di stampa (Alt-A)"},
    {DocumentEditor::PrintCmd, "print", "Stampa (Alt-S)"},
    {DocumentEditor::CloseDocumentCmd, "", "Chiusura Documento (Alt-H)"},
    {DocumentEditor::CancelCmd, "cancel", "Annulla (Alt-X)"},
    {DocumentEditor::ExitCmd, "exit", "Uscita (Alt-U)"},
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

inline const LineButtonDesign* designOf(LineButton b) {
    for (const LineButtonDesign& d : LineButtons)
        if (d.button == b) return &d;
    return nullptr;
}

} // namespace docframe::design
