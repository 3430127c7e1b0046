/*
 * Tests the multi-language keywords module: a run reads tag lines from a settings file's [KEYML]
 * section, removes two-tab-indented keyword meta lines from the start page's head, and inserts the
 * stored tags, each behind four blanks, after the description line or else the viewport line.
 * Whole runs go through RunHarness and are checked by comparing the page and log line by line.
 * Other tests call DoKeywordsML directly on a hand-built RunContext. The editing side is driven
 * through ProjectDocument and its KeywordsMLSection and KeywordsSection. The expected pages are
 * built from fixture lines by the same removals and insertions the module is meant to make.
 */
#include "core/ProcessingRun.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/TextFiles.h"
#include "fixtures/FixtureSite.h"
#include "modules/seo/Keywords.h"
#include "support/RunHarness.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;
using Kind = RecordingDialogs::Kind;

// Each private slot is one test; QtTest feeds the rows of a slot ending in _data to the slot of
// the same name without that suffix.
class TestKeywords : public QObject
{
    Q_OBJECT
  private slots:
    void runOnFixtureSite_data();
    void runOnFixtureSite();
    void runOnInlineHead_data();
    void runOnInlineHead();
    void pageWithoutAnchorStaysUnchangedOnDisk();
    void secondCallInsertsTheTagsAgain();
    void failedWriteIsReportedAndTheRunGoesOn();
    void countZeroOrMissingStartPageWritesOpeningLinesOnly();
    void readCurrentKeywords_data();
    void readCurrentKeywords();
    void readInWithoutStartPageShowsErrorAndStaysDisabled();
    void composingTags();
    void keymlSaveAndReadRoundTrip();
    void emptyTagListErasesSection();
    void keySectionIsReadButNeverWritten();
    void saveAsTakesTheKeySectionAlong();
};

namespace
{

// The processed marker as a QString, so that it can be inserted into a list of page lines.
const QString kMarker = QString::fromLatin1(kProcessedMarker);

// Adds the indentation the module puts before each inserted tag; fourBlanks(QString()) gives a
// line of four blanks only.
QString fourBlanks(const QString& text)
{
    return QStringLiteral("    ") + text;
}

// The three tag strings serve both as KEYML values and, behind four blanks, as the lines expected
// on the page.
QString deTag()
{
    return QStringLiteral("<meta name=\"keywords\" lang=\"de\" content=\"Haus, Garten\" />");
}
QString enTag()
{
    return QStringLiteral("<meta name=\"keywords\" lang=\"en\" content=\"house, garden\" />");
}
QString frTag()
{
    return QStringLiteral("<meta name=\"keywords\" lang=\"fr\" content=\"maison, jardin\" />");
}

// Builds [KEYML] section text. Count defaults to the list size but can be forced, and null entries
// are skipped. For example, keymlSection({deTag(), QString()}, 2) yields Count=2 with only KML1,
// leaving KML2 absent.
QString keymlSection(const QStringList& values, int count = -1)
{
    QString text = QStringLiteral("[KEYML]\nCount=%1\n").arg(count < 0 ? values.size() : count);
    for (int i = 0; i < values.size(); ++i)
        if (!values.at(i).isNull())
            text += QStringLiteral("KML%1=%2\n").arg(i + 1).arg(values.at(i));
    return text;
}

// Returns the index of the first line that starts with the prefix, or -1. Matching on a prefix
// finds a meta line whatever attributes follow its name.
qsizetype indexOfLine(const QStringList& lines, const QString& start)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(start))
            return i;
    return -1;
}

