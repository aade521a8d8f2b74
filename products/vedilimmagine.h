#pragma once

#include <QDialog>

class QLabel;
class QScrollBar;

namespace products {

// Shows an article's picture at its natural size in a fixed window, moved by two scroll bars. A
// bar's value is how far the picture is shifted left or up; for a picture smaller than the viewport
// the range runs from 0 down to the (negative) free width or height, which shifts it right or down.
class vedilimmagine : public QDialog {
    Q_OBJECT
public:
    explicit vedilimmagine(QWidget* parent = nullptr);

    // Loads the picture file; a missing folder or file is told to the user, any other failure
    // leaves the viewer empty without a word.
    void load(const QString& path);

    QWidget* Picture1 = nullptr; // the viewport
    QLabel* Picture2 = nullptr;  // the picture
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;

    // The maximum the bar's arithmetic gives: picture size minus viewport size, in 16 bits.
    int horizontalMaximum() const { return m_maxH; }
    int verticalMaximum() const { return m_maxV; }

protected:
    void done(int result) override;

private:
    void layOut();
    int m_maxH = 0;
    int m_maxV = 0;
};

} // namespace products
