#pragma once

#include "documents/frame/DocumentKind.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace db {
class Database;
class Recordset;
} // namespace db

namespace docframe {

class PartyList;

// The header of a document on screen: one control per header field of the kind, built into the tabs,
// and the values moved between those controls and a header row: showing a stored row, clearing,
// storing into the record set's row, comparing with a stored row, filling from a party. A field's
// control is found through one map.
class HeaderBinding {
public:
    // Whether Save writes the field now (its tab available).
    using Writes = std::function<bool(const HeaderField&)>;

    // `window`: the editor, parent of the connections, event filter of the boxes that select their
    // text on entry, and where a name not of the header is looked for.
    HeaderBinding(const DocumentKind& kind, db::Database& db, QWidget* window);

    // What the party controls do: a row picked in the party list, the find-by-number button.
    std::function<void(qint64)> partyPicked;
    std::function<void()> partyByNumber;
    // The currency shown changed (chosen, or set by clearing).
    std::function<void()> currencyChanged;

    // Builds a header tab's controls in their frames and columns.
    void buildTab(int tab, QWidget* page);
    // The lines tab's own header boxes in one row; nullptr when the kind has none.
    QWidget* buildLinesRow(QWidget* page);

    // Shows the record set's current row as showing a document puts it.
    void show(const db::Recordset& rs) const;
    // Clears every box but the lines tab's.
    void clear() const;
    // Writes the fields Save writes into the record set's row being edited.
    void store(db::Recordset& rs, const Writes& writes) const;
    // Whether a box Save writes holds other than what showing the row puts there.
    bool differs(const db::Recordset& rs, const Writes& writes) const;
    // The party's copy rule: its name into the party list, its fields into their boxes.
    void fill(const QHash<QString, QVariant>& party) const;

    // A control by objectName: the header's, else any child of the window.
    QWidget* control(const QString& objectName) const;
    // The control of a header table field (any letter case); nullptr when the header lacks it.
    QWidget* controlOf(const QString& field) const;
    QString textOf(const QString& field) const;
    void setTextOf(const QString& field, const QString& value) const;
    // A control's text ("1"/"0" for a check box) and setting it.
    static QString text(const QWidget* control);
    static void setText(QWidget* control, const QString& value);

    PartyList* party() const { return m_party; }
    bool hasCurrency() const { return m_lire; }
    bool inLire() const;
    void setCurrencyChoosable(bool choosable) const;
    // The currency picture beside the currency pair (kinds without a summary tab).
    QLabel* currencyPicture() const { return m_currencyPicture; }

private:
    QWidget* makeControl(const HeaderField& field, QWidget* parent);
    QWidget* makeTextBox(const HeaderField& field, QWidget* parent);
    QWidget* makeParty(const HeaderField& field, QWidget* parent);
    QWidget* makeCurrency(const HeaderField& field, QWidget* parent);
    QWidget* withFillButton(const HeaderField& field, QWidget* made, QWidget* parent);
    void bind(const HeaderField& field, QWidget* control);
    void refreshPartyList() const;
    // The text a box shows for the field of the record set's current row.
    QString shownText(const HeaderField& field, const db::Recordset& rs) const;
    static bool storedFlag(const db::Recordset& rs, const QString& field); // Null reads as clear

    const DocumentKind& m_kind;
    db::Database& m_db;
    QWidget* m_window;
    QHash<QString, QWidget*> m_controls; // by objectName
    QHash<QString, QWidget*> m_byField;  // by header field, lower case
    PartyList* m_party = nullptr;
    QGroupBox* m_currencyFrame = nullptr;
    QRadioButton* m_lire = nullptr;
    QRadioButton* m_euro = nullptr;
    QLabel* m_currencyPicture = nullptr;
    mutable std::optional<db::Database::FileState> m_partyRowsRead; // the file when the rows were read
};

} // namespace docframe
