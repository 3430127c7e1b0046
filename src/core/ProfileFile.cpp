/*
 * Keeps an INI file in memory as blocks of lines, each with its raw text, so that rewriting
 * preserves comments and lines it does not parse. parse splits text into blocks at section
 * headers, and rebuildIndex maps lower-case section and entry names to line positions, with the
 * first occurrence of an entry winning. Reads go through that index only. Writes first call
 * syncBeforeChange to take up outside edits, change a line in place or insert one, then call
 * written, which flushes unless writes are deferred. m_diskBytes and m_diskExists record the last
 * disk state so outside changes can be spotted, and m_unreadable stops any flush over a file that
 * could not be read.
 */
#include "ProfileFile.h"

#include "BrindleError.h"
#include "TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace brindle
{

namespace
{
// Names compare after trimming and lower-casing, so ' Main ' and 'MAIN' are the same key.
QString lowerKey(const QString& s)
{
    return s.trimmed().toLower();
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path))
{
    reload();
}

void ProfileFile::reload()
{
    // Clearing the dirty flag first means unflushed changes are dropped, not merged with the file.
    m_dirty = false;
    readFromDisk();
}

void ProfileFile::readFromDisk()
{
    m_unreadable = false;
    m_diskExists = false;
    m_diskBytes.clear();
    // A missing file or an empty path loads as an empty profile and does not count as unreadable;
    // only a file that exists but fails to open or read sets m_unreadable.
    if (!m_path.isEmpty() && QFileInfo::exists(m_path)) {
        m_diskExists = true;
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray bytes = file.readAll();
            if (file.error() == QFileDevice::NoError) {
                m_diskBytes = bytes;
                loadBytes(bytes);
                return;
            }
        }
        m_unreadable = true;
    }
    loadBytes(QByteArray());
}

void ProfileFile::syncBeforeChange()
{
    // With unsaved changes a reload would throw them away, so the in-memory state is kept; a
    // profile without a path has no disk state to compare.
    if (m_dirty || m_path.isEmpty())
        return;
    const bool exists = QFileInfo::exists(m_path);
    // Reloads when the file's existence changed, when the last read failed, or when its bytes
    // differ from those last read or written; equal bytes keep the parsed state.
    if (exists == m_diskExists && !m_unreadable) {
        if (!exists)
            return;
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (file.error() == QFileDevice::NoError && bytes == m_diskBytes)
                return;
        }
    }
    readFromDisk();
}

void ProfileFile::loadBytes(const QByteArray& bytes)
{
    DecodedText decoded = decodeByBomOrSystem(bytes);
    // A file from Windows in its code page is rewritten as UTF-8, which holds every
    // character; the reader accepts both.
    m_encoding = decoded.encoding == TextEncoding::Windows1252 ? TextEncoding::Utf8 : decoded.encoding;
    parse(decoded.text);
}

QByteArray ProfileFile::toBytes() const
{
    return encodeText(serialize(), m_encoding);
}

void ProfileFile::parse(const QString& text)
{
    m_blocks.clear();
    m_blocks.emplace_back();
    const QStringList raw = splitLines(text);
    for (const QString& r : raw) {
        Line line;
        line.raw = r;
        const QString t = r.trimmed();
        // A header starts a new block and is that block's first line. Without ']' the rest of the
        // line is the name, so '[Main' reads as 'Main'.
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            line.kind = Line::Section;
            line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
            m_blocks.emplace_back();
        } else if (!t.startsWith(u';')) {
            const qsizetype eq = t.indexOf(u'=');
            // eq > 0 requires a non-empty name before '=': '=x' and lines without '=' stay Other
            // but are kept verbatim. Example: '  Key = Some value ' gives name 'Key' and value
            // 'Some value'.
            if (eq > 0) {
                line.kind = Line::Entry;
                line.name = t.left(eq).trimmed();
                line.value = t.mid(eq + 1).trimmed();
            }
        }
        // Lines before the first header land in block 0, created above.
        m_blocks.back().lines.push_back(std::move(line));
    }
    rebuildIndex();
}