// The head lines under test follow ten fixed lines, so the site's marker (the eleventh line)
// lands before them whatever they are; a keyword tag in the body follows the head.
QStringList inlinePage(const QStringList& headLines)
{
    QStringList lines{QStringLiteral("<!DOCTYPE html>"), QStringLiteral("<html lang=\"de\">"),
                      QStringLiteral("\t<head>"), QStringLiteral("\t\t<meta charset=\"utf-8\">"),
                      QStringLiteral("\t\t<title>Home</title>")};
    for (const char* script : {"a", "b", "c", "d", "e"})
        lines << QStringLiteral("\t\t<script src=\"%1.js\"></script>").arg(QLatin1String(script));
    lines << headLines;
    // The body's keyword line uses the same two tabs as the removable ones, so it can only survive
    // if the module's search ends with the head.
    lines << QStringLiteral("\t\t<link rel=\"stylesheet\" href=\"style/template.css\">")
          << QStringLiteral("\t</head>") << QStringLiteral("\t<body>")
          << QStringLiteral("\t\t<meta name=\"keywords\" content=\"in the body\" />")
          << QStringLiteral("\t</body>") << QStringLiteral("</html>");
    return lines;
}

// Inserts at index 10, directly after the ten fixed head lines. The list is taken by value, so the
// caller's list is not changed.
QStringList withMarker(QStringList lines)
{
    lines.insert(10, kMarker);
    return lines;
}

} // namespace

// Whole start page and whole log after a run on Pagora exports of both markups.
void TestKeywords::runOnFixtureSite_data()
{
    // release picks the fixture markup, description and viewport say whether the fixture has those
    // lines, section is the KEYML text, and inserted lists the tag values expected in order.
    QTest::addColumn<int>("release");
    QTest::addColumn<bool>("description");
    QTest::addColumn<bool>("viewport");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("inserted");
    QTest::addColumn<QString>("anchor"); // "description", "viewport" or "" for none

    const QStringList three{deTag(), enTag(), frTag()};
    // Each of the three layouts is run against both releases.
    for (int release : {12, 13}) {
        QTest::addRow("r%d: three tags after the description", release)
            << release << true << true << keymlSection(three) << three << QStringLiteral("description");
        QTest::addRow("r%d: no description, after the viewport", release)
            << release << false << true << keymlSection(three) << three << QStringLiteral("viewport");
        // With no anchor, the expected page keeps its original keyword line and the log gets no
        // removal or set entries.
        QTest::addRow("r%d: neither line, page unchanged", release)
            << release << false << false << keymlSection(three) << QStringList() << QString();
    }
    // Count=2 with no KML2 makes the second value empty, so a line of four blanks is expected
    // right below the first tag.
    QTest::newRow("r13: Count 2 with KML2 missing gives a line of four blanks")
        << 13 << true << true << keymlSection({deTag(), QString()}, 2) << QStringList{deTag(), QString()}
        << QStringLiteral("description");
    // A value that is not a meta tag is still inserted as written.
    QTest::newRow("r13: values are taken as the file holds them")
        << 13 << true << true << keymlSection({QStringLiteral("<!-- free text -->")})
        << QStringList{QStringLiteral("<!-- free text -->")} << QStringLiteral("description");
}

