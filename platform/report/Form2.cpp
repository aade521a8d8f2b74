#include "Form2.h"

#include "ReportPreview.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Windows.h"

#include <QMdiSubWindow>
#include <QPalette>

namespace report {

namespace {

// 9150 x 6795 twips at 15 twips a pixel.
constexpr QSize DesignSize(610, 453);
const QString PreviewCaption = QStringLiteral("Anteprima di stampa");

// No minimise or maximise button.
constexpr Qt::WindowFlags FrameFlags =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

Form2::Form2(QWidget* parent) : QWidget(parent, Qt::Window | FrameFlags) {
    setWindowTitle(QStringLiteral(" "));
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(look);
    setAutoFillBackground(true);
    // The design's size at the least; it opens over most of the main window and can be resized.
    setMinimumSize(DesignSize);
}

Form2* Form2::open() {
    const bool wasOpen = instance() != nullptr;
    QWidget* opener = ui::Windows::activeWindow();
    Form2* form = ui::Windows::open<Form2>();
    ui::returnToOpenerOnClose(form, opener);
    if (!wasOpen) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
            frame->setWindowFlags(Qt::SubWindow | FrameFlags);
            frame->show();
        }
        ui::Windows::fitToArea(form);
    }
    form->setWindowTitle(PreviewCaption);
    return form;
}

Form2* Form2::instance() {
    return ui::Windows::instance<Form2>();
}

void Form2::closeIfOpen() {
    ui::Windows::close<Form2>();
}

void Form2::showReport(std::shared_ptr<const ReportDocument> document) {
    ReportPreview* preview = ReportPreview::in(this);
    preview->setDocument(std::move(document));
    // The preview's keys (pages, zoom, its commands, Esc) work at once.
    preview->setFocus(Qt::OtherFocusReason);
}

ReportPreview* Form2::preview() const {
    return findChild<ReportPreview*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace report