void ProfileFile::rebuildIndex()
{
    m_index.clear();
    m_sectionOrder.clear();
    if (m_blocks.empty())
        m_blocks.emplace_back();
    // Block 0 holds no header: entries before the first section belong to none.
    for (int b = 1; b < int(m_blocks.size()); ++b) {
        const std::vector<Line>& lines = m_blocks[size_t(b)].lines;
        const QString key = lowerKey(lines.front().name);
        // A repeated header continues the section, as the system's functions read it.
        auto it = m_index.find(key);
        // m_sectionOrder keeps the spelling of the first header seen for each section.
        if (it == m_index.end()) {
            it = m_index.insert(key, SectionIndex());
            m_sectionOrder.append(lines.front().name);
        }
        SectionIndex& current = it.value();
        // With no entries, last is the header itself, so a new entry goes directly below it.
        current.last = Pos{b, 0};
        for (int i = 1; i < int(lines.size()); ++i) {
            const Line& line = lines[size_t(i)];
            if (line.kind != Line::Entry)
                continue;
            const QString name = lowerKey(line.name);
            // Only the first line of a repeated entry name is indexed, so reads and writes reach
            // that line while later duplicates stay untouched; last still moves past every entry,
            // duplicates included.
            if (!current.entries.contains(name)) {
                current.entries.insert(name, Pos{b, i});
                ++current.entryCount;
            }
            current.last = Pos{b, i};
        }
    }
}

const ProfileFile::SectionIndex* ProfileFile::findSection(const QString& section) const
{
    auto it = m_index.constFind(lowerKey(section));
    return it == m_index.constEnd() ? nullptr : &it.value();
}

QString ProfileFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const SectionIndex* s = findSection(section);
    if (!s)
        return def;
    auto it = s->entries.constFind(lowerKey(key));
    if (it == s->entries.constEnd())
        return def;
    return lineAt(it.value()).value;
}

bool ProfileFile::hasKey(const QString& section, const QString& key) const
{
    const SectionIndex* s = findSection(section);
    return s && s->entries.contains(lowerKey(key));
}

bool ProfileFile::parseInteger(const QString& text, int& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Only hex digits: the number conversion would also take blanks, a sign or a
        // second "0x" after the prefix.
        const QString digits = t.mid(2);
        if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isHexDigit))
            return false;
        bool ok = false;
        const qulonglong v = digits.toULongLong(&ok, 16);
        // Values up to 0xFFFFFFFF are accepted and wrapped into int: '0xFFFFFFFF' reads as -1 and
        // '0x80000000' as INT_MIN, while anything larger fails.
        if (!ok || v > 0xFFFFFFFFull)
            return false;
        value = int(quint32(v));
        return true;
    }
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // A sign is allowed only as the first character. A lone '+' or '-' passes this loop but
        // fails the conversion below, as does a value beyond int range such as 2147483648.
        if (!(c >= u'0' && c <= u'9') && !(i == 0 && (c == u'-' || c == u'+')))
            return false;
    }
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok)
        return false;
    value = v;
    return true;
}

int ProfileFile::readInteger(const QString& section, const QString& key, int def) const
{
    int value = def;
    // A missing key reads as an empty string, which parseInteger rejects, so missing, empty and
    // malformed values all give def.
    if (parseInteger(readString(section, key), value))
        return value;
    return def;
}

