#include "tables/LookupTableConfig.h"

namespace tables {

namespace {

// The two columns of the grid share its width less the row selector and the scroll bar.
constexpr int GridColumnsTwips = 5700;

} // namespace

LookupTableConfig LookupTableConfig::descriptionTable(const QString& caption, const QString& table,
                                                      const QString& reportFile, int descriptionLength,
                                                      const QString& commentLabel,
                                                      const QString& commentTitle, double descriptionShare) {
    LookupTableConfig config;
    config.caption = caption;
    config.table = table;
    config.reportFile = reportFile;
    config.fields = {
        {QStringLiteral("Descrizione"), QStringLiteral("descrizione"), descriptionLength, 4695},
        {commentLabel, QStringLiteral("commento"), 25, 3375},
    };
    const int first = int(GridColumnsTwips * descriptionShare);
    config.grid = {
        {QStringLiteral("descrizione"), QStringLiteral("Descrizione"), first},
        {QStringLiteral("commento"), commentTitle, GridColumnsTwips - first},
    };
    return config;
}

} // namespace tables
