#include "network_play.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

std::unique_ptr<NetworkPlay> LoadNetworkPlay(MatchWindow& window, const NetworkSettings& settings, QString& error)
{
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral(ZALPOGRAD_NETWORK_MODULE);
    for (const QString& dir : {programDir, programDir + QStringLiteral("/" ZALPOGRAD_NETWORK_DIR)}) {
        const QString path = dir + QLatin1Char('/') + name;
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path);
        // Every symbol bound now: a module that does not fit the program fails
        // here, with the reason, not in the middle of a match.
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        const auto factory = reinterpret_cast<NetworkPlayFactory>(module.resolve(NetworkPlayEntry));
        if (!factory) {
            error = module.errorString();
            return nullptr;
        }
        return std::unique_ptr<NetworkPlay>(factory(window, settings));
    }
    error = QStringLiteral("%1 is not installed beside the program").arg(name);
    return nullptr;
}
