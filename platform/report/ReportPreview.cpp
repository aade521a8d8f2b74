#include "ReportPreview.h"

#include "PrintSteps.h"
#include "Printer.h"
#include "ReportError.h"
#include "ReportRenderer.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"

#include <QDir>
#include <QGraphicsView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

ReportPreview::ReportPreview(QWidget* parent)
    : QWidget(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("ReportPreview"));
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_view = new QPrintPreviewWidget(m_printer.get(), this);
    m_view->setObjectName(QStringLiteral("pagine"));
    m_view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintPages);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::updatePageLabel);
    // The keys go to the pages (arrows scroll them) when the preview takes the focus.
    if (auto* pages = m_view->findChild<QGraphicsView*>()) setFocusProxy(pages);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(m_view, 1);
}

ReportPreview::~ReportPreview() = default;

ReportPreview* ReportPreview::in(QWidget* host) {
    if (auto* existing = host->findChild<ReportPreview*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* preview = new ReportPreview(host);
    QLayout* layout = host->layout();
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(preview);
    preview->show();
    return preview;
}

void ReportPreview::buildToolBar() {
    auto* bar = m_bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("comandi"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));

    // A command's button shows its access key ("&Stampa": Alt+S); a key without a letter is named in
    // its tooltip and works wherever the focus is in the preview.
    auto add = [this, bar](const QString& name, const QString& text, const QString& tip, auto slot,
                           const QList<QKeySequence>& keys = {}) {
        QAction* action = bar->addAction(ui::icon(name), QString(text).remove(QLatin1Char('&')));
        action->setObjectName(name);
        action->setIconText(text);
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, slot);
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
        }
        return action;
    };
    add(QStringLiteral("zoomIn"), QStringLiteral("+"), QStringLiteral("Ingrandisci (Ctrl++)"),
        [this] { m_view->zoomIn(); }, {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    add(QStringLiteral("zoomOut"), QStringLiteral("\u2212"), QStringLiteral("Riduci (Ctrl+-)"),
        [this] { m_view->zoomOut(); }, {QKeySequence::ZoomOut});
    add(QStringLiteral("fitWidth"), QStringLiteral("\u2194 &Larghezza"),
        QStringLiteral("Adatta alla larghezza (Alt-L)"), [this] { m_view->fitToWidth(); });
    add(QStringLiteral("fitPage"), QStringLiteral("\u25AD Pa&gina intera"),
        QStringLiteral("Adatta alla pagina (Alt-G)"), [this] { m_view->fitInView(); });
    bar->addSeparator();
    add(QStringLiteral("previous"), QString(), QStringLiteral("Pagina precedente (PagSu)"),
        [this] { showPage(m_view->currentPage() - 1); }, {QKeySequence(Qt::Key_PageUp)});
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("numeroPagina"));
    m_pageLabel->setContentsMargins(6, 0, 6, 0);
    bar->addWidget(m_pageLabel);
    add(QStringLiteral("next"), QString(), QStringLiteral("Pagina successiva (PagGi\u00f9)"),
        [this] { showPage(m_view->currentPage() + 1); }, {QKeySequence(Qt::Key_PageDown)});
    bar->addSeparator();
    add(QStringLiteral("print"), QStringLiteral("&Stampa"),
        QStringLiteral("Stampa sulla stampante predefinita (Alt-S)"), &ReportPreview::printReport);
    add(QStringLiteral("savePdf"), QStringLiteral("Salva &PDF..."),
        QStringLiteral("Salva come documento PDF (Alt-P)"), &ReportPreview::saveAsPdf);
    bar->addSeparator();
    add(QStringLiteral("exit"), QStringLiteral("Chi&udi"), QStringLiteral("Chiudi l'anteprima (Alt-U, Esc)"),
        &ReportPreview::closeHost, {QKeySequence(Qt::Key_Escape)});

    layout()->addWidget(bar);
}

void ReportPreview::setDocument(std::shared_ptr<const ReportDocument> document) {
    m_document = std::move(document);
    if (m_document) {
        ReportRenderer::setUpPage(*m_printer, m_document->definition.orientation);
        m_printer->setDocName(m_document->definition.title);
    }
    m_view->updatePreview();
    m_view->setCurrentPage(1);
    updatePageLabel();
}

int ReportPreview::pageCount() const {
    return m_view->pageCount();
}

int ReportPreview::currentPage() const {
    return m_view->currentPage();
}

void ReportPreview::paintPages(QPrinter* printer) {
    if (!m_document) return;
    try {
        ReportRenderer(*m_document).render(*printer);
    } catch (const ReportError&) {
        // Nothing to show: the preview stays empty.
    }
}

void ReportPreview::showPage(int page) {
    // The view tells a page change only when the user scrolls to it, not when it is set.
    m_view->setCurrentPage(page);
    updatePageLabel();
}

void ReportPreview::updatePageLabel() {
    const int pages = m_view->pageCount();
    m_pageLabel->setText(pages > 0 ? QStringLiteral("Pagina %1 di %2").arg(m_view->currentPage()).arg(pages)
                                   : QString());
    // Every command stays on the bar, never in its overflow menu, where its key would not reach it.
    setMinimumWidth(m_bar->sizeHint().width());
}

void ReportPreview::printReport() {
    if (!m_document) return;
    try {
        printDocument(*m_document);
    } catch (const ReportError& e) {
        if (e.number == err::NoPrinter)
            ui::Messages::show(noPrinterMessage(), ui::Buttons::Ok, ui::Icon::Information,
                               QStringLiteral("Attenzione"));
        else
            ui::Messages::refuse(QStringLiteral("Impossibile stampare: %1").arg(e.text));
    }
}

void ReportPreview::saveAsPdf() {
    if (!m_document) return;
    QString suggested = m_document->definition.title.trimmed();
    if (suggested.isEmpty()) suggested = QStringLiteral("stampa");
    suggested.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    QString path = ui::CommonDialogs::saveFile(this, QStringLiteral("Salva PDF"),
                                               QDir::home().filePath(suggested + QStringLiteral(".pdf")),
                                               QStringLiteral("Documenti PDF (*.pdf)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    try {
        savePdf(*m_document, path);
    } catch (const ReportError&) {
        ui::Messages::refuse(
            QStringLiteral("Impossibile salvare il file %1").arg(QDir::toNativeSeparators(path)));
    }
}

void ReportPreview::closeHost() {
    QWidget* host = parentWidget() ? parentWidget() : this;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(host->parentWidget()))
        frame->close();
    else
        host->close();
}

} // namespace report
