#include "ProjectLinks.h"

#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/PathText.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/TextFiles.h"

#include <QStringMatcher>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace brindle
{

namespace
{

const QString kSection = QStringLiteral("LINKS");

QString key(const char* name, int n)
{
    return QLatin1String(name) + QString::number(n);
}

QString anchorStart(const QString& address)
{
    return QStringLiteral("<a href=\"") + address + QStringLiteral("\">");
}

// The pairs of LINKS as the run applies them to the lines of a page. Applying pair after
// pair with QString::replace builds a matcher for every pair and line and searches every
// line once per pair; on a large site, whose footer line links every page, that costs many
// times more than reading and writing the pages. The plan is built once per run (the
// settings file does not change while it lasts) and gives the same lines as replacing pair
// after pair, letter case ignored, a later pair seeing what an earlier one wrote.
class LinkPlan
{
  public:
    struct Entry {
        QString search;
        QString replace;
        bool applies() const { return !search.isEmpty() && !replace.isEmpty(); }
    };

    LinkPlan(const ProfileFile& ini, int count)
    {
        for (int i = 1; i <= count; ++i) {
            Entry entry{ini.readString(kSection, key("Search", i)),
                        ini.readString(kSection, key("Replace", i))};
            if (entry.applies())
                m_pairs.push_back(
                    Pair{entry.search, entry.replace, QStringMatcher(entry.search, Qt::CaseInsensitive)});
            m_entries.push_back(std::move(entry));
        }
        if (m_pairs.empty())
            return;
        // Search texts share their beginning ("<a href=\""): a pair can only match where that
        // beginning stands, and the characters that follow it there tell which pairs may.
        const QString& first = m_pairs.front().search;
        m_keyLength = first.size();
        m_prefixLength = first.size();
        for (const Pair& pair : m_pairs) {
            m_keyLength = std::min(m_keyLength, plainPrefixLength(pair.search));
            m_prefixLength = std::min(m_prefixLength, sharedLength(first, pair.search));
        }
        m_prefixLength = std::min(m_prefixLength, m_keyLength);
        if (m_prefixLength > 0) {
            m_prefix = QStringMatcher(QStringView(first).left(m_prefixLength), Qt::CaseInsensitive);
            for (size_t i = 0; i < m_pairs.size(); ++i)
                m_candidates.emplace(foldedKey(m_pairs[i].search, 0, m_keyLength), i);
        }
        m_independent = true;
        for (size_t j = 0; j < m_pairs.size() && m_independent; ++j)
            for (size_t k = j + 1; k < m_pairs.size() && m_independent; ++k)
                m_independent = !mayTakePart(m_pairs[j].replace, m_pairs[k].search);
    }

    // Every pair of the section in order, the ones that are not applied included (the log
    // names them all).
    const std::vector<Entry>& entries() const { return m_entries; }

    void apply(QString& line) const
    {
        if (m_prefixLength <= 0) {
            applyInTurn(line, 0);
            return;
        }
        // Where each pair matches in the line as it stands; only the candidates of the key
        // at each place where the common beginning stands are tried.
        size_t first = m_pairs.size();
        std::vector<Hit> hits;
        for (qsizetype at = m_prefix.indexIn(line); at >= 0 && line.size() - at >= m_keyLength;
             at = m_prefix.indexIn(line, at + 1)) {
            const auto [begin, end] = m_candidates.equal_range(foldedKey(line, at, m_keyLength));
            for (auto it = begin; it != end; ++it) {
                first = std::min(first, it->second);
                const Pair& pair = m_pairs[it->second];
                if (m_independent && line.size() - at >= pair.search.size() &&
                    pair.matcher.indexIn(QStringView(line).mid(at, pair.search.size())) == 0)
                    hits.push_back(Hit{at, it->second});
            }
        }
        if (first == m_pairs.size())
            return;
        if (!m_independent || !replaceAtOnce(line, hits))
            applyInTurn(line, first);
    }

  private:
    struct Pair {
        QString search;
        QString replace;
        QStringMatcher matcher;
    };
    struct Hit {
        qsizetype at;
        size_t pair;
    };

    // Pair after pair from `first` on, as QString::replace does it but with the pair's own
    // matcher: matches from left to right, none overlapping the one before.
    void applyInTurn(QString& line, size_t first) const
    {
        for (size_t i = first; i < m_pairs.size(); ++i) {
            const Pair& pair = m_pairs[i];
            qsizetype at = pair.matcher.indexIn(line);
            if (at < 0)
                continue;
            QString result;
            qsizetype copied = 0;
            while (at >= 0) {
                result += QStringView(line).mid(copied, at - copied);
                result += pair.replace;
                copied = at + pair.search.size();
                at = pair.matcher.indexIn(line, copied);
            }
            result += QStringView(line).mid(copied);
            line = result;
        }
    }

    // All matches replaced in one pass. That gives what replacing pair after pair gives when
    // no replacement can be part of a later pair's match (checked once, m_independent) and
    // no two matches of different pairs overlap, so no pair takes another's text away;
    // otherwise returns false and leaves the line alone.
    bool replaceAtOnce(QString& line, std::vector<Hit>& hits) const
    {
        if (hits.empty())
            return true;
        // Per pair, the matches replacing it would take: from left to right, none overlapping
        // the one before.
        std::stable_sort(hits.begin(), hits.end(),
                         [](const Hit& a, const Hit& b) { return a.pair < b.pair; });
        std::vector<Hit> taken;
        for (size_t h = 0; h < hits.size(); ++h) {
            if (!taken.empty() && taken.back().pair == hits[h].pair &&
                hits[h].at < taken.back().at + m_pairs[hits[h].pair].search.size())
                continue;
            taken.push_back(hits[h]);
        }
        std::sort(taken.begin(), taken.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
        for (size_t h = 1; h < taken.size(); ++h)
            if (taken[h].at < taken[h - 1].at + m_pairs[taken[h - 1].pair].search.size())
                return false;
        QString result;
        qsizetype copied = 0;
        for (const Hit& hit : taken) {
            result += QStringView(line).mid(copied, hit.at - copied);
            result += m_pairs[hit.pair].replace;
            copied = hit.at + m_pairs[hit.pair].search.size();
        }
        result += QStringView(line).mid(copied);
        line = result;
        return true;
    }

    static char16_t folded(char16_t c)
    {
        // Addresses are mostly ASCII, whose folding is plain lower case.
        if (c < 0x80)
            return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
        return QChar::toCaseFolded(c);
    }

    // Letter case is compared character by character here, so keys and the common beginning
    // stop before the first surrogate, whose case the matchers compare together with its
    // partner.
    static qsizetype plainPrefixLength(const QString& text)
    {
        qsizetype n = 0;
        while (n < text.size() && !text.at(n).isSurrogate())
            ++n;
        return n;
    }

    static qsizetype sharedLength(const QString& a, const QString& b)
    {
        qsizetype n = 0;
        while (n < a.size() && n < b.size() && folded(a.at(n).unicode()) == folded(b.at(n).unicode()))
            ++n;
        return n;
    }

    static size_t foldedKey(const QString& text, qsizetype from, qsizetype length)
    {
        size_t hash = 14695981039346656037ULL;
        for (qsizetype k = from; k < from + length; ++k) {
            hash ^= folded(text.at(k).unicode());
            hash *= 1099511628211ULL;
        }
        return hash;
    }

    // Whether `replace`, once in a line, could be part of a match of `search`, whatever
    // stands around it: some placing of the two, overlapping in at least one character,
    // agrees on every character they share. Surrogates count as agreeing.
    static bool mayTakePart(const QString& replace, const QString& search)
    {
        for (qsizetype offset = 1 - search.size(); offset < replace.size(); ++offset) {
            bool agree = true;
            const qsizetype from = std::max<qsizetype>(0, offset);
            const qsizetype to = std::min(replace.size(), offset + search.size());
            for (qsizetype r = from; r < to && agree; ++r) {
                const QChar a = replace.at(r);
                const QChar b = search.at(r - offset);
                agree = a.isSurrogate() || b.isSurrogate() || folded(a.unicode()) == folded(b.unicode());
            }
            if (agree)
                return true;
        }
        return false;
    }

    std::vector<Entry> m_entries;
    std::vector<Pair> m_pairs;
    qsizetype m_keyLength = 0;
    qsizetype m_prefixLength = 0;
    QStringMatcher m_prefix;
    std::unordered_multimap<size_t, size_t> m_candidates;
    bool m_independent = false;
};

void doProjectLinks(RunContext& context, const LinkPlan& plan)
{
    const QString page = context.PageList.at(context.PageIndex);
    context.log(QStringLiteral("File = ") + page);
    // The page is read once and written once; a page that no pair applies to is not touched.
    bool loaded = false;
    for (const LinkPlan::Entry& entry : plan.entries()) {
        context.SearchText = entry.search;
        context.ReplaceText = entry.replace;
        context.log(QStringLiteral("Search = ") + context.SearchText);
        context.log(QStringLiteral("Replace = ") + context.ReplaceText);
        // Read where the first pair applies, so a page that cannot be read ends the log there.
        if (entry.applies() && !loaded) {
            context.WorkLines = context.readPage(page);
            loaded = true;
        }
    }
    if (!loaded)
        return;
    // The texts hold no line break, so replacing line by line equals replacing in the
    // page's whole text.
    for (QString& line : context.WorkLines)
        plan.apply(line);
    writePageLines(page, context.WorkLines);
}

} // namespace

QString ProjectLink::searchText() const
{
    return anchorStart(source);
}

QString ProjectLink::replaceText() const
{
    if (isExternal())
        return anchorStart(target);
    return anchorStart(nativeSeparators(folder) + target);
}

QString relativeTargetFolder(const QString& projectFolder, const QString& targetFolder, LinkRelation relation)
{
    if (relation == LinkRelation::ProjectInSubfolder)
        return QStringLiteral("../");
    if (targetFolder.trimmed().isEmpty())
        return QString();
    // Both with a trailing separator: a project folder typed without one must neither leave
    // a leading "/" (a link to the server's root) nor match a sibling such as "MainShop".
    QString folder = withTrailingSeparator(nativeSeparators(targetFolder));
    const QString project = withTrailingSeparator(nativeSeparators(projectFolder));
    if (!project.trimmed().isEmpty()) {
        const qsizetype at = folder.indexOf(project, 0, Qt::CaseInsensitive);
        if (at >= 0)
            folder.remove(at, project.size());
    }
    return folder;
}

std::optional<ProjectLink> makeProjectLink(const LinkEntryFields& fields, Dialogs& dialogs,
                                           const Messages& messages)
{
    if (fields.kind == LinkKind::OutsideAddress)
        return ProjectLink{fields.sourcePage, QString(), fields.externalUrl, QStringLiteral("1")};
    const QString folder = relativeTargetFolder(fields.projectFolder, fields.targetFolder, fields.relation);
    if (folder.trimmed().isEmpty()) {
        dialogs.ShowFunctionError(QStringLiteral("sbtnAddClick"),
                                  messages(QStringLiteral("MsgErrorDestSrc")));
        return std::nullopt;
    }
    return ProjectLink{fields.sourcePage, folder, fields.targetPage, QStringLiteral("0")};
}

bool addAllowed(const LinkEntryFields& fields)
{
    const auto filled = [](const QString& text) { return !text.trimmed().isEmpty(); };
    if (fields.kind == LinkKind::OutsideAddress)
        return filled(fields.externalUrl) && filled(fields.sourcePage);
    return filled(fields.projectFolder) && filled(fields.sourcePage) && filled(fields.targetFolder) &&
           filled(fields.targetPage);
}

QString parentFolder(const QString& projectFolder)
{
    QString folder = nativeSeparators(projectFolder);
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const qsizetype cut = folder.lastIndexOf(u'/');
    return cut < 0 ? QString() : folder.left(cut + 1);
}

void ProjectLinksSection::clear(ProjectDocument&)
{
    links.clear();
    selectedRows.clear();
    sourcePages = {};
    targetPages = {};
    targetFolder.clear();
    externalUrl.clear();
    relation = LinkRelation::TargetInSubfolder;
    setLinkKind(LinkKind::ProjectPage);
    addEnabled = false;
}

bool ProjectLinksSection::load(const ProfileFile& ini, ProjectDocument&)
{
    links.clear();
    selectedRows.clear();
    const int count = ini.readInteger(kSection, QStringLiteral("SearchCount"), 0);
    for (int n = 1; n <= count; ++n)
        links.append(ProjectLink{
            ini.readString(kSection, key("ListSrc", n)), ini.readString(kSection, key("ListFolder", n)),
            ini.readString(kSection, key("ListDest", n)), ini.readString(kSection, key("ListExternal", n))});
    return count > 0;
}

void ProjectLinksSection::save(ProfileFile& ini, ProjectDocument&)
{
    if (ini.sectionExists(kSection))
        ini.eraseSection(kSection);
    if (links.isEmpty())
        return;
    ini.writeInteger(kSection, QStringLiteral("SearchCount"), int(links.size()));
    for (int i = 0; i < links.size(); ++i) {
        const ProjectLink& link = links.at(i);
        const int n = i + 1;
        ini.writeString(kSection, key("ListSrc", n), link.source);
        ini.writeString(kSection, key("ListFolder", n), link.folder);
        ini.writeString(kSection, key("ListDest", n), link.target);
        ini.writeString(kSection, key("ListExternal", n), link.external);
        ini.writeString(kSection, key("Search", n), link.searchText());
        ini.writeString(kSection, key("Replace", n), link.replaceText());
    }
}

LinkEntryFields ProjectLinksSection::entryFields(const QString& projectFolder) const
{
    return LinkEntryFields{kind,        projectFolder, sourcePages.selectedText(),
                           externalUrl, targetFolder,  targetPages.selectedText(),
                           relation};
}

void ProjectLinksSection::newLink()
{
    newLinkMode = true;
    sourcePages.selected = sourcePages.items.isEmpty() ? -1 : 0;
    targetFolder.clear();
    relation = LinkRelation::TargetInSubfolder;
    setLinkKind(LinkKind::ProjectPage);
}

void ProjectLinksSection::setLinkKind(LinkKind newKind)
{
    kind = newKind;
    addressEnabled = kind == LinkKind::OutsideAddress;
    projectFieldsEnabled = !addressEnabled;
}

void ProjectLinksSection::updateAddEnabled(const QString& projectFolder)
{
    addEnabled = addAllowed(entryFields(projectFolder));
}

void ProjectLinksSection::refillSourcePages(const QString& projectFolder)
{
    ListProjectPages(projectFolder, sourcePages);
}

void ProjectLinksSection::targetFolderChanged(const QString& projectFolder)
{
    if (kind != LinkKind::ProjectPage)
        return;
    if (!targetFolder.trimmed().isEmpty())
        ListProjectPages(targetFolder, targetPages);
    updateAddEnabled(projectFolder);
}

bool ProjectLinksSection::add(ProjectDocument& document)
{
    const std::optional<ProjectLink> entry =
        makeProjectLink(entryFields(document.projectFolder()), document.dialogs(), document.messages());
    if (newLinkMode) {
        if (entry)
            links.append(*entry);
        newLink();
    } else if (entry && !selectedRows.isEmpty() && selectedRows.first() >= 0 &&
               selectedRows.first() < links.size()) {
        links[selectedRows.first()] = *entry;
    }
    document.markChanged(*this);
    return entry.has_value();
}

void ProjectLinksSection::selectRow(int row, const QString& projectFolder)
{
    if (row < 0 || row >= links.size())
        return;
    selectedRows = {row};
    newLinkMode = false;
    const ProjectLink& link = links.at(row);
    sourcePages.select(link.source);
    if (link.external == QLatin1String("1")) {
        setLinkKind(LinkKind::OutsideAddress);
        externalUrl = link.target;
        targetFolder.clear();
        return;
    }
    setLinkKind(LinkKind::ProjectPage);
    const QString folder = nativeSeparators(link.folder);
    if (folder == QLatin1String("../")) {
        relation = LinkRelation::ProjectInSubfolder;
        targetFolder = parentFolder(projectFolder);
    } else {
        relation = LinkRelation::TargetInSubfolder;
        targetFolder = withTrailingSeparator(nativeSeparators(projectFolder)) + folder;
    }
    ListProjectPages(targetFolder, targetPages);
    targetPages.select(link.target);
}

bool ProjectLinksSection::deleteSelected(ProjectDocument& document)
{
    if (selectedRows.isEmpty()) {
        document.dialogs().ShowInfo(document.messages()(QStringLiteral("MsgTipMarkEntry")));
        return false;
    }
    if (document.dialogs().AskQuestion(document.messages()(QStringLiteral("MsgQuestionDelEntry")), false) !=
        BoxAnswer::Yes)
        return false;
    QList<int> rows = selectedRows;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0 && row < links.size())
            links.removeAt(row);
    selectedRows.clear();
    document.markChanged(*this);
    return true;
}

void ProjectLinksSection::showTips(ProjectDocument& document) const
{
    const Messages& msg = document.messages();
    document.dialogs().ShowInfo(msg(QStringLiteral("MsgProjectLinkTip1")) + QStringLiteral("\r\n\r\n") +
                                msg(QStringLiteral("MsgProjectLinkTip2")) + QStringLiteral("\r\n") +
                                msg(QStringLiteral("MsgProjectLinkTip3")));
}

void runProjectLinksStep(RunContext& context)
{
    if (!context.ProjectIni.sectionExists(kSection))
        return;
    context.log(QStringLiteral("Start Link"));
    context.SearchCount = context.ProjectIni.readInteger(kSection, QStringLiteral("SearchCount"), 0);
    context.PageList.clear();
    ListProjectPages(nativeSeparators(context.inputs.projectFolderField), context.PageList);
    if (context.SearchCount <= 0 || context.PageList.isEmpty())
        return;
    const LinkPlan plan(context.ProjectIni, context.SearchCount);
    // Every line names the highest index, not the page's own.
    const QString highest = u'=' + QString::number(context.PageList.size() - 1);
    for (context.PageIndex = 0; context.PageIndex < context.PageList.size(); ++context.PageIndex) {
        context.log(context.PageList.at(context.PageIndex) + highest);
        doProjectLinks(context, plan);
    }
}

void DoProjectLinks(RunContext& context)
{
    doProjectLinks(context, LinkPlan(context.ProjectIni, context.SearchCount));
}

} // namespace brindle
