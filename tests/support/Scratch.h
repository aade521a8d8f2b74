#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh working folder for one test: the process works in it while the object lives, and
// every database connection is forgotten when it goes, so no test sees another's files.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Copies a file of the program's resources (reports, tips) into the folder.
    void copyResource(const QString& relativePath) const;
    static QString resourcesFolder();

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
