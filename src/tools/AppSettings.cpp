/*
 * Loads and stores the main window's persistent settings in an INI-style profile through
 * ProfileFile. read starts from the struct's defaults. It first converts a file not yet flagged
 * with GENERAL/UTF=1, then fills the scalar keys from GENERAL and the lists from the PGRA,
 * LASTUSED, LANG and Browser sections. write puts the same keys back and erases and rewrites each
 * list section it writes (PGRA, Browser, LASTUSED), while LANG is left as it is. Between the two,
 * addRecentProject maintains the in-memory recent list, and languageIndex looks codes up in the
 * sorted language list.
 */
#include "AppSettings.h"

#include "core/Dialogs.h"
#include "core/FolderOps.h"
#include "core/ProfileFile.h"

#include <QFileInfo>
#include <algorithm>

namespace brindle
{

namespace
{
// Section and key names shared by read and write; PGRA is both a section holding the installation
// list and a GENERAL key holding the selected index.
const QString kGeneral = QStringLiteral("GENERAL");
const QString kPagora = QStringLiteral("PGRA");
const QString kLastUsed = QStringLiteral("LASTUSED");
const QString kBrowser = QStringLiteral("Browser");
const QString kLang = QStringLiteral("LANG");
const QString kCount = QStringLiteral("Count");
} // namespace

AppSettings AppSettings::read(const QString& path, Dialogs& dialogs)
{
    AppSettings s;
    ProfileFile ini(path);
    // UTF defaults to 0, so a missing key and a missing file both take the conversion branch; once
    // 1 is written the branch is skipped on every later run.
    if (ini.readInteger(kGeneral, QStringLiteral("UTF"), 0) == 0) {
        try {
            if (QFileInfo(path).isFile()) {
                ConvertToUnicodeFile(path);
                // The profile object was opened before the conversion, so it must reload to see
                // the rewritten contents.
                ini.reload();
            } else {
                // Nothing to convert: the file starts out in the encoding it keeps.
                ini.setEncoding(TextEncoding::Utf16BE);
            }
            ini.writeInteger(kGeneral, QStringLiteral("UTF"), 1);
        } catch (const std::exception&) {
            dialogs.ShowFunctionError(
                QStringLiteral("Brindlework - FormCreate"),
                QStringLiteral("Error on converting Inifile - please contact the support!"));
            // Returns the untouched defaults: none of the file's values are read after a failed
            // conversion.
            return s;
        }
    }

    s.skin = ini.readString(kGeneral, QStringLiteral("Skin"), defaultSkin());
    s.skinDir = ini.readString(kGeneral, QStringLiteral("SkinDir"));
    s.top = ini.readInteger(kGeneral, QStringLiteral("Top"), 0);
    s.left = ini.readInteger(kGeneral, QStringLiteral("Left"), 0);
    // Top and Left read as 0 both when stored as 0 and when absent, so their presence is checked
    // separately.
    s.hasPosition =
        ini.hasKey(kGeneral, QStringLiteral("Top")) || ini.hasKey(kGeneral, QStringLiteral("Left"));
    s.ebook = ini.readString(kGeneral, QStringLiteral("EBK1"));
    s.showLog = ini.readBool(kGeneral, QStringLiteral("ShowLog"), false);
    s.loadAuto = ini.readBool(kGeneral, QStringLiteral("LoadAuto"), false);
    s.outlookMail = ini.readBool(kGeneral, QStringLiteral("OutlookMail"), false);
    if (s.loadAuto)
        s.last = ini.readString(kGeneral, QStringLiteral("Last"));

    // Entries are numbered from 1 as Item1/Path1, Item2/Path2 and so on; a missing Item or Path
    // reads as an empty string but the entry still counts.
    const int pagoraCount = ini.readInteger(kPagora, kCount, 0);
    for (int n = 1; n <= pagoraCount; ++n)
        s.pagora.append({ini.readString(kPagora, QStringLiteral("Item%1").arg(n)),
                         ini.readString(kPagora, QStringLiteral("Path%1").arg(n))});
    // Without any installation the index stays at its default -1 whatever is stored; with two
    // entries a stored 5 also gives -1.
    if (pagoraCount > 0) {
        const int index = ini.readInteger(kGeneral, QStringLiteral("PGRA"), -1);
        // A hand-edited index past the list selects nothing rather than a missing entry.
        s.pagoraIndex = index >= 0 && index < s.pagora.size() ? index : -1;
    }

    // Numbered keys 1 to Count are read and blank entries dropped, so recent may end up shorter
    // than Count.
    const int recentCount = ini.readInteger(kLastUsed, kCount, 0);
    for (int n = 1; n <= recentCount; ++n) {
        const QString entry = ini.readString(kLastUsed, QString::number(n));
        if (!entry.isEmpty())
            s.recent.append(entry);
    }

    s.lang = ini.readString(kGeneral, QStringLiteral("Lang"), QStringLiteral("DE"));

    for (const QString& code : ini.keys(kLang))
        s.languages.append({code, ini.readString(kLang, code)});
    // Compares "code=name" case-insensitively; because the code leads, "de=Deutsch" sorts before
    // "EN=English", and the stable sort keeps file order for entries that compare equal.
    std::stable_sort(
        s.languages.begin(), s.languages.end(), [](const LanguageOffer& a, const LanguageOffer& b) {
            return QString::compare(a.code + u'=' + a.name, b.code + u'=' + b.name, Qt::CaseInsensitive) < 0;
        });

    // Key names in Browser are ignored; only non-empty values are kept, in the order keys()
    // returns them.
    for (const QString& key : ini.keys(kBrowser)) {
        const QString address = ini.readString(kBrowser, key);
        if (!address.isEmpty())
            s.addresses.append(address);
    }
    return s;
}

void AppSettings::write(const QString& path, const QString& openProjectPath) const
{
    ProfileFile ini(path);
    // Deferral is switched on for the whole batch of writes below and switched off only at the end
    // of this method.
    ini.setDeferWrites(true);
    ini.writeInteger(kGeneral, QStringLiteral("Top"), top);
    ini.writeInteger(kGeneral, QStringLiteral("Left"), left);
    ini.writeString(kGeneral, QStringLiteral("Skin"), skin);
    ini.writeString(kGeneral, QStringLiteral("Lang"), lang);
    ini.writeInteger(kGeneral, QStringLiteral("Tab"), tab);
    ini.writeBool(kGeneral, QStringLiteral("LoadAuto"), loadAuto);
    ini.writeBool(kGeneral, QStringLiteral("ShowLog"), showLog);
    ini.writeBool(kGeneral, QStringLiteral("OutlookMail"), outlookMail);
    ini.writeString(kGeneral, QStringLiteral("SkinDir"), skinDir);
    ini.writeString(kGeneral, QStringLiteral("EBK1"), ebook);
    ini.writeInteger(kGeneral, QStringLiteral("PGRA"), pagoraIndex);

    // Erasing first drops numbered keys left over from a longer earlier list; an empty list leaves
    // no PGRA section at all, which read treats as count 0.
    ini.eraseSection(kPagora);
    if (!pagora.isEmpty()) {
        ini.writeInteger(kPagora, kCount, int(pagora.size()));
        for (int n = 1; n <= pagora.size(); ++n) {
            ini.writeString(kPagora, QStringLiteral("Item%1").arg(n), pagora[n - 1].name);
            ini.writeString(kPagora, QStringLiteral("Path%1").arg(n), pagora[n - 1].path);
        }
    }

    ini.eraseSection(kBrowser);
    // Keys are numbered from Browser0 by list position and blank entries are skipped, so numbering
    // can have gaps; read walks whatever keys exist.
    for (int i = 0; i < addresses.size(); ++i)
        if (!addresses[i].trimmed().isEmpty())
            ini.writeString(kBrowser, QStringLiteral("Browser%1").arg(i), addresses[i]);

    // Last is only written when the project file exists; otherwise the value already in the file
    // stays.
    if (!openProjectPath.isEmpty() && QFileInfo(openProjectPath).isFile())
        ini.writeString(kGeneral, QStringLiteral("Last"), openProjectPath);

    ini.eraseSection(kLastUsed);
    if (!recent.isEmpty()) {
        int written = 0;
        for (int i = 0; i < recent.size(); ++i) {
            if (recent[i].trimmed().isEmpty())
                continue;
            ini.writeString(kLastUsed, QString::number(i + 1), recent[i]);
            ++written;
        }
        // Count records how many non-blank entries were actually written.
        ini.writeInteger(kLastUsed, kCount, written);
    }
    ini.setDeferWrites(false);
}

// Linear search with exact, case-sensitive comparison of the code; the result is a position in the
// sorted languages list.
int AppSettings::languageIndex(const QString& code) const
{
    for (int i = 0; i < languages.size(); ++i)
        if (languages[i].code == code)
            return i;
    return -1;
}

// With kMaxUsed 10, a full list not containing path gets it in front and loses its last entry; if
// path already sits at position 4 it moves to the front and the size stays 10.
void addRecentProject(QStringList& recent, const QString& path)
{
    const qsizetype at = recent.indexOf(path);
    if (at >= 0)
        recent.removeAt(at);
    recent.prepend(path);
    // A loop rather than one removal, so a list that was already longer than the limit is trimmed
    // as well.
    while (recent.size() > AppSettings::kMaxUsed)
        recent.removeLast();
}

} // namespace brindle
