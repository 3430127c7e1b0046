/*
 * Holds the state of the sitemap page and turns it into "sitemap.xml". SitemapSection keeps the
 * switches and session choices, and options() copies them into a SitemapOptions snapshot.
 * Generation runs from the page or the processing run through SitemapTestExecute, which checks the
 * site address, and then SitemapSearch. SitemapSearch collects matching files once per extension
 * with CollectSitemapFiles, builds the XML lines with BuildSitemapText and, when writing, moves
 * the old file aside before writing the new one. The site address travels by reference, so the
 * final "/" that BuildSitemapText removes reaches the caller.
 */
#include "Sitemap.h"

#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/FolderOps.h"
#include "core/Messages.h"
#include "core/PathText.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/TextFiles.h"
#include "core/TextRoutines.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace brindle
{

namespace
{

// The one section name, used both by the page's load and save and by runSitemapStep when it reads
// the settings file directly.
const QString kSection = QStringLiteral("SITEMAP");
const QString kMakerName = QStringLiteral("the Brindlework developers");
const QString kMakerAddress = QStringLiteral("https://brindlework.example.org");

// Turns the header's plain char key names into QString for the ProfileFile calls.
QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Only these ASCII characters pass through unchanged; every other code point, including all
// non-ASCII ones, goes to the blank or percent branches of EncodeSitemapUrl.
bool stayUnencoded(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'*' ||
           c == U'-' || c == U'.' || c == U'/' || c == U':' || c == U'@' || c == U'_';
}

// Writes the high nibble, then the low nibble, in upper-case hex: byte 0xC3 gives "%C3".
void appendPercent(QString& out, uchar byte)
{
    static const char digits[] = "0123456789ABCDEF";
    out += u'%';
    out += QLatin1Char(digits[byte >> 4]);
    out += QLatin1Char(digits[byte & 0x0F]);
}

// The site address is stored as typed, with either separator style in a Windows path; the
// file paths we compare against are built from the same folder text.
QString folderWithSeparator(const QString& folder)
{
    // Both the target path and the prefix that BuildSitemapText strips from each file come from
    // this, so the two agree on separators and the final separator.
    return withTrailingSeparator(nativeSeparators(folder));
}

} // namespace

// --- section

QStringList SitemapSection::priorityChoices()
{
    // choosePriority accepts only these eleven strings.
    return {QStringLiteral("0.0"), QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.3"),
            QStringLiteral("0.4"), QStringLiteral("0.5"), QStringLiteral("0.6"), QStringLiteral("0.7"),
            QStringLiteral("0.8"), QStringLiteral("0.9"), QStringLiteral("1.0")};
}

QStringList SitemapSection::changeFreqChoices()
{
    return {QStringLiteral("always"), QStringLiteral("hourly"),  QStringLiteral("daily"),
            QStringLiteral("weekly"), QStringLiteral("monthly"), QStringLiteral("yearly"),
            QStringLiteral("never")};
}

// Page defaults differ from the stored default: clear gives the five-extension list, while a file
// without "Ext" gives "htm, html" in loadValues.
void SitemapSection::clear(ProjectDocument& document)
{
    createSM = subFolders = usePriority = useChangeFreq = useLastMod = false;
    extensions = defaultExtensions();
    priority = QStringLiteral("0.5");
    changeFreq = QStringLiteral("monthly");
    lastModDate = QLocale().toString(document.now().date(), QLocale::ShortFormat);
    lastModLabelEnabled = false;
    resultLines.clear();
}

// Priority and change frequency are not in the file: they keep the object's current values, and
// are refilled only when they are empty. The date is set only when the switch is on; otherwise the
// label keeps its previous text.
void SitemapSection::loadValues(const ProfileFile& ini, const QDate& today)
{
    createSM = ini.readBool(kSection, QStringLiteral("CreateSM"), false);
    subFolders = ini.readBool(kSection, key(kSitemapSubFoldersKey), false);
    usePriority = ini.readBool(kSection, key(kSitemapPriorityKey), false);
    useChangeFreq = ini.readBool(kSection, key(kSitemapChangeFreqKey), false);
    useLastMod = ini.readBool(kSection, key(kSitemapLastModKey), false);
    extensions = ini.readString(kSection, QStringLiteral("Ext"), storedExtensionsDefault());
    if (usePriority && priority.isEmpty())
        priority = QStringLiteral("0.5");
    if (useChangeFreq && changeFreq.isEmpty())
        changeFreq = QStringLiteral("monthly");
    if (useLastMod) {
        lastModDate = dateText(today);
        lastModLabelEnabled = true;
    }
}

// The address is not held by this section: it goes to the document, which save reads back. The
// return value is the CreateSM switch.
bool SitemapSection::load(const ProfileFile& ini, ProjectDocument& document)
{
    loadValues(ini, document.now().date());
    document.setSiteUrl(ini.readString(kSection, QStringLiteral("URL")));
    return createSM;
}

// Erasing first ensures that only the keys written below remain in the section.
void SitemapSection::save(ProfileFile& ini, ProjectDocument& document)
{
    if (ini.sectionExists(kSection))
        ini.eraseSection(kSection);
    ini.writeBool(kSection, QStringLiteral("CreateSM"), createSM);
    ini.writeBool(kSection, key(kSitemapSubFoldersKey), subFolders);
    ini.writeBool(kSection, key(kSitemapPriorityKey), usePriority);
    ini.writeBool(kSection, key(kSitemapChangeFreqKey), useChangeFreq);
    ini.writeBool(kSection, key(kSitemapLastModKey), useLastMod);
    ini.writeString(kSection, QStringLiteral("Ext"), extensions);
    ini.writeString(kSection, QStringLiteral("URL"), document.siteUrl());
}

void SitemapSection::setCreateSM(ProjectDocument& document, bool on)
{
    createSM = on;
    document.markChanged(*this);
}

void SitemapSection::setSubFolders(ProjectDocument& document, bool on)
{
    subFolders = on;
    document.markChanged(*this);
}

// Turning the switch off keeps the chosen value, so turning it on again restores it.
void SitemapSection::setUsePriority(ProjectDocument& document, bool on)
{
    usePriority = on;
    if (on && priority.isEmpty())
        priority = QStringLiteral("0.5");
    document.markChanged(*this);
}

void SitemapSection::setUseChangeFreq(ProjectDocument& document, bool on)
{
    useChangeFreq = on;
    if (on && changeFreq.isEmpty())
        changeFreq = QStringLiteral("monthly");
    document.markChanged(*this);
}

// Off empties the date, but BuildSitemapText checks useLastMod before writing <lastmod>, so an
// empty date never reaches the output.
void SitemapSection::setUseLastMod(ProjectDocument& document, bool on)
{
    useLastMod = on;
    lastModLabelEnabled = on;
    lastModDate = on ? dateText(document.now().date()) : QString();
    document.markChanged(*this);
}

void SitemapSection::setExtensions(ProjectDocument& document, const QString& text)
{
    extensions = text;
    document.markChanged(*this);
}

void SitemapSection::setSiteUrl(ProjectDocument& document, const QString& url)
{
    document.setSiteUrl(url);
    document.markChanged(*this);
}

// Refuses values outside the list without changing anything: "0.55" returns false and keeps the
// old priority.
bool SitemapSection::choosePriority(const QString& value)
{
    if (!priorityChoices().contains(value))
        return false;
    priority = value;
    return true;
}

bool SitemapSection::chooseChangeFreq(const QString& value)
{
    if (!changeFreqChoices().contains(value))
        return false;
    changeFreq = value;
    return true;
}

// The project folder comes from the caller because the section does not hold it; the copy lets a
// generation run without the section.
SitemapOptions SitemapSection::options(const QString& projectFolder) const
{
    SitemapOptions o;
    o.projectFolder = projectFolder;
    o.extensions = extensions;
    o.subFolders = subFolders;
    o.usePriority = usePriority;
    o.useChangeFreq = useChangeFreq;
    o.useLastMod = useLastMod;
    o.priority = priority;
    o.changeFreq = changeFreq;
    o.lastModDate = lastModDate;
    return o;
}

bool SitemapSection::actSitemapTestExecute(ProjectDocument& document, bool writeFile)
{
    return actSitemapTestExecute(document, writeFile, document.dialogs(), document.messages(),
                                 document.now());
}

// resultLines is replaced only when the address is not blank, so a refused run leaves the previous
// result on the page. After a started run it takes whatever text came back, even on false: empty
// when collection failed, the built lines when only the write failed.
bool SitemapSection::actSitemapTestExecute(ProjectDocument& document, bool writeFile, Dialogs& dialogs,
                                           const Messages& msg, const QDateTime& now)
{
    QString siteUrl = document.siteUrl();
    QStringList text;
    const bool started = !siteUrl.trimmed().isEmpty();
    if (started)
        resultLines.clear();
    const bool ok =
        SitemapTestExecute(options(document.projectFolder()), siteUrl, writeFile, text, dialogs, msg, now);
    if (started)
        resultLines = text;
    // Writes back only a real change, such as an address that lost its final "/".
    if (siteUrl != document.siteUrl())
        document.setSiteUrl(siteUrl);
    return ok;
}

// --- generation

QString EncodeSitemapUrl(const QString& text)
{
    // Reserves three characters per input, the size of one "%XX". toUcs4 joins surrogate pairs, so
    // the loop sees whole code points.
    QString out;
    out.reserve(text.size() * 3);
    const QList<uint> codePoints = text.toUcs4();
    for (const uint c : codePoints) {
        if (stayUnencoded(char32_t(c))) {
            // The cast cannot cut anything, since stayUnencoded admits only ASCII.
            out += QChar(char16_t(c));
        } else if (c == u' ') {
            out += u'+';
        } else if (c <= 0xFF) {
            appendPercent(out, uchar(c));
        } else {
            // A lone surrogate has no character to encode; the replacement character stands in.
            const char32_t cp = (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? 0xFFFD : char32_t(c);
            // U+20AC is written as its three UTF-8 bytes: "%E2%82%AC".
            const QByteArray bytes = QString::fromUcs4(&cp, 1).toUtf8();
            for (const char b : bytes)
                appendPercent(out, uchar(b));
        }
    }
    return out;
}

namespace
{

// Recursive worker behind CollectSitemapFiles. `known` holds the case-folded paths already in
// `files` across the whole walk.
void collectInto(const QString& folder, const QString& mask, QStringList& files, QSet<QString>& known,
                 bool includeSubFolders)
{
    // A separator is added unless the text is empty or already ends in one, so base + name forms a
    // path. An empty folder lists the current directory with bare names.
    QString base = nativeSeparators(folder);
    if (!base.isEmpty() && !endsWithSeparator(base))
        base += u'/';
    const QDir dir(base.isEmpty() ? QStringLiteral(".") : base);
    const QFileInfo info(dir.path());
    // isDir is also false for a path that does not exist, so both cases raise the first error.
    if (!info.isDir())
        throw BrindleError(QStringLiteral("Der Ordner %1 existiert nicht").arg(folder));
    if (!info.isReadable())
        throw BrindleError(QStringLiteral("Der Ordner %1 kann nicht gelesen werden").arg(folder));

    // Hidden files are included here; hidden folders are excluded below because that listing
    // leaves out QDir::Hidden.
    const QStringList names = dir.entryList({mask}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString& name : names) {
        const QString path = base + name;
        // The case-folded check skips a second pass over the same files: with "htm, HTM" the
        // second extension adds nothing.
        if (!known.contains(path.toCaseFolded())) {
            known.insert(path.toCaseFolded());
            files.append(path);
        }
    }
    if (!includeSubFolders)
        return;
    // Hidden folders stay out; linked folders too, since one could lead back up the tree.
    const QFileInfoList subFolders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& sub : subFolders) {
        if (sub.isSymLink())
            continue;
        // Depth-first: a folder's files come before those of its sub-folders, and `known` is
        // shared with them.
        collectInto(base + sub.fileName(), mask, files, known, true);
    }
}

} // namespace

// Seeding `known` from the list lets one call per extension append to the same list without
// repeats.
void CollectSitemapFiles(const QString& folder, const QString& mask, QStringList& files,
                         bool includeSubFolders)
{
    QSet<QString> known;
    known.reserve(files.size());
    for (const QString& path : files)
        known.insert(path.toCaseFolded());
    collectInto(folder, mask, files, known, includeSubFolders);
}

QStringList BuildSitemapText(const QStringList& files, const SitemapOptions& options, QString& siteUrl)
{
    QStringList lines;
    // Returns before the chop, so the caller's address is left untouched when there is nothing to
    // list.
    if (files.isEmpty())
        return lines;
    // Only one final "/" is removed; the root entry and each file entry add their own.
    if (siteUrl.endsWith(u'/')) {
        siteUrl.chop(1);
    }
    const QString base = folderWithSeparator(options.projectFolder);

    auto entry = [&](const QString& address) {
        lines << QStringLiteral("  <url>");
        lines << QStringLiteral("    <loc>") + EncodeSitemapUrl(address) + QStringLiteral("</loc>");
        if (options.useLastMod)
            lines << QStringLiteral("    <lastmod>") + options.lastModDate + QStringLiteral("</lastmod>");
        if (options.useChangeFreq)
            lines << QStringLiteral("    <changefreq>") + options.changeFreq +
                         QStringLiteral("</changefreq>");
        if (options.usePriority)
            lines << QStringLiteral("    <priority>") + options.priority + QStringLiteral("</priority>");
        lines << QStringLiteral("  </url>");
    };

    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    lines << QStringLiteral("<urlset xmlns=\"") + QLatin1String(kSitemapNamespace) +
                 QStringLiteral("\" xmlns:image=\"") + QLatin1String(kSitemapImageNamespace) +
                 QStringLiteral("\" xmlns:video=\"") + QLatin1String(kSitemapVideoNamespace) +
                 QStringLiteral("\">");
    // The site root always comes first, then the files in collection order, extension by
    // extension.
    entry(siteUrl + u'/');
    for (const QString& file : files) {
        QString relative = nativeSeparators(file);
        // The prefix is compared without letter case; a file outside the project folder keeps its
        // full path. A file at the project folder plus "docs/a.html" gives the site address plus
        // "/docs/a.html".
        if (relative.startsWith(base, Qt::CaseInsensitive))
            relative = relative.mid(base.size());
        entry(siteUrl + u'/' + relative);
    }
    lines << QStringLiteral("<!-- This sitemap was created using \"Brindlework\" by ") + kMakerName +
                 QStringLiteral(" (") + kMakerAddress + QStringLiteral(") -->");
    lines << QStringLiteral("</urlset>");
    return lines;
}

// Returns "" and moves nothing when no file exists.
QString moveSideFileAside(const QString& path, const QDateTime& now, Dialogs& dialogs)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    const QString folder = withTrailingSeparator(info.path());
    const QString stem = info.completeBaseName() + u'_' + fileStamp(now);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString backup = folder + stem + suffix;
    // A dangling link reports no existence, so isSymLink is checked too. When
    // "sitemap_<stamp>.xml" is taken, the next name tried is "sitemap_<stamp>_2.xml".
    for (int n = 2; QFileInfo::exists(backup) || QFileInfo(backup).isSymLink(); ++n)
        backup = folder + stem + u'_' + QString::number(n) + suffix;
    // A failed move raises, which SitemapSearch catches and shows.
    if (!MoveFolder(path, backup, false, dialogs))
        throw BrindleError(QStringLiteral("%1 kann nicht nach %2 verschoben werden").arg(path, backup));
    return backup;
}