void TestKeywords::runOnFixtureSite()
{
    QFETCH(int, release);
    QFETCH(bool, description);
    QFETCH(bool, viewport);
    QFETCH(QString, section);
    QFETCH(QStringList, inserted);
    QFETCH(QString, anchor);

    RunHarness h;
    SiteOptions options;
    options.release = release;
    options.withDescriptionLine = description;
    options.withViewportLine = viewport;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site, options);
    const QString index = site + QStringLiteral("/index.html");
    const QString ini = h.writeProject(QStringLiteral("k.ini"), site, section);

    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);

    // Fixture page 0 plus the marker; the anchor branch below then edits this list into the
    // expected page.
    QStringList expected = withMarker(fixturePageLines(options, 0));
    // These seven header lines are the same in every run here; other tests skip them with mid(7).
    QStringList log{
        h.timeText() + QStringLiteral(" Start"),   QStringLiteral("Project Folder: ") + site,
        QStringLiteral("Project: site"),           h.timeText() + QStringLiteral(" BG-Path: "),
        QStringLiteral("Start KeywordsMultiLang"), QStringLiteral("    Project-Folder: ") + site + u'/',
        QStringLiteral("    File found: ") + index};
    if (!anchor.isEmpty()) {
        // The expected page is built by removing the fixture's keyword line, finding the anchor in
        // the shortened list, and inserting the tags after it in order. For example, with the
        // anchor at index a, three tags land at a+1, a+2 and a+3.
        const qsizetype keywords = indexOfLine(expected, QStringLiteral("\t\t<meta name=\"keywords\""));
        // Checking > 0 also rules out the -1 that indexOfLine returns when nothing matches.
        QVERIFY(keywords > 0);
        expected.removeAt(keywords);
        const qsizetype at = indexOfLine(expected, QStringLiteral("\t\t<meta name=\"") + anchor + u'"');
        QVERIFY(at > 0);
        for (qsizetype i = 0; i < inserted.size(); ++i)
            expected.insert(at + 1 + i, fourBlanks(inserted.at(i)));
        log << QStringLiteral("old Keywords removed")
            << QStringLiteral("KeywordsMultiLang set on ") + anchor + QStringLiteral(": ") + index;
    }
    log << QStringLiteral("Ready");

    QCOMPARE(RunHarness::pageLines(index), expected);
    QCOMPARE(RunHarness::logLines(result.logFile), log);
    // No row may raise any message box.
    QVERIFY(h.dialogs.boxes.empty());
    // Only the start page is changed.
    QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/page1.html")), fixturePageLines(options, 1));
}

// Which lines count as Pagora's: two tabs before the tag, inside the head only.
void TestKeywords::runOnInlineHead_data()
{
    // head lines go after the ten fixed lines, expectedHead is what they should turn into, removed
    // is the number of removal log entries, and anchor is the line the tag follows.
    QTest::addColumn<QStringList>("head");
    QTest::addColumn<QStringList>("expectedHead");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("anchor");

    const QString pagoraKeywords = QStringLiteral("\t\t<meta name=\"keywords\" content=\"alt\" />");
    const QString description = QStringLiteral("\t\t<meta name=\"description\" content=\"d\" />");
    const QString viewport = QStringLiteral("\t\t<meta name=\"viewport\" content=\"width=device-width\" />");
    const QString blankKeywords = QStringLiteral("    <meta name=\"keywords\" content=\"blank indented\" />");
    const QString blankDescription =
        QStringLiteral("    <meta name=\"description\" content=\"blank indented\" />");
    const QString tag = fourBlanks(deTag());

    // Consecutive keyword lines are both dropped, each giving its own log entry.
    QTest::newRow("two keyword lines in a row are both removed")
        << QStringList{pagoraKeywords, pagoraKeywords, description} << QStringList{description, tag} << 2
        << QStringLiteral("description");
    QTest::newRow("keyword line indented by blanks stays")
        << QStringList{blankKeywords, description} << QStringList{blankKeywords, description, tag} << 0
        << QStringLiteral("description");
    // A description indented by blanks is not taken as the anchor, so the tag goes after the
    // viewport instead.
    QTest::newRow("description indented by blanks is not recognised")
        << QStringList{pagoraKeywords, blankDescription, viewport}
        << QStringList{blankDescription, viewport, tag} << 1 << QStringLiteral("viewport");
    // The keyword line after the description is removed and the tag lands right after the
    // description, where that line stood.
    QTest::newRow("keyword line below the description is removed too")
        << QStringList{description, pagoraKeywords, viewport} << QStringList{description, tag, viewport} << 1
        << QStringLiteral("description");
}

