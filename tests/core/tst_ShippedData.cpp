/*
 * Checks the shipped data folder under BRINDLE_SOURCE_DIR against what the program expects of it.
 * It checks that the language files carry every message key exactly once, as UTF-8, and that texts
 * placed right against paths begin or end with something other than a letter or digit. It also
 * checks that the application settings offer only languages that have files. For the tab and
 * back-to-top templates, it checks that each CSS placeholder sits in the rule and property where
 * the filled-in value belongs. One test fills the tab style sheet, runs the shared script in a
 * headless browser, clicks a tab and reads back which tab and panel show. A last check makes sure
 * the up-arrow picture loads and looks like a light arrow on a clear ground.
 */
#include "core/ProfileFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>
#include <QtTest>

using namespace brindle;
using brindle::test::TempDir;

namespace
{

// Every key the program looks up in section MESSAGES. A key that a language file lacks
// gives an empty message box, so both shipped languages must carry all of them.
const char* const kMessageKeys[] = {
    "MsgAlreadyEditedByPGR",
    "MsgBTTImgOriginal",
    "MsgBatch01",
    "MsgBatch02",
    "MsgBatch03",
    "MsgBatch04",
    "MsgBatch05",
    "MsgBatchDelete",
    "MsgBatchNew",
    "MsgBatchSaveNew",
    "MsgBatchSavePrompt",
    "MsgCanFileNotOpen",
    "MsgCheckEditPGR",
    "MsgCreatedWith",
    "MsgCreatedWithRel",
    "MsgDL01",
    "MsgDL02",
    "MsgDLEmptyProgname",
    "MsgEARBTT",
    "MsgEARBTT_CopyError",
    "MsgEARBTT_DiffDest",
    "MsgEARBTT_ErrorInt",
    "MsgEARBTT_FileNotFound",
    "MsgEARBTT_NoImg",
    "MsgEARBTT_OK",
    "MsgEARBTT_What1",
    "MsgEARBTT_What2",
    "MsgEARBTT_What3",
    "MsgEARBTT_What4",
    "MsgEARBTT_What5",
    "MsgEARBTT_What6",
    "MsgEARBTT_What7",
    "MsgEARBTT_What8",
    "MsgEARTabsRD",
    "MsgEARTabsRD_Error2Tabs",
    "MsgEARTabsRD_What1",
    "MsgEARTabsRD_What2",
    "MsgEARTabsRD_What3",
    "MsgEARTabsRD_What4",
    "MsgEARTabsRD_What5",
    "MsgEARTabsRD_What6",
    "MsgEARTabsRD_What7",
    "MsgEARTabsRD_What8",
    "MsgEARTabsRD_What9",
    "MsgEaRTabsRD_Delete",
    "MsgEaRTabsRD_Name",
    "MsgEaRTabsRD_NameCaption",
    "MsgEaRTabsRD_NamePrompt",
    "MsgError",
    "MsgErrorBTT",
    "MsgErrorBTTCSS",
    "MsgErrorDL01",
    "MsgErrorDL02",
    "MsgErrorDestSrc",
    "MsgErrorEaRTabsRD_NotSaved",
    "MsgErrorEaRTabsRD_WrongName",
    "MsgErrorEditedByBrindle",
    "MsgErrorFooter",
    "MsgErrorGeneral",
    "MsgErrorHeader",
    "MsgErrorKeyML",
    "MsgErrorNSCR",
    "MsgErrorNSCR3",
    "MsgErrorNSCR4",
    "MsgErrorNSCR5",
    "MsgErrorNSCR6",
    "MsgErrorNoExtensions",
    "MsgErrorNoIndexhtml",
    "MsgErrorOnSave",
    "MsgErrorProject1",
    "MsgErrorProject2",
    "MsgErrorRelease",
    "MsgErrorRobot",
    "MsgErrorSaveIni",
    "MsgErrorTable1",
    "MsgErrorTable2",
    "MsgErrorTabs",
    "MsgErrorTabsRD",
    "MsgErrorTabsRDReady2",
    "MsgErrorTabsRDSaveProp",
    "MsgErrorTabsSaveProp",
    "MsgErrorUpdate",
    "MsgFile1",
    "MsgFile3",
    "MsgFile5",
    "MsgFile6",
    "MsgFile7",
    "MsgFile8",
    "MsgFile9",
    "MsgFolder1",
    "MsgFolder2",
    "MsgItem",
    "MsgItemNotEdit",
    "MsgItemNotEdit2",
    "MsgMenuItemClick1",
    "MsgMenuItemClick2",
    "MsgMenuNoItems",
    "MsgNew",
    "MsgPV01",
    "MsgPVBrowser1",
    "MsgPVBrowserSliderOff",
    "MsgPVBrowserSliderOn",
    "MsgPrint",
    "MsgProjectLinkTip1",
    "MsgProjectLinkTip2",
    "MsgProjectLinkTip3",
    "MsgQuestionDelEntry",
    "MsgQuestionDelLogs",
    "MsgQuestionDelRobot",
    "MsgQuestionSaveChanges",
    "MsgSearchNotFound",
    "MsgTabPropsSaveError",
    "MsgTabPropsTitle",
    "MsgTabRDPropsSaveError",
    "MsgTabRDPropsTitle",
    "MsgTable1",
    "MsgTable2",
    "MsgTable3",
    "MsgTable4",
    "MsgTable5",
    "MsgTable6",
    "MsgTable7",
    "MsgTable8",
    "MsgTable9",
    "MsgTable10",
    "MsgTabsNoPages",
    "MsgTabsRDNoPages",
    "MsgTabsRDReady2OK",
    "MsgTabsTitle1",
    "MsgTabsTitle2",
    "MsgTipMarkEntry",
    "MsgTo",
    "MsgUpdAktRelease",
    "MsgUpdError2",
    "MsgUpdError3",
    "MsgUpdReleaseDate",
    "MsgUpdReleaseInstall",
    "MsgUpdReleaseNew",
    "MsgUpdateDownloadReady1",
    "MsgUpdateDownloadReady2",
    "MsgPGR",
    "MsgPGR2",
    "MsgPGR3",
    "Msg_ReadyCaption",
    "Msg_SM_Lang",
    "Msg_SM_URL",
};

// The shipped languages. Each must have a matching "Brindle_<code>.lng" file.
const QStringList kLanguages = {QStringLiteral("DE"), QStringLiteral("EN")};

QString dataDir()
{
    // With the variable unset this yields just "/data", which is why `initTestCase` stops the run
    // first.
    return qEnvironmentVariable("BRINDLE_SOURCE_DIR") + QStringLiteral("/data");
}

QString dataFile(const QString& relative)
{
    // Joins a path relative to the data folder.
    return dataDir() + u'/' + relative;
}

QString languageFile(const QString& code)
{
    return dataFile(QStringLiteral("Brindle_") + code + QStringLiteral(".lng"));
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so callers see missing files as empty
    // content.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool isValidUtf8(const QByteArray& bytes)
{
    // Decodes the whole buffer in one call without keeping state between calls, so `hasError`
    // reflects exactly this buffer.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // The decoded text is not needed; only decoding it sets the error state.
    Q_UNUSED(text);
    return !decoder.hasError();
}

// Texts read from the file as the program reads them: as UTF-8 (what the files are meant
// to be), lines split at any line end.
QStringList readLines(const QString& path)
{
    // "\r\n" is tried first in the alternation, so a Windows line end counts as one break and not
    // as two with an empty line between.
    return QString::fromUtf8(readBytes(path)).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

// Where a tab placeholder stands: the selector of its rule and the property it is the value of.
struct PlaceholderUse {
    // The selector text of the innermost rule around the declaration, with whitespace simplified.
    QString selector;
    // The property name, trimmed and lower-cased.
    QString property;
};

// Walks the rules of a style sheet (also inside @media blocks) and collects, for every
// declaration that holds one of the "/*##10n*/" placeholders, its rule's selector and its
// property. Other comments are dropped first so that their text cannot count.
QMultiHash<QString, PlaceholderUse> tabPlaceholderUses(QString css)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(/\*(##10\d)\*/)"));
    // Lazy matching removes each comment on its own. The dot-all option also removes comments that
    // span several lines.
    static const QRegularExpression comment(QStringLiteral(R"(/\*.*?\*/)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // Finds the bare tokens in a declaration's value.
    static const QRegularExpression token(QStringLiteral(R"(##10\d)"));
    css.replace(placeholder, QStringLiteral("\\1"));
    css.remove(comment);

    QMultiHash<QString, PlaceholderUse> uses;
    // A stack of block headers. An @media header is pushed first and the rule's selector above it,
    // so `last()` is always the innermost selector.
    QStringList blocks;
    // Characters seen since the last '{', '}' or ';'.
    QString text;
    auto declaration = [&] {
        const qsizetype colon = text.indexOf(u':');
        // Text with no colon, such as a bare selector, or text outside every block is not a
        // declaration.
        if (colon < 0 || blocks.isEmpty())
            return;
        // For example, "\n  Background-Color: ##102" gives the property "background-color".
        const QString property = text.left(colon).trimmed().toLower();
        // Only the value after the colon is searched, so a token can never be taken for a
        // property.
        auto it = token.globalMatch(text.mid(colon + 1));
        while (it.hasNext())
            uses.insert(it.next().captured(0), {blocks.last(), property});
    };
    for (const QChar c : css) {
        if (c == u'{') {
            blocks.append(text.simplified());
            text.clear();
        } else if (c == u'}') {
            // The last declaration of a rule may lack its ';', so the text before '}' counts as a
            // declaration too.
            declaration();
            // Guards against a stray '}' with no open block.
            if (!blocks.isEmpty())
                blocks.removeLast();
            text.clear();
        } else if (c == u';') {
            declaration();
            text.clear();
        } else {
            text += c;
        }
    }
    return uses;
}

QString findBrowser()
{
    // Returns the first of these executables found on the search path, or an empty string, which
    // makes the browser test skip.
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString findJQuery()
{
    // Looks first in the test data folder's template copy, then in the source tree's third_party
    // folder, and takes the first file that exists.
    const QStringList candidates = {
        qEnvironmentVariable("BRINDLE_TEST_DATA") +
            QStringLiteral("/Templates/brindle_tabsrd/js/jquery-2.1.1.js"),
        qEnvironmentVariable("BRINDLE_SOURCE_DIR") + QStringLiteral("/third_party/jquery-2.1.1.js"),
    };
    for (const QString& path : candidates)
        if (QFileInfo(path).isFile())
            return path;
    return {};
}

// A marked Pagora page after the responsive-tabs run: three tabs, the wrapper lines of the
// marker objects rewritten exactly as the run rewrites them.
const char kRunTabsBody[] = R"(<div id="zqTextObject_1" class="zqObj">
<div class="zqIn1">
<div class="zqIn2">

</div>
<!-- Start TABS RD: -->
<div class="cd-tabs">
    <nav>
        <ul class="cd-tabs-navigation">
            <li><a data-content="brindletabs_1" class="selected" href="#0">First</a></li>
            <li><a data-content="brindletabs_2" href="#0">Second</a></li>
            <li><a data-content="brindletabs_3" href="#0">Third</a></li>
        </ul> <!-- cd-tabs-navigation -->
    </nav>
 
<ul class="cd-tabs-content">
    <li data-content="brindletabs_1" class="selected">
<!--End TABS RD -->
<div id="zqTextObject_2" class="zqObj">
<div class="zqIn1">
<div class="zqIn2">
<p>Content of the first tab</p>
</div></div></div>
                </li>
						<li data-content="brindletabs_2">
<div id="zqTextObject_4" class="zqObj">
<div class="zqIn1">
<div class="zqIn2">
<p>Content of the second tab</p>
</div></div></div>
                </li>
						<li data-content="brindletabs_3">
<div id="zqTextObject_6" class="zqObj">
<div class="zqIn1">
<div class="zqIn2">
<p>Content of the third tab</p>
</div></div></div>
                </li>
        </ul> <!-- cd-tabs-content -->
        </div> <!-- cd-tabs -->
<!--Brindle: End -->
				</div></div></div></div></div>
)";

// The same control pasted by hand from the wizard's code texts into Pagora's HTML objects,
// each object inside the wrapper lines that Pagora writes around it.
const char kWizardTabsBody[] = R"(<div id="zqHtml_1" class="zqObj">
<div class="zqIn1">
<div class="zqIn2">
</div>
<div class="cd-tabs">
  <nav>
    <ul class="cd-tabs-navigation">
      <li><a data-content="brindletabs_1" class="selected" href="#0">First</a></li>
<li><a data-content="brindletabs_2" href="#0">Second</a></li>
<li><a data-content="brindletabs_3" href="#0">Third</a></li>
    </ul> <!-- cd-tabs-navigation -->
  </nav>
  <ul class="cd-tabs-content">
    <li data-content="brindletabs_1" class="selected">
    <div><div><div><div><div>
</div></div></div>
<div id="zqTextObject_2" class="zqObj"><p>Content of the first tab</p></div>
<div id="zqHtml_3" class="zqObj">
<div class="zqIn1">
<div class="zqIn2">
</div></div></div></div></div>
</li>
<li data-content="brindletabs_2">
<div><div><div><div><div>
</div></div></div>
<div id="zqTextObject_4" class="zqObj"><p>Content of the second tab</p></div>
<div id="zqHtml_5" class="zqObj">
<div class="zqIn1">
<div class="zqIn2">
</div></div></div></div></div>
</li>
<li data-content="brindletabs_3">
<div><div><div><div><div>
</div></div></div>
<div id="zqTextObject_6" class="zqObj"><p>Content of the third tab</p></div>
<div id="zqHtml_7" class="zqObj">
<div class="zqIn1">
<div class="zqIn2">
</li>
</ul> <!-- cd-tabs-content -->
</div> <!-- cd-tabs -->
</div></div></div>
)";

// Clicks one tab once the page is ready and writes what the visitor then sees into the
// page, where the dumped DOM shows it.
const char kProbeScript[] = R"(<script type="text/javascript">
$(function () {
    // A real click, with the link's own default action, as a visitor's would be.
    $('.cd-tabs-navigation a[data-content="%1"]')[0].click();
    var state = [];
    $('.cd-tabs-navigation a').each(function () {
        state.push('tab ' + $(this).attr('data-content') + ($(this).hasClass('selected') ? ' selected' : ''));
    });
    $('.cd-tabs-content > li').each(function () {
        state.push('item ' + $(this).attr('data-content') + ($(this).is(':visible') ? ' shown' : ' hidden'));
    });
    state.push('hash "' + location.hash + '"');
    // Built without the literal tag, so that the dump finds only the element.
    $('body').append($('<pre>').attr('id', 'probe').text(state.join('; ')));
});
</script>
)";

} // namespace

// Runs in a GUI-less application but still loads images through `QImage`.
class TestShippedData : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();

    void messagePresent_data();
    void messagePresent();
    void languageFileHoldsKnownKeysOnce_data();
    void languageFileHoldsKnownKeysOnce();
    void messagesJoinedWithoutBlank_data();
    void messagesJoinedWithoutBlank();
    void newProjectWordFitsFileName_data();
    void newProjectWordFitsFileName();

    void applicationSettingsOfferLanguages();

    void tabsPlaceholderInItsRole_data();
    void tabsPlaceholderInItsRole();
    void tabsTemplatesShareOneScript();
    void tabsScriptSwitchesTabs_data();
    void tabsScriptSwitchesTabs();

    void backToTopPlaceholderInItsRole_data();
    void backToTopPlaceholderInItsRole();
    void backToTopTemplateLinesFillable();

    void upArrowPictureLoads();
};

void TestShippedData::initTestCase()
{
    // A failure in `initTestCase` stops every test in this class, so a missing data folder gives
    // one clear message instead of many file errors.
    QVERIFY2(qEnvironmentVariableIsSet("BRINDLE_SOURCE_DIR"), "BRINDLE_SOURCE_DIR is not set");
    QVERIFY2(QDir(dataDir()).exists(), qPrintable(dataDir()));
}

void TestShippedData::messagePresent_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    // One row for each language and key, named for example "EN MsgNew", so a failure names the
    // missing key.
    for (const QString& language : kLanguages)
        for (const char* key : kMessageKeys)
            QTest::addRow("%s %s", qPrintable(language), key) << language << QString::fromLatin1(key);
}

void TestShippedData::messagePresent()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    const ProfileFile file(languageFile(language));
    // Presence and a non-empty text are checked separately, so a key written with an empty value
    // is reported as such.
    QVERIFY2(file.hasKey(QStringLiteral("MESSAGES"), key), "key missing");
    QVERIFY2(!file.readString(QStringLiteral("MESSAGES"), key).isEmpty(), "empty text");
}

