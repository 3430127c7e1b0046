#include "ProfileFile.h"

#include "TextFiles.h"

#include <QFile>
#include <QFileInfo>

namespace brindle {

namespace {
QString lowerKey(const QString& s)
{
    return s.trimmed().toLower();
}
} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path))
{
    reload();
}

void ProfileFile::reload()
{
    m_lines.clear();
    m_encoding = TextEncoding::Utf8;
    m_dirty = false;
    if (!m_path.isEmpty() && QFileInfo(m_path).isFile()) {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly)) {
            DecodedText decoded = decodeByBomOrSystem(file.readAll());
            // A file from Windows in its code page is rewritten as UTF-8, which holds every
            // character; the reader accepts both.
            m_encoding = decoded.encoding == TextEncoding::Windows1252 ? TextEncoding::Utf8 : decoded.encoding;
            parse(decoded.text);
            return;
        }
    }
    rebuildIndex();
}

void ProfileFile::parse(const QString& text)
{
    m_lines.clear();
    const QStringList raw = splitLines(text);
    m_lines.reserve(raw.size());
    for (const QString& r : raw) {
        Line line;
        line.raw = r;
        const QString t = r.trimmed();
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            line.kind = Line::Section;
            line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        } else if (!t.startsWith(u';')) {
            const qsizetype eq = t.indexOf(u'=');
            if (eq > 0) {
                line.kind = Line::Entry;
                line.name = t.left(eq).trimmed();
                line.value = t.mid(eq + 1).trimmed();
            }
        }
        m_lines.push_back(std::move(line));
    }
    rebuildIndex();
}

void ProfileFile::rebuildIndex()
{
    m_index.clear();
    m_sectionOrder.clear();
    SectionIndex* current = nullptr;
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const Line& line = m_lines[size_t(i)];
        if (line.kind == Line::Section) {
            const QString key = lowerKey(line.name);
            if (m_index.contains(key)) {
                // A repeated header continues the section, as the system's functions read it.
                current = &m_index[key];
                current->lastEntry = i;
            } else {
                current = &m_index[key];
                current->header = i;
                current->lastEntry = i;
                m_sectionOrder.append(line.name);
            }
        } else if (line.kind == Line::Entry && current) {
            const QString key = lowerKey(line.name);
            if (!current->entries.contains(key)) {
                current->entries.insert(key, i);
                ++current->entryCount;
            }
            current->lastEntry = i;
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
    return m_lines[size_t(it.value())].value;
}

bool ProfileFile::hasKey(const QString& section, const QString& key) const
{
    const SectionIndex* s = findSection(section);
    return s && s->entries.contains(lowerKey(key));
}

bool ProfileFile::parseInteger(const QString& text, int& value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        if (digits.isEmpty())
            return false;
        const qulonglong v = digits.toULongLong(&ok, 16);
        if (!ok || v > 0xFFFFFFFFull)
            return false;
        value = int(quint32(v));
        return true;
    }
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == u'-' || c == u'+')))
            return false;
    }
    const int v = t.toInt(&ok, 10);
    if (!ok)
        return false;
    value = v;
    return true;
}

int ProfileFile::readInteger(const QString& section, const QString& key, int def) const
{
    int value = def;
    if (parseInteger(readString(section, key), value))
        return value;
    return def;
}

bool ProfileFile::readBool(const QString& section, const QString& key, bool def) const
{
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
    QList<int> lines = s->entries.values();
    std::sort(lines.begin(), lines.end());
    for (int i : lines)
        out.append(m_lines[size_t(i)].name);
    return out;
}

void ProfileFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A value keeps no line break: it would split the entry on the next read.
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString k = lowerKey(key);
    const SectionIndex* s = findSection(section);
    if (s) {
        auto it = s->entries.constFind(k);
        if (it != s->entries.constEnd()) {
            Line& line = m_lines[size_t(it.value())];
            line.value = clean.trimmed();
            line.raw = line.name + u'=' + clean;
        } else {
            Line line;
            line.kind = Line::Entry;
            line.name = key.trimmed();
            line.value = clean.trimmed();
            line.raw = line.name + u'=' + clean;
            m_lines.insert(m_lines.begin() + s->lastEntry + 1, std::move(line));
        }
    } else {
        Line header;
        header.kind = Line::Section;
        header.name = section.trimmed();
        header.raw = u'[' + header.name + u']';
        m_lines.push_back(std::move(header));
        Line line;
        line.kind = Line::Entry;
        line.name = key.trimmed();
        line.value = clean.trimmed();
        line.raw = line.name + u'=' + clean;
        m_lines.push_back(std::move(line));
    }
    rebuildIndex();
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
    const QString wanted = lowerKey(section);
    bool inside = false;
    bool removed = false;
    std::vector<Line> kept;
    kept.reserve(m_lines.size());
    for (Line& line : m_lines) {
        if (line.kind == Line::Section)
            inside = lowerKey(line.name) == wanted;
        if (inside) {
            removed = true;
            continue;
        }
        kept.push_back(std::move(line));
    }
    m_lines = std::move(kept);
    rebuildIndex();
    if (removed)
        written();
}

void ProfileFile::deleteKey(const QString& section, const QString& key)
{
    const SectionIndex* s = findSection(section);
    if (!s)
        return;
    auto it = s->entries.constFind(lowerKey(key));
    if (it == s->entries.constEnd())
        return;
    m_lines.erase(m_lines.begin() + it.value());
    rebuildIndex();
    written();
}

void ProfileFile::setDeferWrites(bool defer)
{
    m_defer = defer;
    if (!defer && m_dirty)
        flush();
}

void ProfileFile::written()
{
    m_dirty = true;
    if (!m_defer)
        flush();
}

void ProfileFile::flush()
{
    if (m_path.isEmpty()) {
        m_dirty = false;
        return;
    }
    writeFileAtomically(m_path, encodeText(serialize(), m_encoding));
    m_dirty = false;
}

void ProfileFile::setEncoding(TextEncoding encoding)
{
    m_encoding = encoding;
}

QString ProfileFile::serialize() const
{
    QString out;
    for (const Line& line : m_lines) {
        out += line.raw;
        out += QLatin1String("\r\n");
    }
    return out;
}

} // namespace brindle