void TestKeywords::runOnInlineHead()
{
    QFETCH(QStringList, head);
    QFETCH(QStringList, expectedHead);
    QFETCH(int, removed);
    QFETCH(QString, anchor);

    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    QDir().mkpath(site);
    const QString index = site + QStringLiteral("/index.html");
    // The page is written without the marker; the expected page below includes it after the run.
    writePageLines(index, inlinePage(head));
    const QString ini = h.writeProject(QStringLiteral("k.ini"), site, keymlSection({deTag()}));

    const RunResult result = h.runProject(ini);
    QCOMPARE(result.outcome, RunOutcome::Ready);

    // The keyword line in the body is past the head and stays.
    QCOMPARE(RunHarness::pageLines(index), withMarker(inlinePage(expectedHead)));
    // Skips the seven fixed header lines, leaving the module's own entries and Ready.
    QStringList log = RunHarness::logLines(result.logFile).mid(7);
    QStringList expectedLog;
    for (int i = 0; i < removed; ++i)
        expectedLog << QStringLiteral("old Keywords removed");
    expectedLog << QStringLiteral("KeywordsMultiLang set on ") + anchor + QStringLiteral(": ") + index
                << QStringLiteral("Ready");
    QCOMPARE(log, expectedLog);
}

void TestKeywords::pageWithoutAnchorStaysUnchangedOnDisk()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    QDir().mkpath(site);
    const QString index = site + QStringLiteral("/index.html");
    // The page has a removable keyword line but neither a description nor a viewport line, so
    // there is no anchor.
    writePageLines(
        index, withMarker(inlinePage({QStringLiteral("\t\t<meta name=\"keywords\" content=\"alt\" />")})));
    const QByteArray before = readFileBytes(index);

    const QString ini = h.writeProject(QStringLiteral("k.ini"), site, keymlSection({deTag()}));
    RunInputs inputs = h.inputsFor(ini, site);
    // The context gets the settings file and an open log before DoKeywordsML is called, because it
    // reads both from there.
    RunContext context(inputs, h.dialogs);
    context.ProjectIni = ProfileFile(ini);
    context.Log.create(h.path(QStringLiteral("Prot")), h.now);
    // The second argument matches the number of tags the section holds, here one.
    DoKeywordsML(index, 1, context);
    context.Log.close();

    // Byte equality shows the file was not rewritten at all, not merely rewritten with the same
    // lines.
    QCOMPARE(readFileBytes(index), before);
    // Nothing was removed on disk, so nothing is reported as removed.
    QCOMPARE(readFileBytes(context.Log.fileName()), QByteArray());
    QVERIFY(h.dialogs.boxes.empty());
}

// The lines the module inserts are not recognised on a second call, so two calls give two copies
// of the tags.
void TestKeywords::secondCallInsertsTheTagsAgain()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site);
    const QString index = site + QStringLiteral("/index.html");
    const QString ini = h.writeProject(QStringLiteral("k.ini"), site, keymlSection({deTag(), enTag()}));
    RunInputs inputs = h.inputsFor(ini, site);
    RunContext context(inputs, h.dialogs);
    context.ProjectIni = ProfileFile(ini);

    DoKeywordsML(index, 2, context);
    DoKeywordsML(index, 2, context);

    // No marker is expected, since only DoKeywordsML runs here.
    QStringList expected = fixturePageLines(SiteOptions{}, 0);
    const qsizetype keywords = indexOfLine(expected, QStringLiteral("\t\t<meta name=\"keywords\""));
    expected.removeAt(keywords);
    const qsizetype description = indexOfLine(expected, QStringLiteral("\t\t<meta name=\"description\""));
    // Our own lines begin with blanks, so the second call does not take them for Pagora's.
    expected.insert(description + 1, fourBlanks(enTag()));
    expected.insert(description + 1, fourBlanks(deTag()));
    expected.insert(description + 1, fourBlanks(enTag()));
    expected.insert(description + 1, fourBlanks(deTag()));
    QCOMPARE(RunHarness::pageLines(index), expected);
}