void TestShippedData::languageFileHoldsKnownKeysOnce_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : kLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestShippedData::languageFileHoldsKnownKeysOnce()
{
    QFETCH(QString, language);
    const QString path = languageFile(language);
    // Text in another encoding would turn every umlaut into garbage on screen.
    QVERIFY2(isValidUtf8(readBytes(path)), "not UTF-8");

    // Keys are compared in lower case, so two entries that differ only in case count as a repeat.
    QSet<QString> known;
    for (const char* key : kMessageKeys)
        known.insert(QString::fromLatin1(key).toLower());

    // A misspelt key is never looked up; a repeated key hides its second text, since the
    // first entry wins when the file is read.
    static const QRegularExpression entry(QStringLiteral(R"(^\s*([^;\[=][^=]*?)\s*=)"));
    // The current section header, upper-cased, so "[messages]" also counts as MESSAGES.
    QString section;
    QSet<QString> seen;
    for (const QString& line : readLines(path)) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[')) {
            section = t.mid(1, t.indexOf(u']') - 1).trimmed().toUpper();
            continue;
        }
        // The pattern skips lines starting with ';' (comments) or '[' and takes the text before
        // the first '=' without surrounding blanks. For example, "  MsgNew = New" gives "MsgNew".
        const QRegularExpressionMatch m = entry.match(line);
        // Entries before the first header or in other sections are not checked.
        if (section != QStringLiteral("MESSAGES") || !m.hasMatch())
            continue;
        const QString key = m.captured(1).toLower();
        QVERIFY2(known.contains(key), qPrintable(QStringLiteral("unknown key ") + m.captured(1)));
        QVERIFY2(!seen.contains(key), qPrintable(QStringLiteral("repeated key ") + m.captured(1)));
        seen.insert(key);
    }
    // Every key found is known and none repeats, so equal counts mean every known key is present.
    QCOMPARE(seen.size(), known.size());
}

