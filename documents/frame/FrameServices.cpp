/*
 * Holds the process-wide settings and registrations through which the document editors reach
 * dialogs, text input, the copy source and the date. Each one sits in a function-local static,
 * built on first use, so a registration made during another file's static initialisation finds it
 * ready. Setters replace the earlier value, and nothing here locks, so calls belong on one thread.
 */
#include "documents/frame/FrameServices.h"

#include "documents/frame/CopySource.h"

#include "platform/money/Money.h"
#include "platform/ui/ModalByName.h"
#include "platform/ui/TextPrompt.h"

#include <QHash>

namespace docframe {

namespace {
AskText& installedAsk() {
    static AskText ask;
    return ask;
}
QHash<QString, LineDialog>& lineDialogs() {
    static QHash<QString, LineDialog> dialogs;
    return dialogs;
}
CopySource*& runningCopySource() {
    static CopySource* source = nullptr;
    return source;
}
std::optional<QDate>& fixedToday() {
    static std::optional<QDate> date;
    return date;
}
} // namespace

CopySource* copySource() {
    return runningCopySource();
}

// The pointer is kept as given and nothing here deletes it, so whoever sets it has to reset it
// before the source goes away.
void setCopySource(CopySource* source) {
    runningCopySource() = source;
}

QDate today() {
    return fixedToday().value_or(QDate::currentDate());
}

void setToday(std::optional<QDate> date) {
    fixedToday() = date;
}

void setAskText(AskText ask) {
    installedAsk() = std::move(ask);
}

QString askText(const TextRequest& request) {
    // An installed function takes over both kinds of request, article codes included.
    if (installedAsk()) return installedAsk()(request);
    // An article code is asked in the program's one bar-code box, with its key filter.
    if (request.articleCode) return ui::inputCode();
    // Any other text in the program's one text input box, with its key filter and keys.
    return ui::TextPrompt::ask(request.caption, request.prompt, request.maxLength);
}

std::optional<double> askNumber() {
    const QString typed = askText({.caption = QStringLiteral("Ricerca per numero"),
                                   .prompt = QStringLiteral("Immettere numero da ricercare"),
                                   .maxLength = 5});
    if (typed.isEmpty()) return std::nullopt;
    return money::leadingNumber(typed);
}

// A second registration under the same name replaces the first. Names are matched with their case.
void registerLineDialog(const QString& className, LineDialog open) {
    lineDialogs().insert(className, std::move(open));
}

bool openLineDialog(const QString& className, LineTarget& target) {
    const auto it = lineDialogs().constFind(className);
    if (it == lineDialogs().cend()) return false;
    it.value()(target);
    return true;
}

} // namespace docframe
