#include "FileReplacement.h"

#include <QFile>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brindle
{

#ifdef Q_OS_LINUX

namespace
{

// Removing the old text of a large file makes the file system free its blocks, which takes
// longer than writing the new text; a helper thread does it while the run goes on.
class Remover
{
  public:
    ~Remover()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void remove(QByteArray path)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { work(); });
            m_queue.push_back(std::move(path));
        }
        m_wake.notify_all();
    }

    void finish()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queue.empty() && m_busy == 0; });
    }

  private:
    void work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            QByteArray path = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_busy;
            lock.unlock();
            ::unlink(path.constData());
            lock.lock();
            --m_busy;
            if (m_queue.empty() && m_busy == 0)
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<QByteArray> m_queue;
    int m_busy = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

Remover& remover()
{
    static Remover instance;
    return instance;
}

// The old text of the page replaced last, under its temporary name in that page's folder.
// The next page of the folder is written over it: its blocks are used again, where deleting
// each old page and allocating each new one made the file system do most of a run's work.
class SpareFile
{
  public:
    ~SpareFile()
    {
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }

    // The spare in `folder`, handed over; another folder's spare is removed.
    QByteArray take(const QByteArray& folder)
    {
        std::lock_guard lock(m_mutex);
        QByteArray path = std::exchange(m_path, QByteArray());
        if (!path.isEmpty() && m_folder != folder) {
            remover().remove(std::move(path));
            return QByteArray();
        }
        return path;
    }

    void keep(QByteArray path, QByteArray folder)
    {
        std::lock_guard lock(m_mutex);
        if (!m_path.isEmpty())
            remover().remove(std::move(m_path));
        m_path = std::move(path);
        m_folder = std::move(folder);
    }

    void release()
    {
        std::lock_guard lock(m_mutex);
        if (!m_path.isEmpty())
            remover().remove(std::exchange(m_path, QByteArray()));
    }

  private:
    std::mutex m_mutex;
    QByteArray m_path;
    QByteArray m_folder;
};

SpareFile& spareFile()
{
    static SpareFile instance;
    return instance;
}

// Opens the spare for writing over, or gives -1 (and removes it) when it is not a plain file
// of its own any more: an old page with a second hard link must not be written over.
int openSpare(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {
    };
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1)
        return fd;
    if (fd >= 0)
        ::close(fd);
    ::unlink(path.constData());
    return -1;
}

mode_t permissionsForNewFiles()
{
    // What open() would give a new file; read once, while the program has one thread.
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

[[maybe_unused]] const mode_t kPermissionsRead = permissionsForNewFiles();

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

ReplaceResult replaceRegularFile(const QString& path, const QByteArray& bytes,
                                 const std::function<bool(const QString&)>& mayCommit)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat old {
    };
    const bool exists = ::lstat(target.constData(), &old) == 0;
    // Links and special files keep the general way, which knows what to do with them.
    if (exists && !S_ISREG(old.st_mode))
        return ReplaceResult::NotApplicable;
    if (!exists && errno != ENOENT)
        return ReplaceResult::NotApplicable;

    const QByteArray folder = target.left(target.lastIndexOf('/') + 1);
    QByteArray temporary = spareFile().take(folder);
    int fd = temporary.isEmpty() ? -1 : openSpare(temporary);
    if (fd < 0) {
        // Not ending in ".html", so a left-over file is never taken for a page.
        temporary = target + ".bw-XXXXXX";
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            return ReplaceResult::Refused;
    }
    const mode_t mode = exists ? mode_t(old.st_mode & 07777) : permissionsForNewFiles();
    const bool written =
        writeAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fchmod(fd, mode) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || (mayCommit && !mayCommit(path))) {
        ::unlink(temporary.constData());
        return ReplaceResult::Refused;
    }
    if (exists &&
        ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
        // The temporary name now holds the old text: the next page of the folder goes there.
        spareFile().keep(std::move(temporary), folder);
        return ReplaceResult::Done;
    }
    // New files, and file systems that cannot swap two names: a plain rename is as atomic.
    if (::rename(temporary.constData(), target.constData()) == 0)
        return ReplaceResult::Done;
    ::unlink(temporary.constData());
    return ReplaceResult::Refused;
}

void finishPendingRemovals()
{
    spareFile().release();
    remover().finish();
}

#else

ReplaceResult replaceRegularFile(const QString&, const QByteArray&,
                                 const std::function<bool(const QString&)>&)
{
    return ReplaceResult::NotApplicable;
}

void finishPendingRemovals() {}

#endif

} // namespace brindle
