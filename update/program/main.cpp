// TalmexLiveUpdate: checks the publisher's update list for a newer package of itself, of one
// product and of the product's extraction package, and downloads and runs or saves what is newer.
#include "platform/system/TerminationSignals.h"
#include "platform/ui/Translations.h"
#include "update/program/MissingItalianTexts.h"
#include "update/program/frmDownload.h"
#include "update/shared/IniFile.h"
#include "update/shared/Texts.h"

#include <QApplication>
#include <QDir>
#include <QHostInfo>
#include <QStandardPaths>

namespace {

// The local computer's address: the last one its host name resolves to, or empty.
QString LocalIpAddress() {
    const QList<QHostAddress> addresses = QHostInfo::fromName(QHostInfo::localHostName()).addresses();
    return addresses.isEmpty() ? QString() : addresses.last().toString();
}

bool IsOnline() {
    const QString address = LocalIpAddress();
    return !address.isEmpty() && !QHostAddress(address).isLoopback();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("TalmexLiveUpdate"));
    app.setApplicationDisplayName(liveupdate::serviceTitle());
    app.setQuitOnLastWindowClosed(false);
    ui::installItalianTranslations(app);
    MissingItalianTexts missingTexts;
    QCoreApplication::installTranslator(&missingTexts);

    const QString programFolder = QCoreApplication::applicationDirPath();
    frmDownload window({
        .arguments = app.arguments().mid(1),
        .programFile = QCoreApplication::applicationFilePath(),
        .dataFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                          .filePath(QStringLiteral("TalmexLiveUpdate")),
        .publicKeyFile = QDir(programFolder).filePath(QStringLiteral("TalmexLiveUpdate.pub")),
        .iniFile = liveupdate::IniFile::updateIniPath(),
        .isOnline = IsOnline,
    });
    QObject::connect(&window, &frmDownload::runEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Ended by the system, the run ends as by the cancel button: no half-downloaded package stays.
    sys::TerminationSignals ending;
    QObject::connect(&ending, &sys::TerminationSignals::endRequested, &window, &frmDownload::terminate);
    window.show();
    return app.exec();
}
