/*
 * Builds a throwaway program folder in a QTemporaryDir with Ini, Prot, Temp, Print and Update
 * subfolders, plus a language file whose MESSAGES keys are copied from the shipped file found
 * through BRINDLE_TEST_DATA and map to themselves. The constructor pins German as the default
 * locale, and the destructor restores the system locale. inputsFor fills RunInputs for this folder
 * with the clock frozen at now, and run and runProject pass those inputs with the shared
 * RecordingDialogs to actStartProjectExecute.
 */
#include "RunHarness.h"

#include "core/LocaleStamp.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace brindle::test {

RunHarness::RunHarness()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char* sub : {"Ini", "Prot", "Temp", "Print", "Update"})
        QDir(m_dir.path()).mkpath(QLatin1String(sub));
    // Every key of the shipped language file reads as its own name, so tests can assert
    // which message a box showed.
    const QString shipped = qEnvironmentVariable("BRINDLE_TEST_DATA") + QStringLiteral("/Brindle_EN.lng");
    const ProfileFile source(shipped);
    QString text = QStringLiteral("[MESSAGES]\r\n");
    for (const QString& key : source.keys(QStringLiteral("MESSAGES")))
        text += key + u'=' + key + QStringLiteral("\r\n");
    writeFileAtomically(langFile(), text.toUtf8());
}

RunHarness::~RunHarness()
{
    QLocale::setDefault(QLocale::system());
}

QString RunHarness::home() const
{
    return m_dir.path() + u'/';
}

QString RunHarness::langFile() const
{
    return home() + QStringLiteral("Brindle_EN.lng");
}

QString RunHarness::writeSettings(const QString& fileName, const QString& iniText) const
{
    const QString path = home() + QStringLiteral("Ini/") + fileName;
    QString text = iniText;
    // CR LF is first collapsed to LF and then every LF is widened, so mixed input never gets a
    // doubled CR: "a\r\nb\n" becomes "a\nb\n" and then "a\r\nb\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    writeFileAtomically(path, text.toUtf8());
    return path;
}

QString RunHarness::writeProject(const QString& fileName, const QString& projectFolder,
                                 const QString& extraSections) const
{
    return writeSettings(fileName, QStringLiteral("[GENERAL]\nProjectFolder=%1\nOpenInBrowser=0\n%2")
                                       .arg(projectFolder, extraSections));
}

RunInputs RunHarness::inputsFor(const QString& settingsPath, const QString& projectFolderField, int release) const
{
    RunInputs inputs;
    inputs.settingsPath = settingsPath;
    inputs.projectFolderField = projectFolderField;
    inputs.batch = true;
    inputs.programFolder = home();
    inputs.langFile = langFile();
    inputs.release = release;
    // The lambda captures a copy of now, so changing now after this call does not move the clock
    // of inputs already built.
    const QDateTime fixed = now;
    inputs.now = [fixed] { return fixed; };
    return inputs;
}

RunResult RunHarness::run(const RunInputs& inputs)
{
    return actStartProjectExecute(inputs, dialogs);
}

RunResult RunHarness::runProject(const QString& settingsPath, bool batch)
{
    ProjectDocument document(home(), dialogs, langFile());
    document.loadForRun(settingsPath);
    RunInputs inputs = inputsFor(settingsPath, document.projectFolder(), document.release());
    inputs.batch = batch;
    inputs.openInBrowser = document.openInBrowser();
    // The address of the stack-local document is only valid until runProject returns, which covers
    // the whole actStartProjectExecute call.
    inputs.document = &document;
    return actStartProjectExecute(inputs, dialogs);
}

QStringList RunHarness::logLines(const QString& logFile)
{
    if (logFile.isEmpty())
        return {};
    QFile f(logFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // Dropping the final CR LF keeps split from adding an empty last element, so "a\r\nb\r\n"
    // gives ["a", "b"]; an empty file still yields one empty string.
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

QStringList RunHarness::pageLines(const QString& pagePath)
{
    return readPageLines(pagePath);
}

QString RunHarness::timeText() const
{
    return localeDateTimeText(now);
}

} // namespace brindle::test