void TestShippedData::messagesJoinedWithoutBlank_data()
{
    // Texts that the program puts right against a path or a character, with no blank in
    // between. Values are read trimmed, so a separating blank cannot be stored in the file:
    // the texts must end or begin with something other than a letter or digit (a quote
    // around the path, a colon), or words and paths run together.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Pairs of messages placed on either side of a path. An empty side means only the other text
    // is checked, at its end or its start.
    const QList<QPair<QString, QString>> joins = {
        {QStringLiteral("MsgFile5"), QStringLiteral("MsgFile6")},
        {QStringLiteral("MsgFile5"), QStringLiteral("MsgFile7")},
        {QStringLiteral("MsgFile5"), QStringLiteral("MsgFile8")},
        {QStringLiteral("MsgFile9"), QStringLiteral("MsgFile8")},
        {QStringLiteral("MsgFolder1"), QStringLiteral("MsgFolder2")},
        {QStringLiteral("MsgErrorProject1"), QStringLiteral("MsgErrorProject2")},
        {QStringLiteral("MsgErrorTable1"), QString()},
        {QString(), QStringLiteral("MsgEARBTT_ErrorInt")},
    };
    for (const QString& language : kLanguages)
        for (const auto& [before, after] : joins)
            QTest::addRow("%s %s+%s", qPrintable(language), qPrintable(before), qPrintable(after))
                << language << before << after;
}

