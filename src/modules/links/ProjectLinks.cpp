#include "ProjectLinks.h"

#include "core/ByteSearch.h"
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/PageBytes.h"
#include "core/PageWriter.h"
#include "core/PathText.h"
#include "core/ProfileFile.h"
#include "core/ProjectDocument.h"
#include "core/RunContext.h"
#include "core/TextFiles.h"

#include <QStringMatcher>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <optional>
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

struct LinkPair {
    QString search;
    QString replace;
    bool applies() const { return !search.isEmpty() && !replace.isEmpty(); }
};

// How the link pairs see a text: as UTF-16 with Qt's letter case folding, or, where that
// provably gives the same, as UTF-8 bytes with ASCII letter case (see AsciiBytes).
struct Utf16Units {
    using Text = QString;
    using View = QStringView;
    using Unit = char16_t;

    class Matcher
    {
      public:
        Matcher() = default;
        explicit Matcher(View pattern) : m_matcher(pattern, Qt::CaseInsensitive) {}
        qsizetype indexIn(const Text& text, qsizetype from) const { return m_matcher.indexIn(text, from); }
        bool matchesAt(const Text& text, qsizetype at, qsizetype length) const
        {
            return m_matcher.indexIn(QStringView(text).mid(at, length)) == 0;
        }

      private:
        QStringMatcher m_matcher;
    };

    // Places where the common beginning of the search texts stands.
    class BeginningFinder
    {
      public:
        BeginningFinder() = default;
        BeginningFinder(View beginning, qsizetype, const std::vector<Unit>&) : m_matcher(beginning) {}
        qsizetype indexIn(const Text& text, qsizetype from) const { return m_matcher.indexIn(text, from); }

      private:
        Matcher m_matcher;
    };

    static Text from(const QString& text) { return text; }
    static Unit unit(const Text& text, qsizetype i) { return text.at(i).unicode(); }
    static Unit fold(Unit c)
    {
        // Addresses are mostly ASCII, whose folding is plain lower case.
        if (c < 0x80)
            return c >= u'A' && c <= u'Z' ? Unit(c + 0x20) : c;
        return QChar::toCaseFolded(c);
    }
    // Letter case is compared unit by unit here, so a surrogate, whose case the matcher
    // compares together with its partner, is taken as agreeing with anything.
    static bool opaque(Unit c) { return QChar::isSurrogate(c); }
};

// Search and replace texts that are ASCII, on a page that is valid UTF-8 and holds no
// character whose case folding is ASCII (U+017F and U+212A, which Qt folds to "s" and "k"):
// then an ASCII letter matches only itself in either case, every other byte only itself,
// and a match never starts or ends inside a multi-byte character.
struct AsciiBytes {
    using Text = QByteArray;
    using View = QByteArrayView;
    using Unit = char;

    class Matcher
    {
      public:
        Matcher() = default;
        explicit Matcher(View pattern) : m_searcher(pattern, true) {}
        qsizetype indexIn(const Text& text, qsizetype from) const { return m_searcher.indexIn(text, from); }
        bool matchesAt(const Text& text, qsizetype at, qsizetype length) const
        {
            return length == m_searcher.size() && m_searcher.matchesAt(text, at);
        }

      private:
        ByteSearcher m_searcher;
    };

    // Places where the common beginning of the search texts stands and the byte where the
    // shortest search text ends is one that ends a search text there. On a page whose menu
    // and footer link every page, nearly every link starts with the common beginning
    // ("<a href=\"page"), while the last byte of the key rules out most of them at once.
    class BeginningFinder
    {
      public:
        BeginningFinder() = default;
        BeginningFinder(View beginning, qsizetype keyLength, const std::vector<Unit>& keyEnds)
            : m_beginning(beginning, true), m_keyEnd(keyLength - 1), m_lead(fold(beginning.front()))
        {
            for (char c : keyEnds) {
                c = fold(c);
                if (std::find(m_ends.begin(), m_ends.end(), c) == m_ends.end())
                    m_ends.push_back(c);
            }
            if (m_ends.size() > 4) {
                // Too many to compare at once: the beginning's own last byte filters.
                m_ends = {fold(beginning.back())};
                m_keyEnd = beginning.size() - 1;
            }
        }
        qsizetype indexIn(const Text& text, qsizetype from) const
        {
            const char* const data = text.constData();
            qsizetype at = std::max<qsizetype>(from, 0);
#ifdef __SSE2__
            const __m128i lead1 = _mm_set1_epi8(m_lead);
            const __m128i lead2 = _mm_set1_epi8(upper(m_lead));
            __m128i ends[8];
            int endCount = 0;
            for (char c : m_ends) {
                ends[endCount++] = _mm_set1_epi8(c);
                ends[endCount++] = _mm_set1_epi8(upper(c));
            }
            for (; at + m_keyEnd + 16 <= text.size(); at += 16) {
                const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
                const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + m_keyEnd));
                __m128i endHit = _mm_setzero_si128();
                for (int e = 0; e < endCount; ++e)
                    endHit = _mm_or_si128(endHit, _mm_cmpeq_epi8(tail, ends[e]));
                const __m128i both = _mm_and_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(head, lead1), _mm_cmpeq_epi8(head, lead2)), endHit);
                for (unsigned mask = unsigned(_mm_movemask_epi8(both)); mask != 0; mask &= mask - 1) {
                    const qsizetype candidate = at + __builtin_ctz(mask);
                    if (m_beginning.matchesAt(text, candidate))
                        return candidate;
                }
            }
