/*
 * Keeps a project's list of pages that carry responsive-tab markers and, at run time, turns those
 * markers into a tabbed block. TabsRDSection builds its list either from the numbered page
 * sections of the project settings (LoadTabsRDSection) or by scanning the project's HTML files for
 * marker lines (ScanTabsRDPages). Its save writes the pages that have two or more titles back as
 * TABSRD1, TABSRD2 and so on, with a page count. DoTabsRD reads that same layout: it copies the
 * three template files into the site, fills the style sheet's colour placeholders from the stored
 * look, then adds head lines and replaces the markers in each listed page through
 * ReplaceTabsRDMarkers.
 */
#include "ResponsiveTabs.h"

#include "core/BrindleError.h"
#include "core/Dialogs.h"
#include "core/FolderOps.h"
#include "core/PathText.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/SiteListing.h"
#include "core/TextFiles.h"
#include "core/TextRoutines.h"

#include <QDir>
#include <QFileInfo>

namespace brindle
{

namespace
{

const QString kSection = QStringLiteral("TABSRD");

// Page sections are numbered from 1: pageSection(2) gives "TABSRD2".
QString pageSection(int i)
{
    return kSection + QString::number(i);
}

// Template files, relative to the template folder and to the site's "style/brindle_tabsrd".
const char* const kTemplateFiles[] = {"css/style.css", "js/jquery-2.1.1.js", "js/main.js"};

// Matching ignores case, and only the first hit is replaced; an absent placeholder leaves the text
// as it was.
QString replaceFirst(QString text, const QString& placeholder, const QString& value)
{
    const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
    return text;
}

// Example: tab 2 titled "Prices" gives the indented item <li><a data-content="brindletabs_2"
// href="#0">Prices</a></li>; tab 1 also carries class="selected". The title is inserted as it
// stands. The data-content value matches the content item that ReplaceTabsRDMarkers opens for the
// same tab number.
QString navigationItem(int tab, const QString& title)
{
    QString item =
        QString(12, u' ') + (tab == 1 ? QStringLiteral("<li><a data-content=\"brindletabs_##9\" "
                                                       "class=\"selected\" href=\"#0\">##10</a></li>")
                                      : QStringLiteral("<li><a data-content=\"brindletabs_##9\" "
                                                       "href=\"#0\">##10</a></li>"));
    item = replaceFirst(item, QStringLiteral("##9"), QString::number(tab));
    return replaceFirst(item, QStringLiteral("##10"), title);
}

void deleteFilesIn(const QString& folder)
{
    // Only files are listed, hidden and system ones included, so subfolders stay; each file is
    // removed through DeleteFolder.
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        DeleteFolder(dir.filePath(name));
}

} // namespace

TabsRDDefault readTabsRDLook(const ProfileFile& ini, const QString& section)
{
    // Every key missing from the section falls back to the value held by a default-constructed
    // TabsRDDefault.
    const TabsRDDefault d;
    TabsRDDefault look;
    look.iSizeFontTab = ini.readInteger(section, QStringLiteral("TabsRD_FontSize"), d.iSizeFontTab);
    look.iColorFontNotActiveTab =
        ini.readInteger(section, QStringLiteral("TabsRD_ColorFontNotActiveTab"), d.iColorFontNotActiveTab);
    look.iColorFontActiveTab =
        ini.readInteger(section, QStringLiteral("TabsRD_ColorFontActiveTab"), d.iColorFontActiveTab);
    look.iColorBGNotActiveTab =
        ini.readInteger(section, QStringLiteral("TabsRD_ColorBGNotActiveTab"), d.iColorBGNotActiveTab);
    look.iColorBGActiveTab =
        ini.readInteger(section, QStringLiteral("TabsRD_ColorBGActiveTab"), d.iColorBGActiveTab);
    look.iColorBGContent =
        ini.readInteger(section, QStringLiteral("TabsRD_ColorBGContent"), d.iColorBGContent);
    look.iColorBarActiveTab =
        ini.readInteger(section, QStringLiteral("TabsRD_ColorBarActiveTab"), d.iColorBarActiveTab);
    return look;
}

void writeTabsRDLook(ProfileFile& ini, const QString& section, const TabsRDDefault& look)
{
    ini.writeInteger(section, QStringLiteral("TabsRD_FontSize"), look.iSizeFontTab);
    ini.writeInteger(section, QStringLiteral("TabsRD_ColorFontNotActiveTab"), look.iColorFontNotActiveTab);
    ini.writeInteger(section, QStringLiteral("TabsRD_ColorFontActiveTab"), look.iColorFontActiveTab);
    ini.writeInteger(section, QStringLiteral("TabsRD_ColorBGNotActiveTab"), look.iColorBGNotActiveTab);
    ini.writeInteger(section, QStringLiteral("TabsRD_ColorBGActiveTab"), look.iColorBGActiveTab);
    ini.writeInteger(section, QStringLiteral("TabsRD_ColorBGContent"), look.iColorBGContent);
    ini.writeInteger(section, QStringLiteral("TabsRD_ColorBarActiveTab"), look.iColorBarActiveTab);
}

// --- the section

void TabsRDSection::setListCommands(bool on)
{
    // The refresh command is not touched here; only the module switch sets it.
    commands.list = commands.label = commands.look = on;
}

void TabsRDSection::sckbTabsRDAktivClick(ProjectDocument& document, bool checked)
{
    // Switching on enables all four commands before anything is loaded, and a list that is still
    // empty after loading is filled from the project folder. Switching off keeps the list but
    // disables its commands.
    active = checked;
    commands.list = commands.label = commands.refresh = commands.look = checked;
    if (checked) {
        // The pages come from the file at the document's settings path, not from an ini already
        // open.
        LoadTabsRDSection(ProfileFile(document.settingsPath()), document);
        if (iTabsRDPages == 0)
            actTabsRDRefreshExecute(document);
    }
    document.markChanged(*this);
}

void TabsRDSection::actTabsRDRefreshExecute(ProjectDocument& document)
{
    // The list is emptied first, so a rescan never merges with pages loaded from the settings.
    pages.clear();
    slTabsRD.clear();
    iTabsRDPages = 0;
    ScanTabsRDPages(document);
}

void TabsRDSection::LoadTabsRDSection(const ProfileFile& ini, ProjectDocument& document)
{
    pages.clear();
    slTabsRD.clear();
    iTabsRDPages = 0;
    // Each stored page section is checked on its own. One with fewer than two titles is reported
    // and skipped, and a file name already taken is skipped silently. Blank titles are dropped, so
    // a kept page can end with fewer titles than TabsRD_Count.
    const int stored = ini.readInteger(kSection, QStringLiteral("TabsRDPageCount"));
    for (int i = 1; i <= stored; ++i) {
        const QString section = pageSection(i);
        const QString fileName = ini.readString(section, QStringLiteral("Page"));
        const int count = ini.readInteger(section, QStringLiteral("TabsRD_Count"));
        if (count < 2) {
            document.dialogs().ShowInfo(document.messages()(QStringLiteral("MsgTabsRDNoPages")) +
                                        QStringLiteral("\r\n") + fileName);
            continue;
        }
        if (slTabsRD.contains(fileName))
            continue;
        MarkedPage page{fileName, {}};
        for (int t = 1; t <= count; ++t) {
            const QString title = ini.readString(section, QStringLiteral("TabsRD%1").arg(t));
            if (!title.trimmed().isEmpty())
                page.titles << title;
        }
        pages.push_back(page);
        slTabsRD << fileName;
        ++iTabsRDPages;
        document.markChanged(*this);
    }
    // Runs last, after the loop has called markChanged for each kept page.
    setChanged(false);
}

void TabsRDSection::ScanTabsRDPages(ProjectDocument& document)
{
    // With the folder missing, the error is shown and the list stays empty, because
    // actTabsRDRefreshExecute cleared it before. The commands keep their state.
    const QString folder = withTrailingSeparator(document.projectFolder());
    if (!document.projectFolderExists()) {
        document.dialogs().ShowFunctionError(QStringLiteral("actTabsRDRefreshExecute"),
                                             document.messages()(QStringLiteral("MsgErrorProject1")) +
                                                 folder +
                                                 document.messages()(QStringLiteral("MsgErrorProject2")));
        return;
    }
    const QString start = QLatin1String(kTabsRDStartMarker);
    const QString end = QLatin1String(kTabsRDEndMarker);
    // Files are handled in sorted name order, so scanned pages follow any already listed in
    // alphabetical order.
    QStringList names = htmlFilesInFolder(folder, true);
    names.sort();
    for (const QString& name : names) {
        QStringList lines;
        try {
            lines = readPageLines(nativeSeparators(folder) + name);
        } catch (const BrindleError&) {
            continue; // a page that cannot be read cannot be offered
        }
        // Only a page whose tab control is closed somewhere is offered.
        bool closed = false;
        for (const QString& line : lines)
            closed = closed || line.contains(end);
        if (!closed)
            continue;
        // Only marker lines before the first end marker count. The first one lists the page; a
        // page already in the list is left as it was, and its titles are not extended. Each marker
        // line gives one title: the text from the marker on, with every "</div>" removed and then
        // the marker itself. A page with an end marker but no start marker before it is not
        // listed.
        bool listed = false;
        for (const QString& line : lines) {
            if (line.contains(end))
                break;
            const qsizetype at = line.indexOf(start);
            if (at < 0)
                continue;
            if (!listed) {
                if (slTabsRD.contains(name))
                    break;
                pages.push_back(MarkedPage{name, {}});
                slTabsRD << name;
                ++iTabsRDPages;
                listed = true;
            }
            QString title = line.mid(at);
            title.remove(QStringLiteral("</div>"), Qt::CaseInsensitive);
            title.remove(0, start.size());
            pages.back().titles << title;
        }
    }
    // Pages with a single title are listed here too; save drops them.
    setListCommands(!pages.empty());
    document.markChanged(*this);
}

void TabsRDSection::applyLook(ProjectDocument& document, const TabsRDDefault& look)
{
    rTabsRDDef = look;
    document.markChanged(*this);
}

void TabsRDSection::clear(ProjectDocument&)
{
    // The look is not reset here; load reads it again.
    active = false;
    pages.clear();
    slTabsRD.clear();
    iTabsRDPages = 0;
    commands = Commands{};
}

bool TabsRDSection::load(const ProfileFile& ini, ProjectDocument& document)
{
    pages.clear();
    slTabsRD.clear();
    iTabsRDPages = 0;
    commands = Commands{};
    // The look is read even when the module is off, so it is already in place if the module is
    // switched on later.
    rTabsRDDef = readTabsRDLook(ini, kSection);
    active = ini.readBool(kSection, QStringLiteral("Active"), false);
    // A project opened with the module on shows the list as switching it on builds it.
    if (active) {
        commands.list = commands.label = commands.refresh = commands.look = true;
        LoadTabsRDSection(ini, document);
        if (iTabsRDPages == 0)
            actTabsRDRefreshExecute(document);
    }
    return active;
}

void TabsRDSection::save(ProfileFile& ini, ProjectDocument& document)
{
    try {
        if (!active) {
            // The page sections stay, so switching the module on again finds its pages.
            ini.writeBool(kSection, QStringLiteral("Active"), false);
            return;
        }
        // The old page sections are erased by the old count, together with the main section, so a
        // shorter list leaves no stale numbered sections behind.
        if (ini.sectionExists(kSection)) {
            const int old = ini.readInteger(kSection, QStringLiteral("TabsRDPageCount"));
            for (int i = 1; i <= old; ++i)
                ini.eraseSection(pageSection(i));
            ini.eraseSection(kSection);
        }
        ini.writeBool(kSection, QStringLiteral("Active"), true);
        writeTabsRDLook(ini, kSection, rTabsRDDef);
        // Pages with fewer than two titles are skipped, and the rest are numbered without gaps.
        // Example: A with 3 titles, B with 1 and C with 2 become TABSRD1 = A and TABSRD2 = C, with
        // a page count of 2.
        int written = 0;
        for (const MarkedPage& page : pages) {
            if (page.titles.size() < 2)
                continue;
            const QString section = pageSection(++written);
            ini.writeString(section, QStringLiteral("Page"), page.fileName);
            ini.writeInteger(section, QStringLiteral("TabsRD_Count"), int(page.titles.size()));
            for (qsizetype t = 0; t < page.titles.size(); ++t)
                ini.writeString(section, QStringLiteral("TABSRD%1").arg(t + 1), page.titles.at(t));
        }
        ini.writeInteger(kSection, QStringLiteral("TabsRDPageCount"), written);
    } catch (const BrindleError& e) {
        // The error is shown and not passed on; whatever was erased or written before it stays as
        // it is.
        document.dialogs().ShowError(document.messages()(QStringLiteral("MsgErrorTabsRD")) +
                                     QStringLiteral("\r\n") + e.message());
    }
}

// --- the run

QStringList TabsRDHeadLines()
{
    // Six lines: the style sheet, jQuery 2.1.1 and main.js from the folder that DoTabsRD fills,
    // framed by start and end comments and followed by a blank line.
    return {
        QStringLiteral("\t\t<!-- Brindlework> Start -->"),
        QStringLiteral(
            "\t\t<link rel=\"stylesheet\" type=\"text/css\" href=\"style/brindle_tabsrd/css/style.css\" "
            "media=\"screen,print\" />"),
        QStringLiteral(
            "\t\t<script type=\"text/javascript\" src=\"style/brindle_tabsrd/js/jquery-2.1.1.js\"></script>"),
        QStringLiteral(
            "\t\t<script type=\"text/javascript\" src=\"style/brindle_tabsrd/js/main.js\"></script>"),
        QStringLiteral("       <!-- Brindlework> End -->"),
        QStringLiteral(" "),
    };
}

bool ReplaceTabsRDMarkers(QStringList& lines, const QStringList& titles)
{
    const QString start = QLatin1String(kTabsRDStartMarker);
    const QString end = QLatin1String(kTabsRDEndMarker);
    const qsizetype tabs = titles.size();
    // The work is done on a copy, so on false the caller's lines are untouched. There are tabs + 1
    // passes, one for each start marker and one for the end marker. Each pass rewrites the first
    // marker left from the top, so the next pass finds the following one.
    QStringList work = lines;
    for (qsizetype pass = 1; pass <= tabs + 1; ++pass) {
        qsizetype k = -1;
        bool isStart = false;
        for (qsizetype i = 0; i < work.size(); ++i) {
            if (work.at(i).contains(start)) {
                k = i;
                isStart = true;
                break;
            }
            if (work.at(i).contains(end)) {
                k = i;
                break;
            }
        }
        if (k < 0)
            break; // no marker left: the remaining passes change nothing
        // Every rule rewrites the line after the marker; all but the first tab's also the
        // three wrapper lines above it. A marker without them cannot be replaced safely.
        if (k + 1 >= work.size() || ((!isStart || pass > 1) && k < 3))
            return false;
        // The first start marker keeps the text before it on its line. The line after it becomes
        // the "End TABS RD" comment and is pushed below the inserted head, which holds the
        // navigation list with one item per title and opens the first content item.
        if (isStart && pass == 1) {
            work[k] = work.at(k).left(work.at(k).indexOf(start));
            work[k + 1] = QStringLiteral("<!--End TABS RD -->");
            QStringList head{
                QStringLiteral("</div>"),
                QStringLiteral("<!-- Start TABS RD: -->"),
                QStringLiteral("<div class=\"cd-tabs\">"),
                QStringLiteral("    <nav>"),
                QStringLiteral("        <ul class=\"cd-tabs-navigation\">"),
            };
            for (qsizetype t = 1; t <= tabs; ++t)
                head << navigationItem(int(t), titles.at(t - 1));
            head << QStringLiteral("        </ul> <!-- cd-tabs-navigation -->")
                 << QStringLiteral("    </nav>") << QStringLiteral(" ")
                 << QStringLiteral("<ul class=\"cd-tabs-content\">")
                 << QStringLiteral("    <li data-content=\"brindletabs_1\" class=\"selected\">");
            for (qsizetype i = 0; i < head.size(); ++i)
                work.insert(k + 1 + i, head.at(i));
        } else if (isStart) {
            // A later start marker closes the previous content item and opens the one for tab
            // `pass`, and the three lines above it are removed. Example with titles A and B: pass
            // 2 turns the second start marker into </li> and the line after it into the opening of
            // brindletabs_2.
            work[k] = QString(16, u' ') + QStringLiteral("</li>");
            work[k + 1] =
                QString(6, u'\t') + QStringLiteral("<li data-content=\"brindletabs_%1\">").arg(pass);
            work.remove(k - 3, 3);
        } else {
            // The end marker turns the three lines above it, itself and the next line into
            // closings for the content list, the tab block and the page's enclosing divs. With two
            // titles and well-placed markers, this happens in pass 3.
            work[k - 3] = QString(16, u' ') + QStringLiteral("</li>");
            work[k - 2] = QString(8, u' ') + QStringLiteral("</ul> <!-- cd-tabs-content -->");
            work[k - 1] = QString(8, u' ') + QStringLiteral("</div> <!-- cd-tabs -->");
            work[k] = QStringLiteral("<!--Brindle: End -->");
            work[k + 1] = QString(4, u'\t') + QStringLiteral("</div></div></div></div></div>");
        }
    }
    lines = work;
    return true;
}

void DoTabsRD(RunContext& context)
{
    const ProfileFile& ini = context.ProjectIni;
    // A switched-off module keeps its section for later; its pages stay as exported.
    if (!ini.readBool(kSection, QStringLiteral("Active"), false))
        return;
    const QString folder = context.settingsProjectFolder();
    // No stored pages means nothing is copied or changed.
    const int pageCount = ini.readInteger(kSection, QStringLiteral("TabsRDPageCount"));
    if (pageCount <= 0)
        return;

    // All three files must be there before the site's copies are removed.
    const QString templates = context.inputs.templatesFolder() + QStringLiteral("brindle_tabsrd/");
    const QString target = folder + QStringLiteral("style/brindle_tabsrd/");
    for (const char* file : kTemplateFiles)
        if (!QFileInfo(templates + QLatin1String(file)).isFile())
            throw BrindleError(QStringLiteral("TabsRD: template file not found: ") + templates +
                               QLatin1String(file));
    // The site's css and js folders are created if needed and emptied of files, so fresh template
    // copies, placeholders and all, replace those the last run filled.
    for (const char* sub : {"css", "js"}) {
        QDir().mkpath(target + QLatin1String(sub));
        deleteFilesIn(target + QLatin1String(sub));
    }
    // A failed copy stops the step with a BrindleError, and files already copied stay.
    for (const char* file : kTemplateFiles)
        if (!CopyFolder(templates + QLatin1String(file), target + QLatin1String(file), false,
                        context.dialogs))
            throw BrindleError(QStringLiteral("TabsRD: could not copy ") + templates + QLatin1String(file) +
                               QStringLiteral(" to ") + target + QLatin1String(file));

    const TabsRDDefault look = readTabsRDLook(ini, kSection);
    if (context.inputs.document)
        if (auto* section = context.inputs.document->section<TabsRDSection>())
            section->rTabsRDDef = look;

    const QString cssPath = target + QStringLiteral("css/style.css");
    // The copied sheet is read and written with the system text routines, not the page routines.
    // Each placeholder is replaced wherever it occurs: colours go through ColorToHtml, and the
    // font size gets "px", so 14 becomes "14px".
    QStringList css = readTextLinesBySystem(cssPath);
    const QList<QPair<QString, QString>> colours{
        {QStringLiteral("/*##101*/"), ColorToHtml(quint32(look.iColorFontNotActiveTab))},
        {QStringLiteral("/*##102*/"), ColorToHtml(quint32(look.iColorBGActiveTab))},
        {QStringLiteral("/*##103*/"), ColorToHtml(quint32(look.iColorFontActiveTab))},
        {QStringLiteral("/*##104*/"), QString::number(look.iSizeFontTab) + QStringLiteral("px")},
        {QStringLiteral("/*##105*/"), ColorToHtml(quint32(look.iColorBGContent))},
        {QStringLiteral("/*##106*/"), ColorToHtml(quint32(look.iColorBarActiveTab))},
        {QStringLiteral("/*##107*/"), ColorToHtml(quint32(look.iColorBGNotActiveTab))},
    };
    for (QString& line : css)
        for (const auto& [placeholder, value] : colours)
            line.replace(placeholder, value);
    writeSystemTextLines(cssPath, css);

    // Page sections are read by number up to TabsRDPageCount; a section without a page name is
    // passed over.
    for (int i = 1; i <= pageCount; ++i) {
        const QString section = pageSection(i);
        const QString pageFile = ini.readString(section, QStringLiteral("Page"));
        if (pageFile.trimmed().isEmpty())
            continue;
        const QString pagePath = folder + nativeSeparators(pageFile);
        QStringList lines = context.readPage(pagePath);
        // The head lines go in before the first line containing "<script type="; a page without
        // one gets none, and its markers are still replaced.
        for (qsizetype s = 0; s < lines.size(); ++s) {
            if (lines.at(s).contains(QStringLiteral("<script type="))) {
                const QStringList head = TabsRDHeadLines();
                for (qsizetype h = 0; h < head.size(); ++h)
                    lines.insert(s + h, head.at(h));
                break;
            }
        }
        // Titles are read as stored, blank ones included, so their count sets the number of
        // passes. With fewer than one tab, the markers are left and the page is written with the
        // head lines only.
        const int tabs = ini.readInteger(section, QStringLiteral("TabsRD_Count"));
        if (tabs >= 1) {
            QStringList titles;
            for (int t = 1; t <= tabs; ++t)
                titles << ini.readString(section, QStringLiteral("TabsRD%1").arg(t));
            if (!ReplaceTabsRDMarkers(lines, titles)) {
                context.log(
                    QStringLiteral("    TabsRD: ") + pagePath +
                    QStringLiteral(" left unchanged: a marker stands too near the top or the end of the "
                                   "page to be replaced"));
                // Skipping the write also drops the head lines inserted above, so such a page
                // stays exactly as it was read.
                continue;
            }
        }
        writePageLines(pagePath, lines);
    }
}

void runTabsRDStep(RunContext& context)
{
    // Only an existing section starts the step; errors thrown by DoTabsRD reach the caller.
    if (context.ProjectIni.sectionExists(kSection))
        DoTabsRD(context);
}

} // namespace brindle