void TestShippedData::messagesJoinedWithoutBlank()
{
    QFETCH(QString, language);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const ProfileFile file(languageFile(language));
    if (!before.isEmpty()) {
        const QString text = file.readString(QStringLiteral("MESSAGES"), before);
        QVERIFY(!text.isEmpty());
        // The last character must not be a letter or digit. A text ending in a quote or a colon
        // passes.
        QVERIFY2(!text.back().isLetterOrNumber(), qPrintable(text));
    }
    if (!after.isEmpty()) {
        const QString text = file.readString(QStringLiteral("MESSAGES"), after);
        QVERIFY(!text.isEmpty());
        // The first character must not be a letter or digit.
        QVERIFY2(!text.front().isLetterOrNumber(), qPrintable(text));
    }
}

void TestShippedData::newProjectWordFitsFileName_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : kLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestShippedData::newProjectWordFitsFileName()
{
    // A new project's settings file is named after this word: one word of letters.
    QFETCH(QString, language);
    // The word heads a new project's settings file name, as in "MsgNew_" followed by the time
    // digits.
    const QString word =
        ProfileFile(languageFile(language)).readString(QStringLiteral("MESSAGES"), QStringLiteral("MsgNew"));
    // Letters and digits of any script, '_' and '-', at least one of them. An empty word fails.
    static const QRegularExpression safe(QStringLiteral(R"(^[\p{L}\p{N}_-]+$)"));
    QVERIFY2(safe.match(word).hasMatch(), qPrintable(word));
}

