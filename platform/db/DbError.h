#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// Engine error numbers that windows test for.
namespace err {
constexpr int NoCurrentRecord = 3021; // no current row (empty set, after Delete, past BOF/EOF)
constexpr int DuplicateKey = 3022;    // a unique index would hold the same value twice
constexpr int ReadOnly = 3027;        // the record set cannot be written
constexpr int NotInEditMode = 3020;   // Update without AddNew or Edit
constexpr int FileNotDatabase = 3049; // the file is not a database or is damaged
constexpr int FileNotFound = 3024;    // the database file does not exist
constexpr int FileLocked = 3045;      // the file is held by another program
constexpr int FileReadOnly = 3051;    // the file or its folder cannot be written
constexpr int DiskFull = 3026;        // no room left on the disk that holds the file
constexpr int DiskError = 3043;       // the disk could not read or write the file
constexpr int SyntaxError = 3075;     // an SQL text or criterion the engine cannot read
constexpr int MissingTable = 3078;    // no table or query of that name
constexpr int FieldNotFound = 3265;   // no field of that name in the set
constexpr int FieldTooSmall = 3163;   // the text is longer than the field's width
constexpr int TypeMismatch = 3421;    // a value the field's type refuses ("abc" into a number)
constexpr int RecordDeleted = 3167;   // the current row has been deleted
constexpr int Locked = 3260;          // the database is busy
constexpr int NumericOverflow = 3349; // a number the field cannot hold
constexpr int Generic = 3000;         // anything else the engine reports
} // namespace err

// An error of the database layer, carrying the engine number the windows trap and an Italian text.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& text);
    int number() const { return m_number; }
    QString text() const { return m_text; }

private:
    int m_number;
    QString m_text;
};

} // namespace db