void TestKeywords::failedWriteIsReportedAndTheRunGoesOn()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site);
    const QString index = site + QStringLiteral("/index.html");
    // A robots section is added so that a later module shows up in the log, which proves the run
    // continued after the failure.
    const QString ini = h.writeProject(QStringLiteral("k.ini"), site,
                                       keymlSection({deTag()}) + QStringLiteral("[ROBOT]\nCreate=0\n"));
    // The site check writes the start page first; the keywords step's write is the second.
    int writes = 0;
    // The hook returns false to make a write fail. Because of &&, only writes to index.html paths
    // advance the counter: the first returns true, and the second reaches 2 and fails.
    setWriteFaultHookForTesting(
        [&](const QString& path) { return !(path.endsWith(QLatin1String("index.html")) && ++writes == 2); });
    const RunResult result = h.runProject(ini);
    // The empty hook is restored so that writes in later tests succeed.
    setWriteFaultHookForTesting({});

    QCOMPARE(result.outcome, RunOutcome::Ready);
    // The box text is the key name, then CR LF, then the message with the page path.
    const QString text =
        QStringLiteral("MsgErrorKeyML\r\nIn ") + index + QStringLiteral(" kann nicht geschrieben werden");
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::FunctionError);
    QCOMPARE(h.dialogs.boxes[0].operation, QStringLiteral("_DoKeywordsML"));
    QCOMPARE(h.dialogs.boxes[0].text, text);
    // Only the marker from the first, successful write is on the page; the keyword changes never
    // reached the disk.
    QCOMPARE(RunHarness::pageLines(index), withMarker(fixturePageLines(SiteOptions{}, 0)));
    // The log holds the same text (its CR LF splits it into two lines), then the next module.
    const QStringList log = RunHarness::logLines(result.logFile);
    QCOMPARE(
        log.mid(7),
        (QStringList{QStringLiteral("MsgErrorKeyML"),
                     QStringLiteral("In ") + index + QStringLiteral(" kann nicht geschrieben werden"),
                     QStringLiteral("robots Start"), QStringLiteral("robots End"), QStringLiteral("Ready")}));
}

void TestKeywords::countZeroOrMissingStartPageWritesOpeningLinesOnly()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site);
    // The settings file's folder names another place than the field: no start page there.
    const QString elsewhere = h.path(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    // Two passes: Count=0 in the real site folder, and one tag with a project folder that has no
    // start page. Both must log only the opening lines and Ready.
    for (const auto& [folder, section] :
         {std::pair{site, keymlSection({}, 0)}, std::pair{elsewhere, keymlSection({deTag()})}}) {
        // writeSettings sets ProjectFolder explicitly, which in the second pass differs from the
        // site folder given in the inputs.
        const QString ini = h.writeSettings(
            QStringLiteral("k.ini"), QStringLiteral("[GENERAL]\nProjectFolder=%1\n%2").arg(folder, section));
        // The fixture is rewritten on each pass so that the first pass cannot leave changes on the
        // page.
        writeFixtureSite(site);
        RunInputs inputs = h.inputsFor(ini, site);
        const RunResult result = h.run(inputs);
        QCOMPARE(result.outcome, RunOutcome::Ready);
        // Skipping four header lines leaves the module's lines. There is no "File found" line in
        // either case.
        QCOMPARE(
            RunHarness::logLines(result.logFile).mid(4),
            (QStringList{QStringLiteral("Start KeywordsMultiLang"),
                         QStringLiteral("    Project-Folder: ") + folder + u'/', QStringLiteral("Ready")}));
        QCOMPARE(RunHarness::pageLines(site + QStringLiteral("/index.html")),
                 withMarker(fixturePageLines(SiteOptions{}, 0)));
        h.now = h.now.addSecs(1);
    }
}