void TestShippedData::applicationSettingsOfferLanguages()
{
    const QString path = dataFile(QStringLiteral("Brindle.ini"));
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    const ProfileFile settings(path);
    QVERIFY(settings.sectionExists(QStringLiteral("LANG")));

    // Each key of LANG is a language code, and its value is the name the chooser shows.
    const QStringList codes = settings.keys(QStringLiteral("LANG"));
    for (const QString& code : kLanguages)
        QVERIFY2(codes.contains(code, Qt::CaseInsensitive), qPrintable(code));
    // Each offered code must name a shipped language file and show a name in the chooser.
    for (const QString& code : codes) {
        QVERIFY2(!settings.readString(QStringLiteral("LANG"), code).isEmpty(), qPrintable(code));
        QVERIFY2(QFileInfo(languageFile(code)).isFile(), qPrintable(languageFile(code)));
    }
    // The language used at the first start is one the chooser offers.
    const QString start =
        settings.readString(QStringLiteral("GENERAL"), QStringLiteral("Lang"), QStringLiteral("DE"));
    // The third argument of `readString` is the fallback, so a file with no GENERAL/Lang entry is
    // checked as starting in DE.
    QVERIFY2(codes.contains(start, Qt::CaseInsensitive), qPrintable(start));
}

void TestShippedData::tabsPlaceholderInItsRole_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("property");        // pattern the property must match
    QTest::addColumn<QStringList>("selectorHas"); // words the rule's selector must contain
    QTest::addColumn<QString>("selectorLacks");   // a word it must not contain (empty: none)

    // Patterns are anchored, so "background" or "background-color" match but "background-image"
    // does not.
    const QString navigation = QStringLiteral("cd-tabs-navigation");
    const QString selected = QStringLiteral("selected");
    const QString color = QStringLiteral("^color$");
    const QString background = QStringLiteral("^background(-color)?$");
    for (const QString& file : {QStringLiteral("Templates/brindle_tabsrd/css/style.css"),
                                QStringLiteral("Templates/brindle/css/tabsrd.css")}) {
        const QByteArray f = file.toUtf8();
        // Both tab style sheets get the same seven rows. Rows 101 and 107 demand a navigation rule
        // that is not the selected-tab rule, so colours for the other tabs cannot leak onto the
        // selected one.
        QTest::addRow("%s 101 title other tabs", f.constData())
            << file << "##101" << color << QStringList{navigation} << selected;
        QTest::addRow("%s 102 background selected tab", f.constData())
            << file << "##102" << background << QStringList{navigation, selected} << QString();
        QTest::addRow("%s 103 title selected tab", f.constData())
            << file << "##103" << color << QStringList{navigation, selected} << QString();
        QTest::addRow("%s 104 font size", f.constData())
            << file << "##104" << QStringLiteral("^font-size$") << QStringList{navigation} << QString();
        QTest::addRow("%s 105 content background", f.constData())
            << file << "##105" << background << QStringList{QStringLiteral("cd-tabs-content")} << QString();
        // The bar under the selected tab may be drawn by a border side, a shadow or a background,
        // so several properties are accepted.
        QTest::addRow("%s 106 bar of selected tab", f.constData())
            << file << "##106"
            << QStringLiteral("^(border(-(top|right|bottom|left))?(-color)?|box-shadow|background(-color)?)$")
            << QStringList{navigation, selected} << QString();
        QTest::addRow("%s 107 background other tabs", f.constData())
            << file << "##107" << background << QStringList{navigation} << selected;
    }
}

