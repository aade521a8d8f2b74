#pragma once

#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <functional>

// Stand-ins registered under the names of real windows (by name, so they need no meta-object of
// their own), so the shell's commands can be watched opening and closing them. Every construction
// and closing is noted in one log.
struct FakeLog {
    static inline QStringList events; // "name" when built, "~name" when closed
};

// A modeless task window; it asks before closing when `asksOnClose`.
class FakeTask : public QWidget {
public:
    explicit FakeTask(const QString& name, bool asksOnClose = false) : m_name(name), m_asks(asksOnClose) {
        FakeLog::events << name;
        setWindowTitle(name);
        resize(220, 140);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (m_asks && !ui::Messages::ask(QStringLiteral("Chiudere %1 ?").arg(m_name))) {
            event->ignore();
            return;
        }
        FakeLog::events << QStringLiteral("~") + m_name;
    }

private:
    QString m_name;
    bool m_asks;
};

// A modal dialog with a `Text2` field; when it shows it notes the field and runs a hook, then closes.
class FakeDialog : public QDialog {
public:
    static inline QHash<QString, QString> text2AtShow;
    static inline QHash<QString, std::function<void()>> onShow;

    explicit FakeDialog(const QString& name) : m_name(name) {
        FakeLog::events << name;
        Text2 = new QLineEdit(this);
        Text2->setObjectName(QStringLiteral("Text2"));
    }
    ~FakeDialog() override { FakeLog::events << QStringLiteral("~") + m_name; }

    QLineEdit* Text2;

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        text2AtShow.insert(m_name, Text2->text());
        if (const auto hook = onShow.value(m_name)) hook();
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    QString m_name;
};

inline void registerFakeTask(const QString& name, bool asksOnClose = false, const QString& group = {}) {
    ui::Windows::registerFactory(name, [name, asksOnClose] { return new FakeTask(name, asksOnClose); },
                                 {.group = group});
}

inline void registerFakeDialog(const QString& name) {
    ui::Windows::registerFactory(name, [name] { return new FakeDialog(name); },
                                 {.opening = ui::Opening::Modal});
}
