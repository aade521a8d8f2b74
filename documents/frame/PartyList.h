#pragma once

#include "platform/ui/PickList.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

namespace docframe {

// The party list of a document header: a drop-down of two columns, the party's number and name,
// whose box shows the name. Only a row the user picks in the open list, or finds by typing into the
// closed box and takes with Tab or Enter, chooses the party: the box losing the focus otherwise, its
// text set by showing a document, the wheel or the arrow keys on the closed box never do.
class PartyList : public ui::PickList {
public:
    PartyList(const QString& idCaption, QWidget* parent = nullptr);

    // Runs before the list drops down (to read the rows afresh).
    std::function<void()> beforePopup;
    // The party id of the row the user picked.
    std::function<void(qint64 id)> picked;

    // Replaces the rows, (id, name) in the order given, keeping the text shown.
    void setRows(QList<std::pair<qint64, QString>> rows);
    // Keeps the rows as they are, as setRows does with the same rows: the text shown stays, and no
    // row is the current one until the user reaches one.
    void keepRows();

    void showPopup() override;

private:
    void noRowChosen(const QString& shown);
};

} // namespace docframe
