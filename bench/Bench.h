#pragma once

#include "platform/db/Database.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class QWindow;
struct sqlite3;

namespace db {
class Recordset;
}
namespace docframe {
struct DocumentKind;
}

namespace bench {

// One operation's medians: the program's way, the best plain SQLite query for the same answer, and
// the ratio of the two timed side by side.
struct Result {
    QString name;
    double ms = 0, raw = 0, ratio = 0;
    bool window = false; // a window opening: held to kWindowMs, not to the ratio
    double ownLimitMs = 0; // held to an aim of its own (in ms, 0 for none) instead of the ratio and kWindowMs
    bool ownAim = false;
    QString why; // why a row held to an aim of its own is not held to the ratio
    bool tooSmall = false; // a sample of one side lasted under kSampleMs: no ratio is drawn from it
};

// What a window opening or a search may take at most, in milliseconds.
inline constexpr double kWindowMs = 50;
// The longest an operation a user starts may leave its window without answering.
inline constexpr double kWaitMs = 100;
// The least a sample of either side of a row lasts: a quicker operation is run as often as that takes
// in each sample, so that no ratio comes from the clock's resolution.
inline constexpr double kSampleMs = 1;
// The most runs of an operation in one sample.
inline constexpr int kMaxRunsInSample = 10000;

// What longestWait() measures: the longest the window did not answer, and the operation's time.
struct Wait {
    double longest = 0, whole = 0;
};

// The benchmark run: every operation of every window is compared here and printed as
// "name | ms | raw ms | ratio".
class Bench {
public:
    explicit Bench(db::DatabasePtr database) : m_db(std::move(database)) {}

    db::DatabasePtr database() const { return m_db; }
    db::Database& d() const { return *m_db; }

    // Runs both once to warm the cache, then in pairs, at least `repeats` times and for quick
    // operations until about two seconds have passed; prints and keeps the medians. `warm`, for
    // sides that draw their rows (PairedDraws), is run untimed before each pair as often as a sample
    // runs each side, and reads the rows the pair will read (PairedDraws::warm()): both sides then
    // find them in memory, where otherwise the side that ran second found what the first had just read.
    void compare(const QString& name, int repeats, const std::function<void()>& op,
                 const std::function<void()>& raw, const std::function<void()>& warm = {});
    // A window opened to its first screen: `open` creates and shows it and returns when the event
    // loop is idle, `close` (not timed) closes it again. Both sides are timed in main-thread CPU time,
    // which a busy machine moves less than the clock. The window is held to kWindowMs; the plain
    // query that fills the same first screen is printed beside it.
    void compareWindow(const QString& name, int repeats, const std::function<void()>& open,
                       const std::function<void()>& close, const std::function<void()>& raw);
    // The same for an opening that times itself: `open` returns the main-thread CPU time it took (a
    // modal window is timed from the key that opens it to its first idle moment on screen, and closed
    // before its own loop returns).
    void compareTimedWindow(const QString& name, int repeats, const std::function<double()>& open,
                            const std::function<void()>& close, const std::function<void()>& raw);
    // Prints and keeps the medians of pairs timed by the caller, for an operation each run of which
    // needs an untimed preparation of its own: the k-th times of `ours` and `plain` are a pair (the plain
    // side's taken with sampleMs()). A row with a sample of its own side under kSampleMs is marked too
    // small to compare.
    void record(const QString& name, const std::vector<double>& ours, const std::vector<double>& plain);
    // A window opening timed elsewhere (in a process of its own): printed and held to kWindowMs;
    // `wallMs` is printed beside it.
    void addWindowResult(const QString& name, double ms, double wallMs);
    // An operation timed elsewhere (in processes of its own): printed and held to the ratio.
    void addResult(const QString& name, double ms, double raw, double ratio);
    // Holds the operation already timed under that name to an aim of its own instead of the ratio
    // and kWindowMs (a report laid out page by page does work no query does): at most `limitMs`
    // (0: printed only); `why` is printed beside it when its ratio is above 2.
    void holdToOwnAim(const QString& name, double limitMs, const QString& why = {});
    // An operation started from its window, timed by longestWait() in each run: the median longest
    // wait, held to kWaitMs, and the median whole time on a line of its own.
    void recordWaits(const QString& name, std::vector<Wait> runs);
    // Whether an operation of that name is to be timed (see setOnly).
    bool wanted(const QString& name) const;
    // Whether an operation run only on request is asked for by name (see setOnly).
    bool asked(const QString& name) const { return !m_only.isEmpty() && wanted(name); }
    // Times only the operations whose name holds `text` (all when empty).
    void setOnly(const QString& text) { m_only = text; }
    // Prints every operation above 2 (one held to another aim with that aim and why), then "worst
    // ratio: R (operation)" of those held to the ratio, then the windows and the operations above
    // kWindowMs.
    void printWorst() const;
    const QList<Result>& results() const { return m_results; }

private:
    enum class Clock { Wall, Thread };
    // Prints a row: its medians and ratio, or that it is too small to compare.
    static void printResult(const Result& r);
    // `op` returns the time it took on `clock`.
    void run(const QString& name, int repeats, Clock clock, const std::function<double()>& op,
             const std::function<void()>& after, const std::function<void()>& raw,
             const std::function<void()>& warm = {});

