#include "documents/layouts/Voci.h"

#include "documents/layouts/LayoutDocuments.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace layouts {

Voci::Voci(const LayoutDocument& document, db::Recordset* layout, std::function<void(int)> countChanged,
           QWidget* parent)
    : QDialog(parent), m_document(document), m_layout(layout), m_countChanged(std::move(countChanged)) {
    setObjectName(QStringLiteral("Voci"));
    setWindowTitle(QStringLiteral("Voci nella tabella"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* column = new QVBoxLayout(this);
    ordinati = new ui::ToolBar(this);
    ordinati->setObjectName(QStringLiteral("SSPanel1"));
    ordinati->addButton(int(Button::Accept), ui::icon(QStringLiteral("ok")),
                        QStringLiteral("Accetta il dato (Alt-O)"));
    ordinati->addButton(int(Button::Exit), ui::icon(QStringLiteral("exit")),
                        QStringLiteral("Uscita  (Alt-U)"));
    ordinati->addStretch();
    connect(ordinati, &ui::ToolBar::clicked, this, [this](int index) {
        if (Button(index) == Button::Accept)
            acceptVoice();
        else
            close();
    });
    column->addWidget(ordinati);

    Label1 = new QLabel(m_document.name, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    column->addWidget(Label1);

    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(grid);

    Data1 = new db::Recordset(m_layout->databasePtr(), m_document.catalog, {}, this);
    m_model = new ui::RecordsetModel(
        Data1,
        {{.field = QStringLiteral("voce"), .title = QStringLiteral("Voce")},
         {.field = QStringLiteral("corrispondenza"),
          .title = QStringLiteral("corrispondenza"),
          .hidden = true},
         {.field = QStringLiteral("lerighe"), .title = QStringLiteral("lerighe"), .hidden = true}},
        this);
    ui::bindGrid(grid, m_model);
    // A double click first makes its row the current one, then accepts it.
    connect(grid, &QTableView::doubleClicked, this, &Voci::acceptVoice);
    grid->setFocus(); // the arrow keys choose the voice to accept
    resize(242, 397);
}

int Voci::exec() {
    ui::centreOnScreen(this);
    return QDialog::exec();
}

void Voci::acceptVoice() {
    if (Data1->recordCount() == 0 || !Data1->hasCurrent()) return;
    const QString voce = Data1->text(QStringLiteral("voce"));
    m_layout->refresh();
    // The text columns compare without regard to letter case; the voice goes in as a value.
    if (m_layout->findFirst(QStringLiteral("[voce] = ?"), {voce})) {
        ui::Messages::refuse(QStringLiteral("Voce già inserita nel Modulo !"));
        return;
    }
    m_layout->addNew();
    m_layout->setField(QStringLiteral("voce"), voce);
    m_layout->setField(QStringLiteral("corrispondenza"), Data1->field(QStringLiteral("corrispondenza")));
    for (const char* coordinate : {"ascissaxs", "ascissaxd", "ordinatays", "ordinatayd"})
        m_layout->setField(QString::fromLatin1(coordinate), 0.0);
    m_layout->setField(QStringLiteral("font"), QStringLiteral("Times New Roman"));
    m_layout->setField(QStringLiteral("misura"), QStringLiteral("10"));
    m_layout->setField(QStringLiteral("righe"), Data1->field(QStringLiteral("lerighe")));
    m_layout->update();
    m_layout->refresh();
    if (m_countChanged) m_countChanged(m_layout->recordCount());
}

} // namespace layouts
