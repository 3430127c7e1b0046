/*
 * Keeps two keyword sections of a project: the single-language KEY list, which is only loaded and
 * carried along on a copy, and the KEYML list of per-language keyword meta tags, which the page
 * edits and the run writes into the start page. A KEYML tag is composed from a lower-cased
 * language code and a keyword text, appended to the tag list and stored as Count plus KML1..KMLn.
 * During a run, runKeywordsMLStep checks the section, the count and the start page index.html,
 * then DoKeywordsML drops the tab-indented keyword tag from the page head and inserts the stored
 * lines after the description or viewport tag. ReadCurrentKeywords reads the same page back to
 * show what it carries now.
 */
#include "Keywords.h"

#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/PageLines.h"
#include "core/PathText.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/TextFiles.h"

#include <QFileInfo>

namespace brindle
{

namespace
{

const QString kKeyMl = QStringLiteral("KEYML");
// Pagora writes its head lines indented by two tabs; the lines we insert use four blanks,
// so a later look at the page can tell them apart.
const QString kPagoraKeywords = QStringLiteral("\t\t<meta name=\"keywords\"");
const QString kPagoraDescription = QStringLiteral("\t\t<meta name=\"description\"");
const QString kPagoraViewport = QStringLiteral("\t\t<meta name=\"viewport\"");
const QString kInsertIndent = QStringLiteral("    ");

// Only the first match goes, found without regard to letter case; text without the part stays as
// it is.
void removeFirst(QString& text, const QString& part)
{
    const qsizetype at = text.indexOf(part, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.remove(at, part.size());
}

// Unlike QString::trimmed this strips only blanks and tabs, so other white space at either end
// stays: "\t a b \n" gives "a b \n".
QString trimBlanksAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

// --- KEY

void KeywordsSection::clear(ProjectDocument&)
{
    keywords.clear();
    keywordField.clear();
}

bool KeywordsSection::load(const ProfileFile& ini, ProjectDocument&)
{
    // Blank values are dropped, so gaps close up and a later save numbers the rest consecutively;
    // the section still counts as used whenever Count is positive, even if every value was blank.
    const int count = ini.readInteger(name(), QStringLiteral("Count"), 0);
    for (int i = 1; i <= count; ++i) {
        const QString value = ini.readString(name(), QStringLiteral("KW%1").arg(i));
        if (!value.trimmed().isEmpty())
            keywords.append(value);
    }
    return count > 0;
}

void KeywordsSection::save(ProfileFile& ini, ProjectDocument&)
{
    // Nothing edits this list any more, so an ordinary save never gets here; a copy of the
    // project (Save as) takes the list along.
    if (ini.sectionExists(name()))
        ini.eraseSection(name());
    // The section was erased just above, so an empty list leaves no KEY section in the file at
    // all.
    if (keywords.isEmpty())
        return;
    ini.writeInteger(name(), QStringLiteral("Count"), int(keywords.size()));
    for (qsizetype i = 0; i < keywords.size(); ++i)
        ini.writeString(name(), QStringLiteral("KW%1").arg(i + 1), keywords.at(i));
}

// --- KEYML

void KeywordsMLSection::clear(ProjectDocument&)
{
    tagLines.clear();
    languageCode.clear();
    keywordsText.clear();
    fieldsEnabled = false;
    currentKeywords.clear();
    currentKeywordsEnabled = true;
}

bool KeywordsMLSection::load(const ProfileFile& ini, ProjectDocument&)
{
    // Read like KEY but with KML keys: blank values are dropped and the result is true whenever
    // Count is positive.
    const int count = ini.readInteger(name(), QStringLiteral("Count"), 0);
    for (int i = 1; i <= count; ++i) {
        const QString value = ini.readString(name(), QStringLiteral("KML%1").arg(i));
        if (!value.trimmed().isEmpty())
            tagLines.append(value);
    }
    return count > 0;
}

void KeywordsMLSection::save(ProfileFile& ini, ProjectDocument&)
{
    if (ini.sectionExists(name()))
        ini.eraseSection(name());
    // An empty list leaves no KEYML section, which makes runKeywordsMLStep skip the start page.
    if (tagLines.isEmpty())
        return;
    ini.writeInteger(name(), QStringLiteral("Count"), int(tagLines.size()));
    for (qsizetype i = 0; i < tagLines.size(); ++i)
        ini.writeString(name(), QStringLiteral("KML%1").arg(i + 1), tagLines.at(i));
}

void KeywordsMLSection::setTagLines(ProjectDocument& document, const QStringList& lines)
{
    tagLines = lines;
    document.markChanged(*this);
}

QString KeywordsMLSection::normalizeLanguageCode(const QString& text)
{
    // Lower-cases first, then keeps at most five characters: "EN-GB-x" gives "en-gb".
    return text.toLower().left(5);
}

void KeywordsMLSection::actKeySLNew()
{
    languageCode.clear();
    keywordsText.clear();
    fieldsEnabled = true;
}

bool KeywordsMLSection::canAdd() const
{
    return fieldsEnabled && !languageCode.trimmed().isEmpty() && !keywordsText.trimmed().isEmpty();
}

bool KeywordsMLSection::actKeySLOK(ProjectDocument& document)
{
    if (!canAdd())
        return false;
    // The tag is built from the fields as they stand; actKeySLNew then empties them but leaves
    // them enabled for the next language.
    tagLines.append(composeKeywordTag(languageCode, keywordsText));
    document.markChanged(*this);
    actKeySLNew();
    return true;
}

bool KeywordsMLSection::sbtnReadKeywordsMLClick(ProjectDocument& document)
{
    // The display is disabled before the read and enabled again only after it succeeds, so a
    // failed read leaves it disabled with its previous text.
    currentKeywordsEnabled = false;
    const QString startPage =
        withTrailingSeparator(nativeSeparators(document.projectFolder())) + QStringLiteral("index.html");
    try {
        currentKeywords = ReadCurrentKeywords(startPage);
    } catch (const std::exception& e) {
        document.dialogs().ShowError(errorText(e));
        return false;
    }
    currentKeywordsEnabled = true;
    return true;
}

QString composeKeywordTag(const QString& languageCode, const QString& keywords)
{
    return QStringLiteral("<meta name=\"keywords\" lang=\"") + languageCode +
           QStringLiteral("\" content=\"") + keywords + QStringLiteral("\" />");
}

QString ReadCurrentKeywords(const QString& startPagePath)
{
    // Matched with exact case and spacing, so a tag written differently is not found.
    const QString tag = QStringLiteral("<meta name=\"keywords\"");
    const QStringList lines = readPageLines(startPagePath);
    QString shown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // Lines without the tag are skipped until one holds </head>, which stops the scan; every
        // tag found replaces the earlier result, so the last one in the head wins.
        if (!line.contains(tag)) {
            if (line.contains(QLatin1String("</head>")))
                break;
            continue;
        }
        QString text;
        // Example: "  <meta name=\"keywords\" content=\"a, b\" />" loses the prefix, is trimmed to
        // "a, b\" />", and the closing quote and slash then go, giving "a, b".
        const qsizetype close = line.indexOf(QLatin1String("/>"));
        if (close >= 0) {
            // Markup after the tag on the same line is not part of the keywords.
            text = line.left(close + 2);
            // Removed only in this exact form; a tag with another attribute between name and
            // content, such as lang, keeps its opening text.
            removeFirst(text, QStringLiteral("<meta name=\"keywords\" content=\""));
            // Everything from the first semicolon on is dropped, here and in the multi-line
            // branch.
            const qsizetype semicolon = text.indexOf(u';');
            if (semicolon >= 0)
                text.truncate(semicolon);
            text = trimBlanksAndTabs(text);
            text.remove(QStringLiteral("\" />"), Qt::CaseInsensitive);
            text.remove(QStringLiteral("\"/>"), Qt::CaseInsensitive);
        } else {
            // A tag spread over several lines keeps its beginning in the display.
            text = line;
            // Following lines are trimmed and joined until the text holds "/>" or the page ends;
            // the outer loop still visits those lines afterwards.
            for (qsizetype j = i + 1; !text.contains(QLatin1String("/>")) && j < lines.size(); ++j)
                text += lines.at(j).trimmed();
            const qsizetype semicolon = text.indexOf(u';');
            const qsizetype end = semicolon >= 0 ? semicolon : text.indexOf(QLatin1String("/>"));
            if (end >= 0)
                text.truncate(end);
            text = text.trimmed();
        }
        // Any "&lt" left over, such as the remains of an "&lt;" cut at its semicolon, is removed
        // everywhere in the text.
        text.remove(QStringLiteral("&lt"), Qt::CaseInsensitive);
        shown = text;
    }
    return shown;
}

void DoKeywordsML(const QString& pagePath, int count, RunContext& context)
{
    try {
        QStringList lines = context.readPage(pagePath);
        int removed = 0;
        // Only head lines are examined; the loop stops after the line holding </head>, and that
        // line is itself removed if it also holds the keyword tag.
        for (qsizetype i = 0; i < lines.size();) {
            const bool headEnds = lines.at(i).contains(QLatin1String("</head>"));
            if (lines.at(i).contains(kPagoraKeywords)) {
                lines.removeAt(i);
                ++removed;
            } else {
                ++i;
            }
            // The line that moves up is examined in turn, unless the head has ended.
            if (headEnds)
                break;
        }

        QString anchorName = QStringLiteral("description");
        // The description tag is preferred and the viewport tag used only when no description tag
        // exists; both are matched with their two-tab indent.
        qsizetype anchor = firstLineContaining(lines, kPagoraDescription);
        if (anchor < 0) {
            anchorName = QStringLiteral("viewport");
            anchor = firstLineContaining(lines, kPagoraViewport);
        }
        // Without a place for the new tags the page stays as it was, old tag included.
        if (anchor < 0)
            return;

        QStringList inserted;
        // The lines come from the project file, keys KML1..count, not from the in-memory list, so
        // the saved list is what the page gets.
        for (int i = 1; i <= count; ++i)
            inserted << kInsertIndent + context.ProjectIni.readString(kKeyMl, QStringLiteral("KML%1").arg(i));
        // Inserted one after another below the anchor in stored order: with the anchor at index 7
        // and two lines, they land at 8 and 9.
        for (qsizetype i = 0; i < inserted.size(); ++i)
            lines.insert(anchor + 1 + i, inserted.at(i));
        writePageLines(pagePath, lines);

        // Reported once the page is written, so the log never claims a removal the page
        // does not show.
        for (int i = 0; i < removed; ++i)
            context.log(QStringLiteral("old Keywords removed"));
        context.log(QStringLiteral("KeywordsMultiLang set on ") + anchorName + QStringLiteral(": ") +
                    pagePath);
    } catch (const std::exception& e) {
        // Any failure while reading, editing or writing the page ends up here; the removal log
        // lines are missing then, as they follow the write.
        const QString text =
            context.msg(QStringLiteral("MsgErrorKeyML")) + QStringLiteral("\r\n") + errorText(e);
        context.dialogs.ShowFunctionError(QStringLiteral("_DoKeywordsML"), text);
        context.log(text);
    }
}

void runKeywordsMLStep(RunContext& context)
{
    if (!context.ProjectIni.sectionExists(kKeyMl))
        return;
    context.log(QStringLiteral("Start KeywordsMultiLang"));
    // ProjectFolder is refreshed from the settings and turned into the start page path below, so
    // after this step it holds the page path rather than the folder.
    context.ProjectFolder = context.settingsProjectFolder();
    context.log(QStringLiteral("    Project-Folder: ") + context.ProjectFolder);
    context.SectionCount = context.ProjectIni.readInteger(kKeyMl, QStringLiteral("Count"), 0);
    if (context.SectionCount <= 0)
        return;
    // The name is appended directly, so the folder from the settings is taken to end with a
    // separator.
    context.ProjectFolder += QStringLiteral("index.html");
    // A missing start page ends the step without a log line; SectionCount keeps the count read
    // above.
    if (!QFileInfo(context.ProjectFolder).isFile())
        return;
    context.log(QStringLiteral("    File found: ") + context.ProjectFolder);
    DoKeywordsML(context.ProjectFolder, context.SectionCount, context);
}

} // namespace brindle
