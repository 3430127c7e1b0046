#include "FolderOps.h"

#include "BrindleError.h"
#include "Dialogs.h"
#include "TextFiles.h"

#include <QFileInfo>
#include <filesystem>

namespace brindle {

namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString& p)
{
    QString clean = p;
    while (clean.size() > 1 && clean.endsWith(u'/'))
        clean.chop(1);
    return fs::path(clean.toStdString());
}

fs::path freeName(const fs::path& target)
{
    const fs::path parent = target.parent_path();
    const std::string stem = target.stem().string();
    const std::string ext = fs::is_directory(target) ? std::string() : target.extension().string();
    const std::string base = fs::is_directory(target) ? target.filename().string() : stem;
    for (int i = 2;; ++i) {
        fs::path candidate = parent / (base + " (" + std::to_string(i) + ")" + ext);
        std::error_code ec;
        if (!fs::exists(candidate, ec))
            return candidate;
    }
}

// Resolves what to do with an existing target; returns false when the operation ends.
bool prepareTarget(fs::path& target, bool renameOnCollision, Dialogs& dialogs)
{
    std::error_code ec;
    if (!fs::exists(target, ec))
        return true;
    if (renameOnCollision) {
        target = freeName(target);
        return true;
    }
    const QString question = QStringLiteral("\"%1\" existiert bereits. Ersetzen?\r\n\"%1\" already exists. Replace it?")
                                 .arg(QString::fromStdString(target.string()));
    if (dialogs.AskQuestion(question, false) != BoxAnswer::Yes)
        return false;
    fs::remove_all(target, ec);
    return !ec;
}

bool copyTree(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    if (fs::is_directory(source, ec)) {
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    } else {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    }
    return !ec;
}

} // namespace

bool CopyFolder(const QString& source, const QString& target, bool renameOnCollision, Dialogs& dialogs)
{
    const fs::path src = toPath(source);
    fs::path dst = toPath(target);
    std::error_code ec;
    if (source.isEmpty() || target.isEmpty() || !fs::exists(src, ec))
        return false;
    if (fs::equivalent(src, dst, ec))
        return false;
    if (!prepareTarget(dst, renameOnCollision, dialogs))
        return false;
    return copyTree(src, dst);
}

bool MoveFolder(const QString& source, const QString& target, bool renameOnCollision, Dialogs& dialogs)
{
    const fs::path src = toPath(source);
    fs::path dst = toPath(target);
    std::error_code ec;
    if (source.isEmpty() || target.isEmpty() || !fs::exists(src, ec))
        return false;
    if (fs::equivalent(src, dst, ec))
        return false;
    if (!prepareTarget(dst, renameOnCollision, dialogs))
        return false;
    if (dst.has_parent_path())
        fs::create_directories(dst.parent_path(), ec);
    ec.clear();
    fs::rename(src, dst, ec);
    if (!ec)
        return true;
    // Across file systems a rename fails: copy, then remove the source.
    if (!copyTree(src, dst))
        return false;
    fs::remove_all(src, ec);
    return !ec;
}

bool DeleteFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const fs::path p = toPath(path);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(p, ec)))
        return false;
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