void TestKeywords::readCurrentKeywords_data()
{
    // Each row gives the head lines and the text ReadCurrentKeywords should return for them.
    QTest::addColumn<QStringList>("head");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Pagora's tag") << QStringList{QStringLiteral(
                                         "\t\t<meta name=\"keywords\" content=\"a, b, c\" />")}
                                  << QStringLiteral("a, b, c");
    QTest::newRow("without a blank before the close")
        << QStringList{QStringLiteral("\t\t<meta name=\"keywords\" content=\"a, b\"/>")}
        << QStringLiteral("a, b");
    // The second tag is the last one in the head and is the one read; its uppercase CONTENT="
    // prefix is still stripped, leaving a.
    QTest::newRow("letter case of the removed parts is ignored")
        << QStringList{QStringLiteral("<META NAME=\"keywords\" CONTENT=\"x\" />"),
                       QStringLiteral("\t\t<meta name=\"keywords\" CONTENT=\"a\" />")}
        << QStringLiteral("a");
    // For example, "a, b; c" is cut at the semicolon to "a, b".
    QTest::newRow("text after a semicolon is cut")
        << QStringList{QStringLiteral("\t\t<meta name=\"keywords\" content=\"a, b; c\" />")}
        << QStringLiteral("a, b");
    // &LT is removed regardless of case, so "a &LTb" becomes "a b".
    QTest::newRow("&lt is removed") << QStringList{QStringLiteral(
                                           "\t\t<meta name=\"keywords\" content=\"a &LTb\" />")}
                                    << QStringLiteral("a b");
    // The blank-indented tag is last and wins. With lang between name and content the prefix does
    // not match, so only the closing quote and /> are cut.
    QTest::newRow("the last tag in the head is shown")
        << QStringList{QStringLiteral("\t\t<meta name=\"keywords\" content=\"first\" />"),
                       QStringLiteral("    <meta name=\"keywords\" lang=\"de\" content=\"Haus\" />")}
        << QStringLiteral("<meta name=\"keywords\" lang=\"de\" content=\"Haus");
    // The lines are joined without their indentation and without a separator. The missing blank
    // stops the prefix from matching, and only the closing /> is dropped.
    QTest::newRow("tag over several lines keeps its beginning")
        << QStringList{QStringLiteral("\t\t<meta name=\"keywords\""),
                       QStringLiteral("\t\t\tcontent=\"a, b\""), QStringLiteral("\t\t\t/>")}
        << QStringLiteral("<meta name=\"keywords\"content=\"a, b\"");
    // Reading ends at the first tag close on the line.
    QTest::newRow("markup after the tag on its line is not shown")
        << QStringList{QStringLiteral(
               "\t\t<meta name=\"keywords\" content=\"a\" /><meta name=\"x\" content=\"y\" />")}
        << QStringLiteral("a");
    // Without a keyword tag in the head the result is a null string.
    QTest::newRow("no tag in the head")
        << QStringList{QStringLiteral("\t\t<meta name=\"description\" content=\"d\" />")} << QString();
}

void TestKeywords::readCurrentKeywords()
{
    QFETCH(QStringList, head);
    QFETCH(QString, expected);
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    QDir().mkpath(site);
    // The page's body also carries a keyword tag, which is past the head and ignored.
    writePageLines(site + QStringLiteral("/index.html"), inlinePage(head));

    QCOMPARE(ReadCurrentKeywords(site + QStringLiteral("/index.html")), expected);

    // The same reading through the editor: the read button fills currentKeywords and enables the
    // field.
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    doc.setProjectFolder(site);
    auto* keyml = doc.section<KeywordsMLSection>();
    QVERIFY(keyml);
    QVERIFY(keyml->sbtnReadKeywordsMLClick(doc));
    QCOMPARE(keyml->currentKeywords, expected);
    QVERIFY(keyml->currentKeywordsEnabled);
}

void TestKeywords::readInWithoutStartPageShowsErrorAndStaysDisabled()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("empty"));
    QDir().mkpath(site);
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    doc.setProjectFolder(site);
    h.dialogs.clear(); // the release detection's own box
    auto* keyml = doc.section<KeywordsMLSection>();
    keyml->currentKeywords = QStringLiteral("old");
    // With no start page the read fails, disables the field and shows exactly one error box naming
    // index.html.
    QVERIFY(!keyml->sbtnReadKeywordsMLClick(doc));
    QVERIFY(!keyml->currentKeywordsEnabled);
    QCOMPARE(h.dialogs.boxes.size(), size_t(1));
    QCOMPARE(h.dialogs.boxes[0].kind, Kind::Error);
    QVERIFY(h.dialogs.boxes[0].text.contains(QStringLiteral("index.html")));
}

