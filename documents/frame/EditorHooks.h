#pragma once

#include <QtGlobal>

namespace docframe {

// The points where a kind's editor changes the frame's flow, each with the frame's default (nothing
// done, or yes). A kind overrides the few it needs.
class EditorHooks {
public:
    virtual ~EditorHooks() = default;

protected:
    virtual void afterBuild() {}                            // extra controls and wiring
    virtual void afterShow() {}                             // after a stored header is shown
    virtual void afterClear() {}                            // after the header is cleared
    virtual void afterNew() {}                              // New has cleared the header
    virtual bool tabOffered(int tab) const { return true; } // for a stored document
    virtual bool checkFirst() { return true; }              // Save: before the date checks
    virtual bool checkAfterDefaults() { return true; }      // Save: after the empty boxes got their defaults
    virtual void onTabEntered(int tab) {}
    virtual bool stockOnClose() const { return false; }
    virtual void postings(qint64 id) {}                // inside the closing transaction
    virtual bool checkBeforeClosing() { return true; } // after the guards, before the question
    virtual bool checkBeforePrint() { return true; }
    virtual void printHook(bool preview) {} // printing of a kind without report files
};

} // namespace docframe
