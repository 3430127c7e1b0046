#include "HiddenMenu.h"

#include "core/ByteSearch.h"
#include "core/PageBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// The hiding of menu entries on a page's bytes: what HideMenuEntryInLines gives for one page
// after another, found in one scan of the page's links instead of a line-by-line search per
// page to hide.

namespace brindle
{

bool hidingInBytesIsExact(const QStringList& pages)
{
    // The comment marks put into a page ("<!--", "-->") stand before a "<" or after a ">"
    // or "|"; they can neither split nor form a link text "<a href=\"page\">" as long as the
    // page name holds no angle bracket, nor any of the fixed texts looked for. So hiding the
    // pages one after the other finds the same places as finding them all in the page as read.
    for (const QString& page : pages)
        for (QChar c : page)
            if (c == u'<' || c == u'>' || c == u'\r' || c == u'\n')
                return false;
    return true;
}

namespace
{

// Where the link texts "<a href=\"page\">" of the pages to hide stand in a page, found in one
// pass over its links instead of one search through the page per page to hide: the menu
// and the footer of a large site link every page.
class LinkPlaces
{
  public:
    LinkPlaces(const QByteArray& page, const QList<QByteArray>& names) : m_places(size_t(names.size()))
    {
        static const ByteSearcher linkStart(kLinkStart, false);
        // Names grouped by length; within a group, their first eight bytes as one number rule
        // out nearly every other link at a glance.
        struct Name {
            std::uint64_t head;
            size_t job;
        };
        std::vector<std::pair<qsizetype, std::vector<Name>>> byLength;
        for (qsizetype j = 0; j < names.size(); ++j) {
            const qsizetype length = names.at(j).size();
            auto group = std::find_if(byLength.begin(), byLength.end(),
                                      [&](const auto& g) { return g.first == length; });
            if (group == byLength.end())
                group = byLength.insert(byLength.end(), {length, {}});
            group->second.push_back(Name{head(names.at(j).constData(), length), size_t(j)});
        }
        const char* const data = page.constData();
        linkStart.scan(page, 0, page.size(), [&](qsizetype at) {
            const qsizetype name = at + kLinkStart.size();
            for (const auto& [length, group] : byLength) {
                if (page.size() - name < length + 2 || data[name + length] != '"' ||
                    data[name + length + 1] != '>')
                    continue;
                const std::uint64_t here = head(data + name, length);
                for (const Name& candidate : group)
                    if (candidate.head == here &&
                        std::memcmp(data + name, names.at(qsizetype(candidate.job)).constData(),
                                    size_t(length)) == 0)
                        m_places[candidate.job].push_back(at);
            }
            return false;
        });
    }

    // The first place of link `j` at or after `from` that ends by `to`, or -1.
    qsizetype first(size_t j, qsizetype linkSize, qsizetype from, qsizetype to) const
    {
        const std::vector<qsizetype>& places = m_places[j];
        const auto it = std::lower_bound(places.begin(), places.end(), from);
        return it != places.end() && *it + linkSize <= to ? *it : -1;
    }

    static constexpr QByteArrayView kLinkStart{"<a href=\""};

  private:
    static std::uint64_t head(const char* bytes, qsizetype length)
    {
        std::uint64_t value = 0;
        std::memcpy(&value, bytes, size_t(std::min<qsizetype>(length, 8)));
        return value;
    }

    std::vector<std::vector<qsizetype>> m_places;
};

} // namespace

std::optional<QByteArray> HideMenuEntriesInPageBytes(const QByteArray& page, const QStringList& pages,
                                                     std::vector<QStringList>& logLines)
{
    // No line: nothing to hide (the BOM alone).
    if (page.size() <= 3)
        return std::nullopt;
    struct Mark {
        qsizetype at;
        bool afterText; // put after a text that ends here, so before marks put before a text
        QByteArrayView text;
    };
    std::vector<Mark> marks;
    static constexpr QByteArrayView kOpen("<!--");
    static constexpr QByteArrayView kClose("-->");
    static constexpr QByteArrayView kItem("<li id=\"zqMnMnNode");
    static constexpr QByteArrayView kClosing("</li>");
    static constexpr QByteArrayView kPad("<div id=\"zqFooPad\"");
    static constexpr QByteArrayView kLinkEnd("</a> |");

    QList<QByteArray> names;
    for (const QString& name : pages)
        names << name.toUtf8();
    const LinkPlaces places(page, names);
    // The lines holding the footer-pad element, looked for once.
    std::optional<std::vector<LineSpan>> padLines;
    auto footerLines = [&]() -> const std::vector<LineSpan>& {
        if (!padLines) {
            padLines.emplace();
            for (qsizetype pad = findBytes(page, kPad); pad >= 0;) {
                padLines->push_back(lineAround(page, pad));
                pad = findBytes(page, kPad, padLines->back().end + 2);
            }
        }
        return *padLines;
    };

    for (qsizetype j = 0; j < pages.size(); ++j) {
        if (pages.at(j).trimmed().isEmpty())
            continue;
        const qsizetype linkSize = LinkPlaces::kLinkStart.size() + names.at(j).size() + 2;
        const qsizetype found = places.first(size_t(j), linkSize, 3, page.size());
        if (found < 0)
            continue;
        const LineSpan line = lineAround(page, found);
        const qsizetype closing = findBytes(page, kClosing, line.end + 2);
        if (closing < 0) {
            logLines[size_t(j)] << QStringLiteral("    Hide Menu ERROR: </li> not found!");
            continue;
        }
        if (line.begin > 3) {
            const LineSpan above = lineAround(page, line.begin - 2);
            const qsizetype item = findBytes(page, kItem, above.begin, above.end);
            if (item >= 0)
                marks.push_back({item, false, kOpen});
        }
        marks.push_back({closing + kClosing.size(), true, kClose});
        logLines[size_t(j)] << QStringLiteral("    Hide Menu OK");

        for (const LineSpan& padLine : footerLines()) {
            if (padLine.begin < line.begin)
                continue;
            const qsizetype start = places.first(size_t(j), linkSize, padLine.begin, padLine.end);
            if (start < 0)
                continue;
            const qsizetype end = findBytes(page, kLinkEnd, start + linkSize, padLine.end);
            if (end < 0)
                continue;
            marks.push_back({start, false, kOpen});
            marks.push_back({end + kLinkEnd.size(), true, kClose});
            logLines[size_t(j)] << QStringLiteral("    Hide Menu FooPad OK");
            break;
        }
    }
    if (marks.empty())
        return std::nullopt;
    // Marks at one place: those put after a text come first. Marks of one kind are the same
    // text, so their order among themselves does not show.
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
        return a.at != b.at ? a.at < b.at : a.afterText && !b.afterText;
    });
    QByteArray out;
    out.reserve(page.size() + qsizetype(marks.size()) * kOpen.size());
    qsizetype copied = 0;
    for (const Mark& mark : marks) {
        out.append(page.constData() + copied, mark.at - copied);
        out.append(mark.text);
        copied = mark.at;
    }
    out.append(page.constData() + copied, page.size() - copied);
    return out;
}

} // namespace brindle