void TestKeywords::composingTags()
{
    RunHarness h;
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    auto* keyml = doc.section<KeywordsMLSection>();
    QVERIFY(keyml);

    // Codes are lowercased and cut to five characters, so "DE-CHX" becomes "de-ch".
    QCOMPARE(KeywordsMLSection::normalizeLanguageCode(QStringLiteral("DE-CH")), QStringLiteral("de-ch"));
    QCOMPARE(KeywordsMLSection::normalizeLanguageCode(QStringLiteral("DE-CHX")), QStringLiteral("de-ch"));

    // The fields start disabled; adding needs both fields filled.
    QVERIFY(!keyml->fieldsEnabled);
    keyml->setLanguageCode(QStringLiteral("DE"));
    keyml->setKeywordsText(QStringLiteral("Haus, Garten"));
    // Filling both fields is not enough while the fields are still disabled.
    QVERIFY(!keyml->canAdd());
    // New enables the fields and clears both of them.
    keyml->actKeySLNew();
    QVERIFY(keyml->fieldsEnabled);
    QVERIFY(keyml->languageCode.isEmpty() && keyml->keywordsText.isEmpty());
    keyml->setLanguageCode(QStringLiteral("DE"));
    // Keywords made only of blanks count as empty, so adding is refused.
    keyml->setKeywordsText(QStringLiteral("   "));
    QVERIFY(!keyml->canAdd());
    // A refused OK leaves the section unchanged.
    QVERIFY(!keyml->actKeySLOK(doc));
    QVERIFY(!keyml->changed());
    keyml->setKeywordsText(QStringLiteral("Haus, Garten"));
    QVERIFY(keyml->canAdd());
    QVERIFY(keyml->actKeySLOK(doc));

    // "DE" is lowercased, so the composed tag equals deTag().
    QCOMPARE(keyml->tagLines, QStringList{deTag()});
    QVERIFY(keyml->changed());
    QVERIFY(doc.isModified());
    // The next tag starts empty.
    QVERIFY(keyml->languageCode.isEmpty() && keyml->keywordsText.isEmpty() && keyml->fieldsEnabled);
    // The free function gives the same format as adding through the section.
    QCOMPARE(composeKeywordTag(QStringLiteral("en"), QStringLiteral("house, garden")), enTag());
}

void TestKeywords::keymlSaveAndReadRoundTrip()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site);
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    doc.actIniNew();
    doc.setProjectFolder(site);
    auto* keyml = doc.section<KeywordsMLSection>();
    // The middle entry is empty, to check how blank list entries are saved.
    keyml->setTagLines(doc, {deTag(), QString(), enTag()});
    QVERIFY(doc.actIniSave());

    // Blank lines of the list are stored and counted.
    const ProfileFile file(doc.settingsPath());
    QCOMPARE(file.readInteger(QStringLiteral("KEYML"), QStringLiteral("Count")), 3);
    QCOMPARE(file.readString(QStringLiteral("KEYML"), QStringLiteral("KML1")), deTag());
    QCOMPARE(file.readString(QStringLiteral("KEYML"), QStringLiteral("KML2")), QString());
    QCOMPARE(file.readString(QStringLiteral("KEYML"), QStringLiteral("KML3")), enTag());
    // Saving clears the section's changed flag.
    QVERIFY(!keyml->changed());

    // Reading leaves them out and marks the keywords module in use.
    ProjectDocument reread(h.home(), h.dialogs, h.langFile());
    QVERIFY(reread.loadForRun(doc.settingsPath()));
    QCOMPARE(reread.section<KeywordsMLSection>()->tagLines, (QStringList{deTag(), enTag()}));
    QVERIFY(reread.inUse(4));
}

