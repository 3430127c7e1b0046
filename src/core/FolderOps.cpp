#include "FolderOps.h"

#include "BrindleError.h"
#include "Dialogs.h"
#include "TextFiles.h"

#include <QFileInfo>
#include <filesystem>

namespace brindle
{

namespace fs = std::filesystem;

namespace
{

fs::path toPath(const QString& p)
{
    QString clean = p;
    while (clean.size() > 1 && clean.endsWith(u'/'))
        clean.chop(1);
    return fs::path(clean.toStdString());
}

bool present(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path freeName(const fs::path& target)
{
    const fs::path parent = target.parent_path();
    const bool folder = fs::is_directory(target);
    const std::string base = folder ? target.filename().string() : target.stem().string();
    const std::string ext = folder ? std::string() : target.extension().string();
    for (int i = 2;; ++i) {
        fs::path candidate = parent / (base + " (" + std::to_string(i) + ")" + ext);
        if (!present(candidate))
            return candidate;
    }
}

// A hidden name beside `target`, for building a replacement or parking the old one.
fs::path scratchName(const fs::path& target, const char* purpose)
{
    const fs::path parent = target.parent_path();
    for (int i = 1;; ++i) {
        fs::path candidate =
            parent / ("." + target.filename().string() + "." + purpose + "-" + std::to_string(i));
        if (!present(candidate))
            return candidate;
    }
}

fs::path normalised(const fs::path& p)
{
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec)
        return p.lexically_normal();
    fs::path canon = fs::weakly_canonical(abs, ec);
    return ec ? abs.lexically_normal() : canon;
}

// True when `inner` lies below `outer` (not when both are the same).
bool isBelow(const fs::path& inner, const fs::path& outer)
{
    const fs::path i = normalised(inner);
    const fs::path o = normalised(outer);
    auto ii = i.begin();
    for (auto oi = o.begin(); oi != o.end(); ++oi, ++ii) {
        if (oi->empty() && std::next(oi) == o.end())
            break; // a trailing separator
        if (ii == i.end() || *ii != *oi)
            return false;
    }
    return ii != i.end() && !ii->empty();
}

// Copies a file or a tree to a target that does not exist yet; on failure nothing of the
// copy is left behind.
bool copyTree(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    ec.clear();
    if (fs::is_directory(fs::symlink_status(source, ec))) {
        // Links inside the tree are copied as links: following them could copy half the
        // disk, or loop forever.
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    } else {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        std::error_code ignored;
        fs::remove_all(target, ignored);
        return false;
    }
    return true;
}

bool moveTree(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    ec.clear();
    fs::rename(source, target, ec);
    if (!ec)
        return true;
    // Across file systems a rename fails: copy, then remove the source.
    if (!copyTree(source, target))
        return false;
    fs::remove_all(source, ec);
    return !ec;
}

// Puts `build` (already complete) in the place of `target`; the old target is removed only
// once the new one is in place, and put back when that fails.
bool replaceWith(const fs::path& build, const fs::path& target)
{
    std::error_code ec;
    const fs::path parked = scratchName(target, "old");
    fs::rename(target, parked, ec);
    if (ec)
        return false;
    fs::rename(build, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::rename(parked, target, ignored);
        return false;
    }
    fs::remove_all(parked, ec);
    return true;
}

bool askReplace(const fs::path& target, Dialogs& dialogs)
{
    const QString question =
        QStringLiteral("\"%1\" existiert bereits. Ersetzen?\r\n\"%1\" already exists. Replace it?")
            .arg(QString::fromStdString(target.string()));
    return dialogs.AskQuestion(question, false) == BoxAnswer::Yes;
}

// The checks both operations share; false ends the operation unsuccessful.
bool acceptable(const QString& source, const QString& target, const fs::path& src, const fs::path& dst)
{
    if (source.isEmpty() || target.isEmpty() || !present(src))
        return false;
    std::error_code ec;
    if (fs::equivalent(src, dst, ec))
        return false;
    // A folder copied into itself never ends, and replacing a folder that holds the source
    // would delete the source.
    return !isBelow(dst, src) && !isBelow(src, dst);
}

} // namespace

bool CopyFolder(const QString& source, const QString& target, bool renameOnCollision, Dialogs& dialogs)
{
    const fs::path src = toPath(source);
    fs::path dst = toPath(target);
    if (!acceptable(source, target, src, dst))
        return false;
    if (!present(dst))
        return copyTree(src, dst);
    if (renameOnCollision)
        return copyTree(src, freeName(dst));
    if (!askReplace(dst, dialogs))
        return false;
    // Build the copy first: a copy that fails half-way must leave the old target whole.
    const fs::path build = scratchName(dst, "new");
    if (!copyTree(src, build))
        return false;
    if (replaceWith(build, dst))
        return true;
    std::error_code ignored;
    fs::remove_all(build, ignored);
    return false;
}

bool MoveFolder(const QString& source, const QString& target, bool renameOnCollision, Dialogs& dialogs)
{
    const fs::path src = toPath(source);
    fs::path dst = toPath(target);
    if (!acceptable(source, target, src, dst))
        return false;
    if (!present(dst))
        return moveTree(src, dst);
    if (renameOnCollision)
        return moveTree(src, freeName(dst));
    if (!askReplace(dst, dialogs))
        return false;
    std::error_code ec;
    const fs::path parked = scratchName(dst, "old");
    fs::rename(dst, parked, ec);
    if (ec)
        return false;
    if (moveTree(src, dst)) {
        fs::remove_all(parked, ec);
        return true;
    }
    fs::rename(parked, dst, ec);
    return false;
}

bool DeleteFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const fs::path p = toPath(path);
    if (!present(p))
        return false;
    // Whatever a caller's mistake made of the path, the root of the file system is not
    // deleted.
    if (normalised(p) == normalised(p).root_path())
        return false;
    std::error_code ec;
    fs::remove_all(p, ec);
    return !ec;
}

bool ConvertToUnicodeFile(const QString& path)
{
    const QStringList lines = splitLines(readTextBySystem(path).text);
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    writeFileAtomically(path, encodeText(text, TextEncoding::Utf16BE));
    return true;
}

} // namespace brindle
