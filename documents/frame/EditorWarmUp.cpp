#include "documents/frame/EditorWarmUp.h"

#include "documents/frame/DocumentKind.h"
#include "documents/frame/EditorPictures.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/SourcePlan.h"
#include "platform/ui/WarmUp.h"

#include <QSet>

#include <functional>
#include <vector>

namespace docframe {

QString headersOfYear(const DocumentKind& kind) {
    return QStringLiteral("Select * from [%1] where [%2] =? order by [%3]")
        .arg(kind.headerTable, kind.yearField, kind.numberField);
}

namespace {

// The frame's pictures, one a step: each draws in a font of its own.
bool drawPictures() {
    static const std::vector<std::function<void()>> pictures = {
        [] { pictures::currency(true); },
        [] { pictures::currency(false); },
        [] { pictures::documentState(false); },
        [] { pictures::documentState(true); },
        [] { pictures::lineButton(LineButton::FromQuote); },
        [] { pictures::lineButton(LineButton::FromOrder); },
        [] { pictures::lineButton(LineButton::FromDeliveryNote); },
        [] { pictures::lineButton(LineButton::DeleteAll); },
        [] { pictures::sortBy(false); },
        [] { pictures::sortBy(true); },
    };
    static size_t next = 0;
    if (next < pictures.size()) pictures[next++]();
    return next < pictures.size();
}

} // namespace

void warmUpEditor(const DocumentKind& kind) {
    static bool picturesAdded = false;
    if (!picturesAdded) {
        picturesAdded = true;
        ui::addWarmUpMaking(drawPictures);
    }
    // Once a kind, however often its editor is registered.
    static QSet<QString> planned;
    if (planned.contains(kind.headerTable)) return;
    planned.insert(kind.headerTable);
    ui::addWarmUpMaking([source = headersOfYear(kind)] {
        try {
            const db::DatabasePtr data = db::Database::open(QStringLiteral("ambrevo4.mdb"));
            db::keptPlan(*data, source);
        } catch (const db::DbError&) {
            // No data file, or one the editor will say is unreadable when it opens: nothing to plan.
        }
        return false;
    });
}

} // namespace docframe