void TestKeywords::emptyTagListErasesSection()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site);
    const QString ini = h.writeProject(QStringLiteral("k.ini"), site, keymlSection({deTag()}));
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    QVERIFY(doc.openPath(ini));
    auto* keyml = doc.section<KeywordsMLSection>();
    QCOMPARE(keyml->tagLines, QStringList{deTag()});
    keyml->setTagLines(doc, {});
    QVERIFY(doc.actIniSave());
    // Saving an empty list removes the whole section instead of writing Count=0.
    QVERIFY(!ProfileFile(ini).sectionExists(QStringLiteral("KEYML")));

    // Without the section the run does not mention the module.
    const RunResult result = h.runProject(ini);
    // With no section, the run skips the keywords module entirely.
    QVERIFY(!RunHarness::logLines(result.logFile).contains(QStringLiteral("Start KeywordsMultiLang")));
}

void TestKeywords::keySectionIsReadButNeverWritten()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site);
    // KW2 holds only blanks.
    const QString ini = h.writeProject(QStringLiteral("k.ini"), site,
                                       QStringLiteral("[KEY]\nCount=3\nKW1=alpha\nKW2=  \nKW3=gamma\n"));
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    QVERIFY(doc.openPath(ini));
    auto* key = doc.section<KeywordsSection>();
    QVERIFY(key);
    // The blank entry is dropped on reading.
    QCOMPARE(key->keywords, (QStringList{QStringLiteral("alpha"), QStringLiteral("gamma")}));
    QVERIFY(doc.inUse(4));
    QCOMPARE(doc.navIndex(), 4);

    // Saving leaves the old list exactly as it stands, and the run ignores it.
    key->keywords = QStringList{QStringLiteral("changed")};
    // The section is flagged as changed so that saving has something to write, yet the file keeps
    // KW1 to KW3 with their original values.
    doc.markChanged(*key);
    QVERIFY(doc.actIniSave());
    const ProfileFile file(ini);
    QCOMPARE(file.keys(QStringLiteral("KEY")), (QStringList{QStringLiteral("Count"), QStringLiteral("KW1"),
                                                            QStringLiteral("KW2"), QStringLiteral("KW3")}));
    QCOMPARE(file.readString(QStringLiteral("KEY"), QStringLiteral("KW1")), QStringLiteral("alpha"));
    const RunResult result = h.runProject(ini);
    // After the header only Ready follows; no keyword module runs for this section.
    QCOMPARE(RunHarness::logLines(result.logFile).mid(4), QStringList{QStringLiteral("Ready")});
}

// Save As writes [KEY] from the list as read: Count 2, the blank dropped and gamma renumbered to
// KW2, unlike a plain save.
void TestKeywords::saveAsTakesTheKeySectionAlong()
{
    RunHarness h;
    const QString site = h.path(QStringLiteral("site"));
    writeFixtureSite(site);
    const QString ini = h.writeProject(QStringLiteral("k.ini"), site,
                                       QStringLiteral("[KEY]\nCount=3\nKW1=alpha\nKW2=  \nKW3=gamma\n"));
    ProjectDocument doc(h.home(), h.dialogs, h.langFile());
    QVERIFY(doc.openPath(ini));
    const QString copy = h.path(QStringLiteral("Ini/copy.ini"));
    // The callback returns the target path in place of a file dialog.
    QVERIFY(doc.actIniSaveAs([&](const QString&) { return copy; }));

    const ProfileFile file(copy);
    QCOMPARE(file.readInteger(QStringLiteral("KEY"), QStringLiteral("Count")), 2);
    QCOMPARE(file.readString(QStringLiteral("KEY"), QStringLiteral("KW1")), QStringLiteral("alpha"));
    QCOMPARE(file.readString(QStringLiteral("KEY"), QStringLiteral("KW2")), QStringLiteral("gamma"));
    ProjectDocument reread(h.home(), h.dialogs, h.langFile());
    QVERIFY(reread.loadForRun(copy));
    QCOMPARE(reread.section<KeywordsSection>()->keywords,
             (QStringList{QStringLiteral("alpha"), QStringLiteral("gamma")}));
    QVERIFY(reread.inUse(4));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestKeywords)
#include "tst_Keywords.moc"
