#pragma once

#include "platform/db/Database.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The rows a query gives, in its order, each as field name -> stored value (Null as an invalid
// QVariant): what a test compares after an operation has written them.
QList<QVariantMap> storedRows(const db::DatabasePtr& db, const QString& sql, const QVariantList& params = {});

// A stored value as a test writes it: "NULL", a number in its shortest form, or the text.
QString storedText(const QVariant& value);
// Everything a file holds: every definition (type, name, text) and every row of every table, in a
// fixed order, so that two files holding the same compare equal.
QStringList fileSnapshot(db::Database& d);