bool SitemapSearch(const SitemapOptions& options, QString& siteUrl, bool writeFile, QStringList& text,
                   Dialogs& dialogs, const Messages& msg, const QDateTime& now)
{
    // Cleared first, so on an early error the caller receives an empty list.
    text.clear();
    const QString target = folderWithSeparator(options.projectFolder) + QStringLiteral("sitemap.xml");
    const QString comma = QStringLiteral(",");
    const int fieldCount = FieldCount(options.extensions, comma);
    // An empty extension list is refused before any folder is read.
    if (fieldCount <= 0) {
        dialogs.ShowFunctionError(QStringLiteral("_SitemapSearch"),
                                  msg(QStringLiteral("MsgErrorNoExtensions")));
        return false;
    }
    try {
        QStringList files;
        const QStringList extensions = options.extensions.split(comma);
        for (const QString& field : extensions) {
            const QString extension = field.trimmed();
            // "htm,,html" names two extensions, not files without one.
            if (extension.isEmpty())
                continue;
            CollectSitemapFiles(options.projectFolder, QStringLiteral("*.") + extension, files,
                                options.subFolders);
        }
        // The text is set before writing, so a failure in the move or the write still leaves the
        // built lines in `text`.
        text = BuildSitemapText(files, options, siteUrl);
        if (writeFile) {
            // The old file is moved aside before the new one is written. With no matching files
            // the text is empty, and a write still moves the old file and writes that empty list.
            moveSideFileAside(target, now, dialogs);
            writeSystemTextLines(target, text);
        }
    } catch (const std::exception& e) {
        dialogs.ShowFunctionError(QStringLiteral("_SitemapSearch"),
                                  msg(QStringLiteral("MsgErrorGeneral")) + errorText(e));
        return false;
    }
    return true;
}