#endif
            for (; at + m_keyEnd < text.size(); ++at) {
                const char end = fold(data[at + m_keyEnd]);
                if (std::find(m_ends.begin(), m_ends.end(), end) != m_ends.end() &&
                    m_beginning.matchesAt(text, at))
                    return at;
            }
            return -1;
        }

      private:
        static char upper(char c)
        {
            return c >= 'a' && c <= 'z' ? char(c - 0x20) : c;
        }

        ByteSearcher m_beginning;
        qsizetype m_keyEnd = 0;
        char m_lead = 0;
        std::vector<char> m_ends;
    };

    static Text from(const QString& text)
    {
        return text.toUtf8();
    }
    static Unit unit(const Text& text, qsizetype i)
    {
        return text.at(i);
    }
    static Unit fold(Unit c)
    {
        return ByteSearcher::foldAscii(c);
    }
    static bool opaque(Unit)
    {
        return false;
    }

    static bool suits(const QString& text)
    {
        for (QChar c : text)
            if (c.unicode() >= 0x80 || c == u'\r' || c == u'\n')
                return false;
        return true;
    }
    static bool suitsPage(const QByteArray& page)
    {
        return !holdsCharactersFoldingToAscii(page);
    }
};

// The pairs of LINKS as the run applies them to a page. Applying pair after pair with
// QString::replace builds a matcher for every pair and line and searches every line once
// per pair; on a large site, whose footer line links every page, that costs many times more
// than reading and writing the pages. The plan is built once per run (the settings file
// does not change while it lasts) and gives the same text as replacing pair after pair,
// letter case ignored, a later pair seeing what an earlier one wrote.
template <class Units> class LinkReplacer
{
  public:
    using Text = typename Units::Text;
    using View = typename Units::View;
    using Matcher = typename Units::Matcher;

    LinkReplacer() = default;
    explicit LinkReplacer(const std::vector<LinkPair>& entries)
    {
        for (const LinkPair& entry : entries)
            if (entry.applies()) {
                Text search = Units::from(entry.search);
                Matcher matcher(search);
                m_pairs.push_back(Pair{std::move(search), Units::from(entry.replace), std::move(matcher)});
            }
        if (m_pairs.empty())
            return;
        // Search texts share their beginning ("<a href=\""): a pair can only match where that
        // beginning stands, and the units that follow it there tell which pairs may.
        const Text& first = m_pairs.front().search;
        m_keyLength = first.size();
        m_prefixLength = first.size();
        for (const Pair& pair : m_pairs) {
            m_keyLength = std::min(m_keyLength, plainPrefixLength(pair.search));
            m_prefixLength = std::min(m_prefixLength, sharedLength(first, pair.search));
        }
        m_prefixLength = std::min(m_prefixLength, m_keyLength);
        if (m_prefixLength > 0) {
            std::vector<typename Units::Unit> keyEnds;
            for (const Pair& pair : m_pairs)
                keyEnds.push_back(Units::unit(pair.search, m_keyLength - 1));
            m_prefix =
                typename Units::BeginningFinder(View(first).first(m_prefixLength), m_keyLength, keyEnds);
            for (size_t i = 0; i < m_pairs.size(); ++i)
                m_candidates.emplace(foldedKey(m_pairs[i].search, m_prefixLength, m_keyLength), i);
        }
        m_independent = true;
        for (size_t j = 0; j < m_pairs.size() && m_independent; ++j)
            for (size_t k = j + 1; k < m_pairs.size() && m_independent; ++k)
                m_independent = !mayTakePart(m_pairs[j].replace, m_pairs[k].search);
    }

    bool empty() const { return m_pairs.empty(); }

    // The texts hold no line break, so replacing in a line, or in a whole page at once,
    // equals replacing in the page's whole text.
    void apply(Text& text) const
    {
        if (m_prefixLength <= 0) {
            applyInTurn(text, 0);
            return;
        }
        // Where each pair matches in the text as it stands; only the candidates of the key
        // at each place where the common beginning stands are tried.
        size_t first = m_pairs.size();
        std::vector<Hit> hits;
        for (qsizetype at = m_prefix.indexIn(text, 0); at >= 0 && text.size() - at >= m_keyLength;
             at = m_prefix.indexIn(text, at + 1)) {
            // The common beginning matched; the units after it up to the key's end decide.
            const auto [begin, end] =
                m_candidates.equal_range(foldedKey(text, at + m_prefixLength, at + m_keyLength));
            for (auto it = begin; it != end; ++it) {
                first = std::min(first, it->second);
                const Pair& pair = m_pairs[it->second];
                if (m_independent && pair.matcher.matchesAt(text, at, pair.search.size()))
                    hits.push_back(Hit{at, it->second});
            }
        }
        if (first == m_pairs.size())
            return;
        if (!m_independent || !replaceAtOnce(text, hits))
            applyInTurn(text, first);
    }

  private:
    struct Pair {
        Text search;
        Text replace;
        Matcher matcher;
    };
    struct Hit {
        qsizetype at;
        size_t pair;
    };

    // Pair after pair from `first` on, as QString::replace does it but with the pair's own
    // matcher: matches from left to right, none overlapping the one before.
    void applyInTurn(Text& text, size_t first) const
    {
        for (size_t i = first; i < m_pairs.size(); ++i) {
            const Pair& pair = m_pairs[i];
            qsizetype at = pair.matcher.indexIn(text, 0);
            if (at < 0)
                continue;
            Text result;
            qsizetype copied = 0;
            while (at >= 0) {
                result.append(View(text).sliced(copied, at - copied));
                result.append(pair.replace);
                copied = at + pair.search.size();
                at = pair.matcher.indexIn(text, copied);
            }
            result.append(View(text).sliced(copied));
            text = result;
        }
    }

    // All matches replaced in one pass. That gives what replacing pair after pair gives when
    // no replacement can be part of a later pair's match (checked once, m_independent) and
    // no two matches of different pairs overlap, so no pair takes another's text away;
    // otherwise returns false and leaves the text alone.
    bool replaceAtOnce(Text& text, std::vector<Hit>& hits) const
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
        qsizetype grown = 0;
        for (size_t h = 0; h < taken.size(); ++h) {
            if (h > 0 && taken[h].at < taken[h - 1].at + m_pairs[taken[h - 1].pair].search.size())
                return false;
            grown += m_pairs[taken[h].pair].replace.size() - m_pairs[taken[h].pair].search.size();
        }
        Text result;
        result.reserve(text.size() + std::max<qsizetype>(grown, 0));
        qsizetype copied = 0;
        for (const Hit& hit : taken) {
            result.append(View(text).sliced(copied, hit.at - copied));
            result.append(m_pairs[hit.pair].replace);
            copied = hit.at + m_pairs[hit.pair].search.size();
        }
        result.append(View(text).sliced(copied));
        text = result;
        return true;
    }

    static qsizetype plainPrefixLength(const Text& text)
    {
        qsizetype n = 0;
        while (n < text.size() && !Units::opaque(Units::unit(text, n)))
            ++n;
        return n;
    }

    static qsizetype sharedLength(const Text& a, const Text& b)
    {
        qsizetype n = 0;
        while (n < a.size() && n < b.size() &&
               Units::fold(Units::unit(a, n)) == Units::fold(Units::unit(b, n)))
            ++n;
        return n;
    }

    static size_t foldedKey(const Text& text, qsizetype from, qsizetype to)
    {
        size_t hash = 14695981039346656037ULL;
        for (qsizetype k = from; k < to; ++k) {
            hash ^= size_t(Units::fold(Units::unit(text, k)));
            hash *= 1099511628211ULL;
        }
        return hash;
    }

    // Whether `replace`, once in a text, could be part of a match of `search`, whatever
    // stands around it: some placing of the two, overlapping in at least one unit, agrees
    // on every unit they share.
    static bool mayTakePart(const Text& replace, const Text& search)
    {
        for (qsizetype offset = 1 - search.size(); offset < replace.size(); ++offset) {
            bool agree = true;
            const qsizetype from = std::max<qsizetype>(0, offset);
            const qsizetype to = std::min(replace.size(), offset + search.size());
            for (qsizetype r = from; r < to && agree; ++r) {
                const auto a = Units::unit(replace, r);
                const auto b = Units::unit(search, r - offset);
                agree = Units::opaque(a) || Units::opaque(b) || Units::fold(a) == Units::fold(b);
            }
            if (agree)
                return true;
        }
        return false;
    }

    std::vector<Pair> m_pairs;
    qsizetype m_keyLength = 0;
    qsizetype m_prefixLength = 0;
    typename Units::BeginningFinder m_prefix;
    std::unordered_multimap<size_t, size_t> m_candidates;
    bool m_independent = false;
};

