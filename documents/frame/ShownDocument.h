#pragma once

#include "documents/frame/CopySource.h"
#include "documents/frame/DocumentKind.h"
#include "documents/frame/DocumentStore.h"
#include "documents/frame/LineTarget.h"
#include "platform/db/Database.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QWidget;

namespace db {
class Recordset;
}
namespace ui {
class LinesGrid;
}

namespace docframe {

class HeaderBinding;
class LinesTab;

// The document on show in an editor, as the dialogs working on it see it (its lines' target, the
// copy's source) and as the kinds' hooks read it: its kind, state, id, header texts, currency,
// records and store. The editor builds the parts it reads (header binding, lines tab, year list).
//
// States: Empty (the year shown holds no document), Browsing (a stored document on show), New (a
// new document not yet saved). A closed document is a stored one whose closing flag is set.
class ShownDocument : public LineTarget, public CopySource {
public:
    enum class State { Empty, Browsing, New };

    ~ShownDocument() override;

    const DocumentKind& config() const { return m_kind; }
    State state() const { return m_state; }
    bool isClosedDocument() const;
    QWidget* control(const QString& objectName) const;
    QString text(const QString& objectName) const;
    ui::LinesGrid* grid() const;
    db::Recordset* headerSet() const { return m_data1; }
    db::Recordset* linesSet() const;

    // LineTarget
    qint64 documentId() const override;
    qint64 partyId() const override;
    QString kind() const override { return m_kind.windowClass; }
    QString importKind() const override { return m_kind.importKind; }
    bool inLire() const override;
    bool vatExempt() const override;
    QString priceList() const override;
    QString linesRefusal() const override;
    QString appendLines(const QList<NewLine>& lines) override;
    QString appendLines(const QList<NewLine>& lines, const CopiedLines& copied) override;
    void refreshLines() override;

    // CopySource
    QString copyKind() const override;
    QString windowClass() const override { return m_kind.windowClass; }
    const DocumentKind& sourceKind() const override { return m_kind; }
    qint64 sourceId() const override { return documentId(); }
    int yearShown() const override;
    bool sourceInLire() const override { return inLire(); }
    QString headerText(const QString& control) const override { return text(control); }
    void setHeaderText(const QString& control, const QString& value) override { setText(control, value); }
    db::Recordset& headerRecords() const override { return *m_data1; }

protected:
    explicit ShownDocument(const DocumentKind& kind);

    db::Database& database() const { return *m_db; }
    const DocumentStore& store() const { return m_store; }
    void setText(const QString& objectName, const QString& value);
    bool numbersFlag(const QString& field) const; // a flag of `Numerazioni`

    const DocumentKind& m_kind;
    db::DatabasePtr m_db;
    DocumentStore m_store;
    State m_state = State::Empty;
    std::unique_ptr<HeaderBinding> m_header;
    std::unique_ptr<LinesTab> m_lines;
    db::Recordset* m_data1 = nullptr; // headers of the year on show
    QComboBox* m_combo1 = nullptr;    // the year list
    QLineEdit* m_text2 = nullptr;     // the id of the document on show

private:
    QString appendLinesAside(const QList<NewLine>& lines, const CopiedLines& copied);
};

} // namespace docframe