bool SitemapTestExecute(const SitemapOptions& options, QString& siteUrl, bool writeFile, QStringList& text,
                        Dialogs& dialogs, const Messages& msg, const QDateTime& now)
{
    text.clear();
    // An address of only blanks counts as missing.
    if (siteUrl.trimmed().isEmpty()) {
        dialogs.ShowFunctionError(QStringLiteral("actSitemapTestExecute"), msg(QStringLiteral("Msg_SM_URL")));
        return false;
    }
    return SitemapSearch(options, siteUrl, writeFile, text, dialogs, msg, now);
}

void runSitemapStep(RunContext& context)
{
    // The decision reads the settings file, not the page: a page switch not yet saved does not
    // start the step.
    if (!context.ProjectIni.sectionExists(kSection) ||
        !context.ProjectIni.readBool(kSection, QStringLiteral("CreateSM"), false))
        return;
    context.log(QStringLiteral("Sitemap Start"));
    const QDateTime now = context.inputs.now();
    ProjectDocument* document = context.inputs.document;
    SitemapSection* page = document ? document->section<SitemapSection>() : nullptr;
    // Errors have already appeared as boxes, so the results of both branches are not checked.
    if (page) {
        // The page's current state, as the user sees it, not the file on disk.
        page->actSitemapTestExecute(*document, true, context.dialogs, context.msg, now);
    } else {
        // Without a page, the section's session values fall back to the member defaults, priority
        // "0.5" and "monthly", because the file does not store them.
        SitemapSection stored;
        stored.loadValues(context.ProjectIni, now.date());
        QString siteUrl = context.ProjectIni.readString(kSection, QStringLiteral("URL"));
        QStringList text;
        SitemapTestExecute(stored.options(context.inputs.projectFolderField), siteUrl, true, text,
                           context.dialogs, context.msg, now);
    }
    context.log(QStringLiteral("Sitemap End"));
}

} // namespace brindle