// Every pair of the section, the way the run applies them.
class LinkPlan
{
  public:
    LinkPlan(const ProfileFile& ini, int count)
    {
        bool ascii = true;
        for (int i = 1; i <= count; ++i) {
            LinkPair entry{ini.readString(kSection, key("Search", i)),
                           ini.readString(kSection, key("Replace", i))};
            if (entry.applies())
                ascii = ascii && AsciiBytes::suits(entry.search) && AsciiBytes::suits(entry.replace);
            m_entries.push_back(std::move(entry));
        }
        m_lines = LinkReplacer<Utf16Units>(m_entries);
        if (ascii)
            m_bytes = LinkReplacer<AsciiBytes>(m_entries);
        m_bytesSuit = ascii;
    }

    // Every pair of the section in order, the ones that are not applied included (the log
    // names them all).
    const std::vector<LinkPair>& entries() const { return m_entries; }
    bool appliesAny() const { return !m_lines.empty(); }

    // The page's new bytes, when it can be done on them.
    std::optional<QByteArray> applyToBytes(const QByteArray& raw) const
    {
        if (!m_bytesSuit)
            return std::nullopt;
        bool ascii = false;
        std::optional<QByteArray> page = canonicalPageBytes(raw, &ascii);
        if (!page || (!ascii && !AsciiBytes::suitsPage(*page)))
            return std::nullopt;
        m_bytes.apply(*page);
        return page;
    }

