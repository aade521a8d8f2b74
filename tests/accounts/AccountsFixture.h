#pragma once

#include "ListsRead.h"
#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/report/Form2.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

// A scratch database with the accounts' report files, scripted messages, and the rows the
// document editors post when they close an invoice or a receipt.
struct AccountsFixture {
    std::unique_ptr<Scratch> scratch;
    db::DatabasePtr db;

    void start() {
        scratch = std::make_unique<Scratch>();
        db = schema::openAmbrevo();
        for (const char* r :
             {"k4pagacli", "k4pagafor", "k4scacli", "k4scafor", "k4primanota", "k4cc", "k4bollette"})
            scratch->copyResource(QStringLiteral("reports/%1.rpt").arg(QLatin1String(r)));
        ui::Messages::startScript();
    }
    void stop(const QStringList& windows) {
        for (const QString& w : windows)
            ui::Windows::closeByName(w);
        report::Form2::closeIfOpen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::Messages::stopScript();
        db.reset();
        scratch.reset();
    }

    // A customer payment as closing a document leaves it.
    qint64 payment(const QString& type, bool lire, double total,
                   const QString& name = QStringLiteral("Rossi"),
                   const QString& date = QStringLiteral("2004-03-01"), qint64 customer = 1) {
        db->execute(
            QStringLiteral("INSERT INTO [PagamentiClienti] ([id fattura], [id_paziente], [nominativo], "
                           "[tipo_documento], [n_documento], [data_documento], [anno], [inlire], [Importo], "
                           "[da riscuotere]) VALUES (?, ?, ?, ?, '1', ?, 2004, ?, ?, ?)"),
            {10, customer, name, type, date, lire, total, total});
        return db->scalar(QStringLiteral("SELECT max(id) FROM [PagamentiClienti]")).toLongLong();
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) { return db->scalar(sql, params); }
    int count(const QString& table) {
        return db->scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toInt();
    }
};

inline QLineEdit* edit(QWidget* w, const QString& name) {
    return w->findChild<QLineEdit*>(name);
}
// `w` once its lists have their rows.
template <class W> W* listed(W* w) {
    if (w) QTest::qWaitFor([w] { return listsRead(w); });
    return w;
}
// Clicks the toolbar button, then waits for the lists it reads.
inline void press(QWidget* w, int index, const QString& prefix = QStringLiteral("ordinati_")) {
    auto* b = w->findChild<QToolButton*>(prefix + QString::number(index));
    QVERIFY2(b, qPrintable(prefix + QString::number(index)));
    b->click();
    listed(w);
}
// Types as the user does, through the field's key filter and length.
inline void type(QLineEdit* field, const QString& text) {
    field->clear();
    for (const QChar c : text)
        QTest::keyClick(field, c.toLatin1());
}

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Whether no window's list is being read.
inline bool everyListRead() {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (!listsRead(w)) return false;
    return true;
}
// Acts on the modal dialog that the next command opens (once the list it reads first is read), then
// closes it if it is still open, so that no test ever waits on a dialog.
template <class D> void onModal(std::function<void(D*)> act, bool* seen = nullptr) {
    QTimer::singleShot(0, [act, seen] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog && !everyListRead()) {
            onModal<D>(act, seen);
            return;
        }
        if (seen) *seen = dialog != nullptr;
        if (!dialog) return;
        act(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}
