/*
 * Fills in the configuration for tables that hold a description and a comment. The columns
 * descrizione and commento are fixed here for both the edit fields and the grid, so the table must
 * have both.
 */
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
        {.label = QStringLiteral("Descrizione"),
         .column = QStringLiteral("descrizione"),
         .maxLength = descriptionLength,
         .widthTwips = 4695},
        {.label = commentLabel, .column = QStringLiteral("commento"), .maxLength = 25, .widthTwips = 3375},
    };
    // Cut to whole twips, with the second column taking the remainder, so the two widths add up to
    // 5700: a share of 0.75 gives 4275 and 1425. The share must lie between 0 and 1, or one width
    // turns negative.
    const int first = int(GridColumnsTwips * descriptionShare);
    config.grid = {
        {.column = QStringLiteral("descrizione"),
         .title = QStringLiteral("Descrizione"),
         .widthTwips = first},
        {.column = QStringLiteral("commento"), .title = commentTitle, .widthTwips = GridColumnsTwips - first},
    };
    return config;
}

} // namespace tables
