/*
 * Shows a picture file in a window of fixed size and lets two scroll bars move it. The constructor
 * builds the viewport, the picture label and the bars; load then reads the file, sizes the label
 * to the image and calls layOut, which derives the bar ranges from the label's size. From there
 * the bars' value signals alone move the label.
 */
#include "products/vedilimmagine.h"

#include "platform/ui/DialogButtons.h"
#include "platform/ui/Windows.h"
#include "products/ArticlePicture.h"

#include <QLabel>
#include <QScrollBar>
#include <algorithm>

namespace products {

namespace {

// The window's outer size, and what its frame takes of it.
constexpr int OuterWidth = 534;
constexpr int OuterHeight = 452;
constexpr int FrameSide = 3;
constexpr int FrameTop = 23;
constexpr int BarThickness = 17;

// The scroll range as a 16-bit whole number.
int sixteenBits(int x) {
    // Clamped, not wrapped: 40000 becomes 32767, where wrapping would give a negative number and
    // turn the bar round.
    return std::clamp(x, -32768, 32767);
}

void setRange(QScrollBar* bar, int maximum) {
    // A negative maximum runs from 0 at the start of the bar down to the maximum at its end.
    bar->setInvertedAppearance(maximum < 0);
    bar->setInvertedControls(maximum < 0);
    // A range needs its smaller end first: a maximum of 289 gives 0 to 289, and one of -109 gives
    // -109 to 0. Value 0 lies in both.
    bar->setRange(std::min(0, maximum), std::max(0, maximum));
    bar->setValue(0);
}

} // namespace

vedilimmagine::vedilimmagine(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Immagine - Visualizzazione"));
    // The inner size is 534 - 6 = 528 by 452 - 23 - 3 = 426.
    setFixedSize(OuterWidth - 2 * FrameSide, OuterHeight - FrameTop - FrameSide);
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture2 = new QLabel(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setSingleStep(100);
    HScroll1->setPageStep(200);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setSingleStep(75);
    VScroll1->setPageStep(200);
    // Each bar changes its own coordinate and keeps the other: value 100 puts the label at x =
    // -100, value -50 at x = 50.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { Picture2->move(-v, Picture2->y()); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { Picture2->move(Picture2->x(), -v); });
    ui::centreOnScreen(this);
}

void vedilimmagine::load(const QString& path) {
    const ArticlePicture picture = loadArticlePicture(path);
    if (picture.failure != ArticlePicture::Failure::None) {
        reportPictureFailure(picture.failure);
        Picture1->hide();
        HScroll1->hide();
        VScroll1->hide();
        return;
    }
    Picture2->setPixmap(QPixmap::fromImage(picture.image));
    // Must come before layOut, which measures the label and not the image.
    Picture2->resize(picture.image.size());
    layOut();
}

void vedilimmagine::layOut() {
    // The view is 528 - 17 = 511 by 426 - 17 = 409, so a picture of 800 by 300 gives maxima of 289
    // and -109.
    const int viewWidth = width() - BarThickness;
    const int viewHeight = height() - BarThickness;
    Picture1->setGeometry(0, 0, viewWidth, viewHeight);
    // Needed besides resetting the bars, because a bar already at 0 sends no signal and would not
    // move the label.
    Picture2->move(0, 0);
    HScroll1->setGeometry(0, viewHeight, viewWidth, BarThickness);
    VScroll1->setGeometry(viewWidth, 0, BarThickness, viewHeight);
    m_maxH = sixteenBits(Picture2->width() - viewWidth);
    m_maxV = sixteenBits(Picture2->height() - viewHeight);
    setRange(HScroll1, m_maxH);
    setRange(VScroll1, m_maxV);
}

void vedilimmagine::done(int result) {
    QDialog::done(result);
    if (QWidget* main = ui::Windows::mainWindow()) main->activateWindow();
}

} // namespace products