void TestShippedData::tabsPlaceholderInItsRole()
{
    QFETCH(QString, file);
    QFETCH(QString, placeholder);
    QFETCH(QString, property);
    QFETCH(QStringList, selectorHas);
    QFETCH(QString, selectorLacks);

    const QString css = QString::fromUtf8(readBytes(dataFile(file)));
    // The run replaces the placeholder in its comment form only.
    QVERIFY2(css.contains(QStringLiteral("/*") + placeholder + QStringLiteral("*/")), "placeholder missing");

    // Every use of the placeholder must satisfy the row, not just one of them.
    const QList<PlaceholderUse> uses = tabPlaceholderUses(css).values(placeholder);
    QVERIFY2(!uses.isEmpty(), "placeholder outside any declaration");
    const QRegularExpression propertyPattern(property);
    for (const PlaceholderUse& use : uses) {
        // The failure message shows where the placeholder stands, as "selector { property}".
        const QByteArray where = (use.selector + QStringLiteral(" { ") + use.property + u'}').toUtf8();
        QVERIFY2(propertyPattern.match(use.property).hasMatch(), where.constData());
        for (const QString& word : selectorHas)
            QVERIFY2(use.selector.contains(word), where.constData());
        if (!selectorLacks.isEmpty())
            QVERIFY2(!use.selector.contains(selectorLacks), where.constData());
    }
}

void TestShippedData::tabsTemplatesShareOneScript()
{
    // The run and the wizard write the same markup; one script drives both.
    const QByteArray runScript = readBytes(dataFile(QStringLiteral("Templates/brindle_tabsrd/js/main.js")));
    const QByteArray wizardScript = readBytes(dataFile(QStringLiteral("Templates/brindle/js/main.js")));
    // Checks that the file is not empty, so two missing scripts, which both read as empty, cannot
    // pass as equal.
    QVERIFY(!runScript.isEmpty());
    QCOMPARE(wizardScript, runScript);
}

void TestShippedData::tabsScriptSwitchesTabs_data()
{
    // The template folder whose script and style sheet are used.
    QTest::addColumn<QString>("templateFolder");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QString>("body");
    // The data-content value of the tab link to click.
    QTest::addColumn<QString>("click");
    // The probe's state line: each tab with its selected mark, each panel as shown or hidden, and
    // the location hash.
    QTest::addColumn<QString>("expected");

    const QString runTemplate = QStringLiteral("Templates/brindle_tabsrd");
    const QString runCss = QStringLiteral("css/style.css");
    const QString wizardTemplate = QStringLiteral("Templates/brindle");
    const QString wizardCss = QStringLiteral("css/tabsrd.css");
    const QString run = QString::fromUtf8(kRunTabsBody);
    const QString wizard = QString::fromUtf8(kWizardTabsBody);

    // After a click, only the clicked tab is selected and only its panel is visible. The empty
    // hash shows that the link's "#0" target was not followed.
    QTest::newRow("run markup, third tab")
        << runTemplate << runCss << run << "brindletabs_3"
        << "tab brindletabs_1; tab brindletabs_2; tab brindletabs_3 selected; item brindletabs_1 hidden; "
           "item brindletabs_2 hidden; item brindletabs_3 shown; hash \"\"";
    QTest::newRow("run markup, first tab again")
        << runTemplate << runCss << run << "brindletabs_1"
        << "tab brindletabs_1 selected; tab brindletabs_2; tab brindletabs_3; item brindletabs_1 shown; "
           "item brindletabs_2 hidden; item brindletabs_3 hidden; hash \"\"";
    // The pasted-by-hand markup has different wrapper nesting but must behave the same under the
    // shared script.
    QTest::newRow("wizard markup, second tab")
        << wizardTemplate << wizardCss << wizard << "brindletabs_2"
        << "tab brindletabs_1; tab brindletabs_2 selected; tab brindletabs_3; item brindletabs_1 hidden; "
           "item brindletabs_2 shown; item brindletabs_3 hidden; hash \"\"";
}

