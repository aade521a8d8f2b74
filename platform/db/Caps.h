#pragma once

// The sizes the data layer reads and keeps by, in one place (platform/db/README.md says who uses each).
namespace db::caps {

// Row ids one statement reads when a big record set reads its ids in pages.
inline constexpr int kKeyPage = 256;
// Rows one statement reads with their values: a screenful.
inline constexpr int kRowBlock = 40;
// Row ids read on opening a set: whether it holds a row, and its first.
inline constexpr int kFirstPage = 1;
// A set just opened and counted of at most this many rows is read whole in one read.
inline constexpr int kSmallSet = 64;
// Ids a set looks a row up among by walking them; a set with more keeps a map of the ids it has read.
inline constexpr int kWalkedIds = kKeyPage;
// Places of rows (after a find) a big set counts before it reads all its ids instead: every key of
// a type-ahead asks for one. Each is counted from the nearest row placed before, so the first ones
// walk the most; past this many, one read of the ids answers every later one at once.
inline constexpr int kCountedPositions = 32;
// Rows a record set keeps read; past it, it forgets them all and reads again as asked.
inline constexpr int kCachedRows = 4096;
// Prepared statements, record-set plans and "like" plans a connection keeps; past it, it starts afresh.
inline constexpr int kKeptStatements = 500;
inline constexpr int kKeptPlans = 500;
inline constexpr int kKeptLikePlans = 500;
// Counts of record sources kept while the file is unchanged (a handful of lists are open at a time),
// and the fewest rows a count must have to be kept.
inline constexpr int kKeptCounts = 64;
inline constexpr int kKeptCountRows = 1000;
// Dialect texts whose SQLite translation is kept; past it, it starts afresh.
inline constexpr int kKeptTranslations = 2000;
// "?" parameters a statement's plan is asked about as a search by a typed beginning.
inline constexpr int kPlannedLikeParameters = 64;

} // namespace db::caps
