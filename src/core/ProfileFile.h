#pragma once

#include "TextEncoding.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace brindle {

// An INI file as the program's settings, project, language and batch files use it:
// section and entry names without regard to letter case, values trimmed and read whole,
// comments and lines we don't understand kept when the file is rewritten.
//
// Every write reaches the disk before it returns (atomically), unless the caller defers
// writes to batch many entries; then flush() writes them all at once.
class ProfileFile {
public:
    explicit ProfileFile(QString path = QString());

    const QString& path() const { return m_path; }
    bool isNull() const { return m_path.isEmpty(); }

    // Re-reads the file from disk; a missing file reads as empty.
    void reload();

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    bool readBool(const QString& section, const QString& key, bool def = false) const;
    bool hasKey(const QString& section, const QString& key) const;

    // A section exists when it holds at least one entry.
    bool sectionExists(const QString& section) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    // While deferred, writes stay in memory until flush(). Ending the deferral flushes.
    void setDeferWrites(bool defer);
    void flush();
    bool hasUnflushedChanges() const { return m_dirty; }

    // New files are written in the system code page; files read with a BOM keep it.
    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding);

    // Parses text as a file's content would be parsed (used by readers and fuzzing).
    void parse(const QString& text);
    QString serialize() const;

    // Parses strict integers as the settings files hold them: decimal (optionally signed)
    // or "0x" hexadecimal. Returns false for anything else.
    static bool parseInteger(const QString& text, int& value);

private:
    struct Line {
        enum Kind { Section, Entry, Other } kind = Other;
        QString raw;   // as read, for lines we keep unchanged
        QString name;  // section or entry name, trimmed
        QString value; // entry value, trimmed
    };
    struct SectionIndex {
        int header = -1;
        int lastEntry = -1; // line after which a new entry goes
        int entryCount = 0;
        QHash<QString, int> entries; // lower-case name -> line
    };

    void rebuildIndex();
    const SectionIndex* findSection(const QString& section) const;
    void written();

    QString m_path;
    std::vector<Line> m_lines;
    QHash<QString, SectionIndex> m_index;
    QStringList m_sectionOrder;
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_defer = false;
    bool m_dirty = false;
};

} // namespace brindle