bool ProfileFile::readBool(const QString& section, const QString& key, bool def) const
{
    // Any non-zero integer is true, including '-1' or '0x10'; text such as 'true' is not an
    // integer and gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool ProfileFile::sectionExists(const QString& section) const
{
    const SectionIndex* s = findSection(section);
    return s && s->entryCount > 0;
}

QStringList ProfileFile::sections() const
{
    QStringList out;
    // Sections come in the order and spelling in which they were first seen, leaving out those
    // without entries.
    for (const QString& name : m_sectionOrder)
        if (sectionExists(name))
            out.append(name);
    return out;
}

QStringList ProfileFile::keys(const QString& section) const
{
    QStringList out;
    const SectionIndex* s = findSection(section);
    if (!s)
        return out;
    QList<Pos> lines = s->entries.values();
    // The hash has no order, so positions are sorted by block, then line, which gives file order.
    std::sort(lines.begin(), lines.end(),
              [](Pos a, Pos b) { return a.block != b.block ? a.block < b.block : a.line < b.line; });
    for (Pos p : lines)
        out.append(lineAt(p).name);
    return out;
}

void ProfileFile::writeString(const QString& section, const QString& key, const QString& value)
{
    syncBeforeChange();
    // A value keeps no line break: it would split the entry on the next read.
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    Line line;
    line.kind = Line::Entry;
    line.name = key.trimmed();
    line.value = clean.trimmed();
    // The raw line keeps the value's outer spaces, while value holds it trimmed as a later read
    // would.
    line.raw = line.name + u'=' + clean;
    const QString k = lowerKey(key);
    auto sectionIt = m_index.find(lowerKey(section));
    if (sectionIt != m_index.end()) {
        SectionIndex& s = sectionIt.value();
        auto it = s.entries.constFind(k);
        if (it != s.entries.constEnd()) {
            // An existing entry keeps its name as spelled in the file; only its value and raw text
            // change.
            Line& existing = lineAt(it.value());
            existing.value = line.value;
            existing.raw = existing.name + u'=' + clean;
        } else {
            // Only lines that are no entries (comments, blanks) follow `last` in its block,
            // and the index holds none of them.
            std::vector<Line>& lines = m_blocks[size_t(s.last.block)].lines;
            // Example: last at {2,3} puts the new line at {2,4}, shifting only the comments and
            // blanks after it.
            const Pos at{s.last.block, s.last.line + 1};
            lines.insert(lines.begin() + at.line, std::move(line));
            s.entries.insert(k, at);
            ++s.entryCount;
            s.last = at;
        }
    } else {
        // An unknown section is appended as a new block at the end of the file, headed '[name]'.
        Line header;
        header.kind = Line::Section;
        header.name = section.trimmed();
        header.raw = u'[' + header.name + u']';
        Block block;
        block.lines.push_back(std::move(header));
        block.lines.push_back(std::move(line));
        m_blocks.push_back(std::move(block));
        SectionIndex s;
        s.last = Pos{int(m_blocks.size()) - 1, 1};
        s.entries.insert(k, s.last);
        s.entryCount = 1;
        m_index.insert(lowerKey(section), s);
        m_sectionOrder.append(section.trimmed());
    }
    written();
}

void ProfileFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void ProfileFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProfileFile::eraseSection(const QString& section)
{
    syncBeforeChange();
    const QString wanted = lowerKey(section);
    const auto before = m_blocks.size();
    // Block 0 has no header and is never erased.
    m_blocks.erase(std::remove_if(m_blocks.begin() + 1, m_blocks.end(),
                                  [&](const Block& b) { return lowerKey(b.lines.front().name) == wanted; }),
                   m_blocks.end());
    // When nothing matched, no write happens. Otherwise every block with that header is gone, so a
    // section with repeated headers is removed entirely.
    if (m_blocks.size() == before)
        return;
    rebuildIndex();
    written();
}

void ProfileFile::deleteKey(const QString& section, const QString& key)
{
    syncBeforeChange();
    const SectionIndex* s = findSection(section);
    if (!s)
        return;
    auto it = s->entries.constFind(lowerKey(key));
    if (it == s->entries.constEnd())
        return;
    const Pos at = it.value();
    std::vector<Line>& lines = m_blocks[size_t(at.block)].lines;
    // Only the indexed, first line of that name is removed; after the rebuild a later duplicate,
    // if any, becomes the indexed one.
    lines.erase(lines.begin() + at.line);
    rebuildIndex();
    written();
}

void ProfileFile::setDeferWrites(bool defer)
{
    m_defer = defer;
    // Ending the deferral flushes at once, so it can throw like any write.
    if (!defer && m_dirty)
        flush();
}

void ProfileFile::written()
{
    m_dirty = true;
    // While deferred, a change only marks the profile dirty; syncBeforeChange then skips
    // reloading, so deferred writes build on one another.
    if (!m_defer)
        flush();
}

void ProfileFile::flush()
{
    if (m_path.isEmpty()) {
        // A profile without a path never touches the disk; its changes are simply marked clean.
        m_dirty = false;
        return;
    }
    // Writing what we hold would replace a file we could not read with almost nothing.
    if (m_unreadable)
        throw BrindleError(cannotWriteMessage(m_path));
    // When the check above throws, m_dirty stays set and the changes remain pending.
    const QByteArray bytes = toBytes();
    writeFileAtomically(m_path, bytes);
    // Recording the written bytes lets the next syncBeforeChange treat the unchanged file as its
    // own and skip the reload.
    m_diskBytes = bytes;
    m_diskExists = true;
    m_dirty = false;
}

void ProfileFile::setEncoding(TextEncoding encoding)
{
    m_encoding = encoding;
}

QString ProfileFile::serialize() const
{
    QString out;
    for (const Block& block : m_blocks) {
        for (const Line& line : block.lines) {
            // Every line, the last one included, is written from its raw text and ends in CRLF.
            out += line.raw;
            out += QLatin1String("\r\n");
        }
    }
    return out;
}

} // namespace brindle
