#pragma once

#include "TextEncoding.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace brindle
{

// An INI file as the program's settings, project, language and batch files use it:
// section and entry names without regard to letter case, values trimmed and read whole,
// comments and lines we don't understand kept when the file is rewritten.
//
// Every write reaches the disk before it returns (atomically), unless the caller defers
// writes to batch many entries; then flush() writes them all at once.
class ProfileFile
{
  public:
    explicit ProfileFile(QString path = QString());

    const QString& path() const { return m_path; }
    bool isNull() const { return m_path.isEmpty(); }

    // Re-reads the file from disk; a missing file reads as empty. A file that exists but
    // cannot be read also reads as empty, and every later write to it raises instead of
    // replacing it.
    void reload();
    bool isUnreadable() const { return m_unreadable; }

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
    // The file's bytes as reload() reads them and flush() writes them, without the disk.
    void loadBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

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
    // The lines are kept in blocks: block 0 holds what stands before the first section
    // header, every further block starts with a header and runs to the next one. A new
    // entry goes in after the last entry of its section, so no position that the index
    // holds ever moves: writing many entries costs no index rebuild.
    struct Block {
        std::vector<Line> lines;
    };
    struct Pos {
        int block = 0;
        int line = 0;
    };
    struct SectionIndex {
        Pos last; // line after which a new entry goes
        int entryCount = 0;
        QHash<QString, Pos> entries; // lower-case name -> line
    };

    void rebuildIndex();
    const SectionIndex* findSection(const QString& section) const;
    const Line& lineAt(Pos pos) const { return m_blocks[size_t(pos.block)].lines[size_t(pos.line)]; }
    Line& lineAt(Pos pos) { return m_blocks[size_t(pos.block)].lines[size_t(pos.line)]; }
    // Before changing a file we have no unsaved changes for, take up what others wrote to it
    // meanwhile (another window, a wizard): a write must never drop their entries.
    void syncBeforeChange();
    void readFromDisk();
    void written();

    QString m_path;
    std::vector<Block> m_blocks;
    QHash<QString, SectionIndex> m_index;
    QStringList m_sectionOrder;
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_defer = false;
    bool m_dirty = false;
    // A file that exists but could not be read is never replaced by what little we know.
    bool m_unreadable = false;
    QByteArray m_diskBytes; // what we last read from or wrote to the file
    bool m_diskExists = false;
};

} // namespace brindle
