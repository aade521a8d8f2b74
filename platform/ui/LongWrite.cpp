#include "platform/ui/LongWrite.h"

#include "platform/db/Database.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <memory>

namespace ui {

namespace {

// The window a long write shows while it runs. Neither Esc nor its title bar closes it: the work
// cannot be stopped half-way, and it ends by itself.
class LongWriteWindow : public QDialog {
public:
    LongWriteWindow(QWidget* parent, const QString& caption)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setObjectName(QStringLiteral("LongWrite"));
        setWindowTitle(caption);
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        m_step = new QLabel(QStringLiteral("Operazione in corso..."), this);
        m_step->setObjectName(QStringLiteral("passo"));
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("avanzamento"));
        m_bar->setRange(0, 0); // moving until the first step says how many there are
        layout->addWidget(m_step);
        layout->addWidget(m_bar);
        setMinimumWidth(380);
    }

    void showStep(const QString& text, int done, int total) {
        m_step->setText(text);
        m_bar->setRange(0, std::max(total, 0));
        m_bar->setValue(std::clamp(done, 0, std::max(total, 0)));
    }
    void finish() {
        m_finished = true;
        accept();
    }

protected:
    void reject() override {
        if (m_finished) QDialog::reject();
    }
    void closeEvent(QCloseEvent* event) override {
        if (!m_finished) {
            event->ignore();
            return;
        }
        QDialog::closeEvent(event);
    }

private:
    QLabel* m_step = nullptr;
    QProgressBar* m_bar = nullptr;
    bool m_finished = false;
};

} // namespace

std::optional<db::DbError> runLongWrite(db::Database& database, const QString& caption,
                                        const LongWork& work) {
    std::optional<db::DbError> failure;
    try {
        const db::Database::WritesElsewhere held(database);
        QWidget* over = QApplication::activeModalWidget();
        if (!over) over = QApplication::activeWindow();
        LongWriteWindow window(over, caption);
        const LongWriteStep step = [&window](const QString& text, int done, int total) {
            QMetaObject::invokeMethod(
                &window, [&window, text, done, total] { window.showStep(text, done, total); },
                Qt::QueuedConnection);
        };
        const std::unique_ptr<QThread> thread(QThread::create([&] {
            try {
                const db::DatabasePtr aside = db::Database::openAside(database);
                work(*aside, step);
            } catch (const db::DbError& e) {
                failure = e;
            } catch (const std::exception& e) {
                failure = db::DbError(
                    db::err::Generic,
                    QStringLiteral("Errore imprevisto: %1").arg(QString::fromLocal8Bit(e.what())));
            } catch (...) {
                failure = db::DbError(db::err::Generic, QStringLiteral("Errore imprevisto."));
            }
            QMetaObject::invokeMethod(
                &window, [&window] { window.finish(); }, Qt::QueuedConnection);
        }));
        thread->setObjectName(QStringLiteral("LongWrite"));
        const WaitCursor hourglass;
        thread->start();
        window.exec();
        // The window's loop also ends when the program is asked to quit: the work is waited for all
        // the same, so that nothing of it is left running.
        thread->wait();
    } catch (const db::DbError& e) {
        failure = e;
    }
    return failure;
}

} // namespace ui