void TestShippedData::tabsScriptSwitchesTabs()
{
    QFETCH(QString, templateFolder);
    QFETCH(QString, styleSheet);
    QFETCH(QString, body);
    QFETCH(QString, click);
    QFETCH(QString, expected);

    // Skips rather than fails on machines without a browser or a fetched jQuery.
    const QString browser = findBrowser();
    if (browser.isEmpty())
        QSKIP("no Chromium to run the page in");
    const QString jquery = findJQuery();
    if (jquery.isEmpty())
        QSKIP("jQuery 2.1.1 was not fetched for this build");

    TempDir site;
    // The style sheet filled as the run fills it, so that hiding and showing is real.
    QString css = QString::fromUtf8(readBytes(dataFile(templateFolder + u'/' + styleSheet)));
    const QStringList values = {QStringLiteral("#C3B9C2"), QStringLiteral("#FFFFFF"),
                                QStringLiteral("#000000"), QStringLiteral("14px"),
                                QStringLiteral("#FFFFFF"), QStringLiteral("#F05154"),
                                QStringLiteral("#F1F1F1")};
    for (int i = 0; i < values.size(); ++i)
        css.replace(QStringLiteral("/*##%1*/").arg(101 + i), values[i]);
    // The paths match the stylesheet and script references in the page built below.
    site.write(QStringLiteral("style/tabs/tabs.css"), css.toUtf8());
    site.write(QStringLiteral("style/tabs/jquery-2.1.1.js"), readBytes(jquery));
    site.write(QStringLiteral("style/tabs/main.js"),
               readBytes(dataFile(templateFolder + QStringLiteral("/js/main.js"))));

    // The probe script comes after the body, with the tab to click substituted for "%1".
    const QString page =
        QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                       "<link rel=\"stylesheet\" type=\"text/css\" href=\"style/tabs/tabs.css\" />\n"
                       "<script type=\"text/javascript\" src=\"style/tabs/jquery-2.1.1.js\"></script>\n"
                       "<script type=\"text/javascript\" src=\"style/tabs/main.js\"></script>\n"
                       "</head>\n<body>\n<div id=\"zqPage\">\n") +
        body + QStringLiteral("</div>\n") + QString::fromUtf8(kProbeScript).arg(click) +
        QStringLiteral("</body>\n</html>\n");
    const QString pagePath = site.write(QStringLiteral("page.html"), page.toUtf8());

    QProcess chromium;
    // A profile folder inside the temporary site keeps the run away from any user profile. The
    // time budget lets the ready handler and click run before the final DOM is printed to standard
    // output.
    chromium.start(browser, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                             QStringLiteral("--disable-gpu"),
                             QStringLiteral("--user-data-dir=") + site.file(QStringLiteral("profile")),
                             QStringLiteral("--virtual-time-budget=5000"), QStringLiteral("--dump-dom"),
                             QUrl::fromLocalFile(pagePath).toString()});
    // Allows two minutes for the browser to start and finish.
    QVERIFY2(chromium.waitForFinished(120000), "Chromium did not finish");
    const QString dom = QString::fromUtf8(chromium.readAllStandardOutput());
    // Lazy matching ends at the first closing tag after the probe element.
    static const QRegularExpression probe(QStringLiteral(R"(<pre id="probe">(.*?)</pre>)"));
    const QRegularExpressionMatch m = probe.match(dom);
    // With no probe in the dump, the first 2000 characters of the output are shown to help find
    // out why the page did not run.
    QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("page did not run: ") + dom.left(2000)));
    // Any "&quot;" in the dump is turned back into a plain quote, so the hash text compares with
    // the expected string.
    QCOMPARE(m.captured(1).replace(QStringLiteral("&quot;"), QStringLiteral("\"")), expected);
}