    void applyToLines(QStringList& lines) const
    {
        for (QString& line : lines)
            m_lines.apply(line);
    }

  private:
    std::vector<LinkPair> m_entries;
    LinkReplacer<Utf16Units> m_lines;
    LinkReplacer<AsciiBytes> m_bytes;
    bool m_bytesSuit = false;
};

// The page's new bytes, or nothing when no pair applies.
std::optional<QByteArray> linkedPage(RunContext& context, const LinkPlan& plan)
{
    const QString page = context.PageList.at(context.PageIndex);
    context.log(QStringLiteral("File = ") + page);
    // The page is read once and written once; a page that no pair applies to is not touched.
    QByteArray raw;
    bool loaded = false;
    for (const LinkPair& entry : plan.entries()) {
        context.SearchText = entry.search;
        context.ReplaceText = entry.replace;
        context.log(QStringLiteral("Search = ") + context.SearchText);
        context.log(QStringLiteral("Replace = ") + context.ReplaceText);
        // Read where the first pair applies, so a page that cannot be read ends the log there.
        if (entry.applies() && !loaded) {
            raw = readRawPage(page);
            loaded = true;
        }
    }
    if (!loaded)
        return std::nullopt;
    if (std::optional<QByteArray> replaced = plan.applyToBytes(raw))
        return replaced;
    context.WorkLines = context.pageLines(page, raw);
    plan.applyToLines(context.WorkLines);
    return encodePageLines(context.WorkLines);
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
    // A page is written on a second thread while the next one is read and changed. The next
    // page's log lines are held back until the page before it is written, so that a page
    // that cannot be written ends the log where writing page after page would.
    PageWriter writer;
    QStringList held;
    const auto release = [&] {
        context.logCapture = nullptr;
        for (const QString& line : held)
            context.log(line);
        held.clear();
    };
    try {
        for (context.PageIndex = 0; context.PageIndex < context.PageList.size(); ++context.PageIndex) {
            const QString& page = context.PageList.at(context.PageIndex);
            context.logCapture = &held;
            context.log(page + highest);
            std::optional<QByteArray> bytes = linkedPage(context, plan);
            context.logCapture = nullptr;
            if (bytes)
                writer.write(context.PageIndex, page, std::move(*bytes));
            else
                writer.finish();
            release();
        }
        writer.finish();
    } catch (...) {
        context.logCapture = nullptr;
        std::exception_ptr error = std::current_exception();
        const std::optional<PageWriter::Failed> failed = writer.settle();
        if (failed && failed->index < context.PageIndex) {
            // The page before failed first: nothing of this page would have been reached.
            held.clear();
            error = failed->error;
        }
        release();
        std::rethrow_exception(error);
    }
}

void DoProjectLinks(RunContext& context)
{
    if (const std::optional<QByteArray> bytes =
            linkedPage(context, LinkPlan(context.ProjectIni, context.SearchCount)))
        writePageBytes(context.PageList.at(context.PageIndex), *bytes);
}

} // namespace brindle
