// Settings, language, batch and update files come from users, other programs and the
// network. Whatever they hold, reading must not crash, and what we write back must read
// back as written without disturbing the entries we did not touch.
#include "core/ProfileFile.h"
#include "core/TextEncoding.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace brindle;

namespace
{

using Snapshot = QMap<QString, QMap<QString, QString>>;

// Aborts on a broken invariant, which libFuzzer reports as a crash and keeps the input for.
void require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Key form for the snapshot maps: sections and keys are compared trimmed and lower-cased.
QString lower(const QString& s)
{
    return s.trimmed().toLower();
}

// Reads every listed entry into a map. It checks that each listed section exists and holds a key,
// that each listed key is found and that each value comes back trimmed. The integer and bool reads
// only exercise their parsers; their results are dropped.
Snapshot snapshot(const ProfileFile& ini)
{
    Snapshot out;
    for (const QString& section : ini.sections()) {
        require(ini.sectionExists(section), "a listed section exists");
        const QStringList keys = ini.keys(section);
        require(!keys.isEmpty(), "a listed section holds an entry");
        auto& entries = out[lower(section)];
        for (const QString& key : keys) {
            require(ini.hasKey(section, key), "a listed key is found");
            const QString value = ini.readString(section, key, QStringLiteral("\x01"));
            require(value == value.trimmed(), "values are trimmed");
            entries.insert(lower(key), value);
            (void)ini.readInteger(section, key, 7);
            (void)ini.readBool(section, key, true);
        }
    }
    return out;
}

// Reads the bytes `ini` would write into a fresh object and requires the same entries.
void requireRoundTrip(const ProfileFile& ini, const Snapshot& expected)
{
    ProfileFile again;
    again.loadBytes(ini.toBytes());
    require(again.encoding() == ini.encoding(), "the encoding survives a rewrite");
    require(snapshot(again) == expected, "entries survive a rewrite");
}

// Gives the value the test expects readString to return after writeString: carriage returns and
// line feeds become blanks and the ends are trimmed, so " a\r\nb " is expected as "a  b".
QString expectedValue(QString value)
{
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    return value.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ProfileFile ini;
    ini.loadBytes(bytes);
    Snapshot state = snapshot(ini);
    requireRoundTrip(ini, state);
    // Serialized text, parsed into a fresh object, must serialize to the same text, so a second
    // save does not drift.
    const QString text = ini.serialize();
    {
        ProfileFile reparsed;
        reparsed.parse(text);
        require(reparsed.serialize() == text, "serializing is stable");
    }

    // A value taken from the input itself, so the fuzzer steers what we write.
    const QString value = QString::fromUtf8(bytes.right(48));
    const QStringList sections = ini.sections();
    if (!sections.isEmpty()) {
        const QString section = sections.first();
        // first() cannot meet an empty list here, since snapshot has already required each listed
        // section to hold a key.
        const QString key = ini.keys(section).first();
        ini.writeString(section, key, value);
        state[lower(section)][lower(key)] = expectedValue(value);
        require(snapshot(ini) == state, "rewriting one entry changes only it");
        requireRoundTrip(ini, state);

        ini.writeInteger(section, QStringLiteral("FuzzNewKey"), -42);
        state[lower(section)][QStringLiteral("fuzznewkey")] = QStringLiteral("-42");
        // Reading with the lower-case name shows that keys are matched regardless of case.
        require(ini.readInteger(section, QStringLiteral("fuzznewkey"), 0) == -42, "integers read back");
        require(snapshot(ini) == state, "adding an entry changes only it");
        requireRoundTrip(ini, state);

        ini.deleteKey(section, key);
        // A repeated entry may come to light once the first one is gone.
        state = snapshot(ini);
        requireRoundTrip(ini, state);

        // Deleting the key may leave no sections listed, so the section just used is the fallback.
        const QString last = ini.sections().isEmpty() ? section : ini.sections().last();
        ini.eraseSection(last);
        require(!ini.sectionExists(last), "an erased section is gone");
        state.remove(lower(last));
        require(snapshot(ini) == state, "erasing a section leaves the others");
        requireRoundTrip(ini, state);
    }

    ini.writeString(QStringLiteral("FuzzNewSection"), QStringLiteral("Value"), value);
    state[QStringLiteral("fuzznewsection")][QStringLiteral("value")] = expectedValue(value);
    require(snapshot(ini) == state, "a new section leaves the others");
    requireRoundTrip(ini, state);
    ini.writeBool(QStringLiteral("FuzzNewSection"), QStringLiteral("Flag"), true);
    // Section and key are read in a different case from the one they were written in.
    require(ini.readBool(QStringLiteral("fuzznewsection"), QStringLiteral("FLAG"), false),
            "booleans read back");

    // Each encoding switch must still round-trip, and requireRoundTrip also checks that the
    // encoding is kept.
    for (TextEncoding encoding : {TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Utf8Bom}) {
        ini.setEncoding(encoding);
        requireRoundTrip(ini, snapshot(ini));
    }
    return 0;
}