void TestShippedData::backToTopPlaceholderInItsRole_data()
{
    // Each placeholder must stand where the wizard's value belongs: a size in the width or
    // height, colours in the backgrounds, the picture in url(), half the width in a radius.
    QTest::addColumn<QString>("placeholder");
    // Every trimmed line containing the placeholder must match this whole pattern.
    QTest::addColumn<QString>("line"); // pattern for every trimmed line that holds it
    QTest::newRow("##1 width") << "##1"
                               << R"(^width:\s*##1px;$)";
    QTest::newRow("##2 height") << "##2"
                                << R"(^height:\s*##2px;$)";
    // The button colour and the picture share one background shorthand, with the colour first and
    // the picture in a quoted url().
    QTest::newRow("##3 button colour") << "##3"
                                       << R"(^background:\s*##3\s+url\("##4"\).*;$)";
    QTest::newRow("##4 picture") << "##4"
                                 << R"(^background:\s*##3\s+url\("##4"\).*;$)";
    QTest::newRow("##5 hover colour") << "##5"
                                      << R"(^background(-color)?:\s*##5;$)";
    // A rectangular button blanks every line with "##6": nothing else may share it.
    QTest::newRow("##6 corner radius") << "##6"
                                       << R"(^(-webkit-|-moz-)?border-radius:\s*##6px;$)";
}

void TestShippedData::backToTopPlaceholderInItsRole()
{
    QFETCH(QString, placeholder);
    QFETCH(QString, line);
    // The row's pattern, anchored at both ends.
    const QRegularExpression pattern(line);
    // Counts lines holding the placeholder, so a placeholder absent from the file fails instead of
    // passing silently.
    int found = 0;
    for (const QString& l : readLines(dataFile(QStringLiteral("Templates/brindle/css/backtotop.css")))) {
        if (!l.contains(placeholder))
            continue;
        ++found;
        QVERIFY2(pattern.match(l.trimmed()).hasMatch(), qPrintable(l));
    }
    QVERIFY2(found > 0, "placeholder missing");
}

void TestShippedData::backToTopTemplateLinesFillable()
{
    // The same file the wizard fills. It must also be valid UTF-8.
    const QString path = dataFile(QStringLiteral("Templates/brindle/css/backtotop.css"));
    QVERIFY2(isValidUtf8(readBytes(path)), "not UTF-8");
    const QStringList lines = readLines(path);

    // The wizard looks at the one character after a line's first "##": anything but a
    // placeholder digit shows an error box each time the style sheet is written.
    for (const QString& l : lines) {
        const qsizetype at = l.indexOf(QStringLiteral("##"));
        if (at < 0)
            continue;
        // A "##" at the very end of a line leaves no next character, and the null character then
        // fails the range check.
        const QChar next = at + 2 < l.size() ? l[at + 2] : QChar();
        QVERIFY2(next >= u'1' && next <= u'6', qPrintable(l));
    }

    // The page script creates "a.back-to-top" and fades it in: the rule must exist and start hidden.
    const QString css = lines.join(u'\n');
    // "[^}]*" keeps the search inside one rule, so a "display: none;" from a later rule cannot
    // satisfy it.
    static const QRegularExpression rule(QStringLiteral(R"(a\.back-to-top\s*\{[^}]*display:\s*none;)"));
    QVERIFY2(rule.match(css).hasMatch(), "no hidden a.back-to-top rule");
}

void TestShippedData::upArrowPictureLoads()
{
    const QImage image(dataFile(QStringLiteral("style/up-arrow.png")));
    QVERIFY2(!image.isNull(), "picture does not load");
    // The button is 2 to 150 pixels and shows the picture centred on its own colour.
    QVERIFY(image.width() >= 16 && image.width() <= 150);
    QVERIFY(image.height() >= 16 && image.height() <= 150);
    QVERIFY(image.hasAlphaChannel());

    int transparent = 0;
    int lightOpaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Fully transparent pixels count as ground. Fully opaque pixels lighter than 200 of
            // 255 count as arrow, and semi-transparent edge pixels count as neither.
            if (c.alpha() == 0)
                ++transparent;
            else if (c.alpha() == 255 && c.lightness() > 200)
                ++lightOpaque;
        }
    // A light arrow on a clear ground: neither an empty picture nor a filled square.
    QVERIFY2(transparent > image.width() * image.height() / 4, "too little transparent ground");
    // For a 32 by 32 picture (1024 pixels), more than 256 pixels must be transparent and more than
    // 102 light and opaque.
    QVERIFY2(lightOpaque > image.width() * image.height() / 10, "no visible arrow");
}

QTEST_GUILESS_MAIN(TestShippedData)
#include "tst_ShippedData.moc"
