#pragma once

#include "platform/db/Database.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

// The rows a query gives, in its order, each as field name -> stored value (Null as an invalid
// QVariant): what a test compares after an operation has written them.
QList<QVariantMap> storedRows(const db::DatabasePtr& db, const QString& sql, const QVariantList& params = {});