    db::DatabasePtr m_db;
    QList<Result> m_results;
    QString m_only;
};

// Random values both sides of an operation draw alike: each side has its own generator with the
// same seed, so the k-th run of either side uses the k-th value, whichever side of a pair runs first.
// The rows a pair reads are read beforehand, untimed, through a third generator of the same seed
// (Bench::compare's `warm`), so that the side that runs second does not find in memory what the first
// has just read there.
class PairedDraws {
public:
    explicit PairedDraws(quint32 seed) : m_ours(seed), m_plain(seed), m_warm(seed) {}
    QRandomGenerator& ours() { return m_ours; }
    QRandomGenerator& plain() { return m_plain; }
    QRandomGenerator& warm() { return m_warm; }

private:
    QRandomGenerator m_ours, m_plain, m_warm;
};

// The CPU time the calling thread has used, in milliseconds.
double threadMs();
// Makes `window` the program's active window, as a user's click on it does: its shortcuts answer and
// keyWindow() is its own. On a display without a window manager the platform may keep the focus where
// another process last put it; the window is then made active inside the program.
void takeFocus(QWidget* window);
// The window a user's key goes to: the modal window on top, else the program's active window, else
// its main window. Keys are sent there, never to the platform's focus window, which is none while
// another process (a bench started for a first opening) holds the display's focus or has left none.
QWindow* keyWindow();
// The clock's time of one run of `f`, run as often as makes at least kSampleMs (on the thread's CPU
// clock when `thread`); for the plain side of a row timed by its caller.
double sampleMs(const std::function<void()>& f, bool thread = false);
// Steps a raw query to the end, reading every column of every row; the number of rows.
int rawRows(db::Database& d, const QString& sql, const QVariantList& params = {});
// What a list shows in plain SQLite: how many rows it holds (its scroll bar) and the first 40.
void rawScreenful(db::Database& d, const QString& sql, const QVariantList& params = {});
// A second connection on the file of `database` with nothing of the program's on it but the
// collation the file's indexes are built with and the program's cache and memory-map settings:
// SQLite's own functions, its LIKE among them, are timed there.
class PlainConnection {
public:
    explicit PlainConnection(const db::Database& database);
    ~PlainConnection();
    PlainConnection(const PlainConnection&) = delete;
    PlainConnection& operator=(const PlainConnection&) = delete;
    // rawRows and rawScreenful on this connection, without parameters.
    int rows(const QString& sql) const;
    void screenful(const QString& sql) const;

private:
    sqlite3* m_handle = nullptr;
};
// Of plain forms that give the same answer, the one that takes least time here (each run a few
// times): the best plain query is timed, whichever SQLite runs faster on this data.
std::function<void()> fastest(const QList<std::function<void()>>& forms);
// The plain search of the articles whose description holds "caffè ottone" (`also` adds to the
// condition), first screen in code order: the fastest of SQLite's own LIKE on a plain connection and
// instr() over the lower-cased description.
std::function<void()> wordSearch(db::Database& d, const QString& also);
// Reads every column of `count` rows of the set from `first`.
void readRows(const db::Recordset& rs, int first, int count);
// The longest time the user-interface thread handles no event while `run` goes on (an operation
// started from its window that returns when it has ended, its messages scripted): a timer ticks
// every millisecond meanwhile, and the longest gap between ticks, the first and the last included,
// is the longest the user waits for the window to answer.
Wait longestWait(const std::function<void()>& run);

// The operations of one document editor, each named "<label>...", over the kind's tables and the
// data Generator made: always the window opened on `year` showing its last document and the lines of
// one document; then, on the year's last document (the one with kBigDocumentLines lines), those the
// editor offers: adding the article with a code given (rolled back), the VAT summary, the closing
// (stock, the stored summary total and, when `postingKey` names the key of the register rows, "id
// fattura" or "id ricevuta", the register and cash-book rows the editor window writes; rolled back).
struct EditorOperations {
    bool addByCode = false;
    bool summary = false;
    bool closing = false;
    QString postingKey;
    bool dueDates = false; // the register row carries the header's due dates (the invoice)
};

class MainWindow;

// A document editor open offscreen inside a main window, as the user has it, on the year's last
// document; the windows' questions get their default answer. Closed again when it goes.
class EditorWindow {
public:
    EditorWindow(const QString& className, int year);
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;
    QWidget* widget() const { return m_editor; }
    // The editor's closing command on the document shown, its question answered Ok.
    void closeShown();

private:
    std::unique_ptr<MainWindow> m_main;
    QString m_className;
    QWidget* m_editor = nullptr;
};
void editorOperations(Bench& b, const docframe::DocumentKind& kind, const QString& label, int year,
                      const EditorOperations& which);
// The receipt `id` laid out by the receipt's print layout.
void receiptLayout(Bench& b, qint64 id);
// The year's last document of a kind: the one with kBigDocumentLines lines.
qint64 lastOfYear(db::Database& d, const docframe::DocumentKind& kind, int year);

// The operations of each group of windows, over the data Generator made.
void customerOperations(Bench& b);
void articleOperations(Bench& b);
void invoiceOperations(Bench& b);
void accountOperations(Bench& b);
void receiptOperations(Bench& b);
void pickerOperations(Bench& b);
void deliveryNoteOperations(Bench& b);
void quoteOperations(Bench& b);
void orderOperations(Bench& b);
void copyOperations(Bench& b);
void importOperations(Bench& b);
void cardOperations(Bench& b);
void statisticsOperations(Bench& b);
void stockOperations(Bench& b);
void labelOperations(Bench& b);
void reportOperations(Bench& b);
void reportFileOperations(Bench& b);
void windowOperations(Bench& b);
void asideListOperations(Bench& b);
// Only when asked for by name: rounds of opening and closing the big windows and reading previews to
// their last page (AMBREVO_BENCH_ROUNDS of them, 1 unless set), the resident memory after each.
void roundsOperation(Bench& b);
// The program started to its main window, against a trivial Qt Widgets window.
void startupOperation(Bench& b);

} // namespace bench
