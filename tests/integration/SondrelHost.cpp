#include "app/SondrelApp.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(SondrelPlugin)

// The program itself (the sondrel executable's own entry, with its application object, platform,
// signals and end) over the services, folders and settings that a test names on the command line:
//   --deepgram URL --openrouter URL   the two services' base URLs
//   --data FOLDER --kept FOLDER       the history store's folder and the kept recordings' folder
//   --settings FILE                   the settings file
//   --audio-server ADDRESS            libpulse's address of the audio server
// Recordings go to the temporary folder, $TMPDIR.
int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    const QCommandLineOption deepgram(QStringLiteral("deepgram"), {}, QStringLiteral("url"));
    const QCommandLineOption openRouter(QStringLiteral("openrouter"), {}, QStringLiteral("url"));
    const QCommandLineOption data(QStringLiteral("data"), {}, QStringLiteral("folder"));
    const QCommandLineOption kept(QStringLiteral("kept"), {}, QStringLiteral("folder"));
    const QCommandLineOption settings(QStringLiteral("settings"), {}, QStringLiteral("file"));
    const QCommandLineOption audioServer(QStringLiteral("audio-server"), {}, QStringLiteral("address"));
    parser.addOptions({deepgram, openRouter, data, kept, settings, audioServer});
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 2;
    }
    for (const QCommandLineOption& required : {deepgram, openRouter, data, kept, settings, audioServer}) {
        if (!parser.isSet(required)) {
            std::fprintf(stderr, "--%s is missing\n", qPrintable(required.names().first()));
            return 2;
        }
    }
    return SondrelApp::main(argc, argv,
                            {.settingsFile = parser.value(settings), .audioServer = parser.value(audioServer).toUtf8()},
                            {.deepgramBaseURL = parser.value(deepgram),
                             .openRouterBaseURL = parser.value(openRouter),
                             .databaseFolder = parser.value(data),
                             .keptRecordingsFolder = parser.value(kept)});
}
