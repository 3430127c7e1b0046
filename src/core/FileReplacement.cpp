#include "FileReplacement.h"

#include <QFile>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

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
    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    // Links and special files keep the general way, which knows what to do with them.
    if (exists && !S_ISREG(old.st_mode))
        return ReplaceResult::NotApplicable;
    if (!exists && errno != ENOENT)
        return ReplaceResult::NotApplicable;

    // Not ending in ".html", so a left-over file is never taken for a page.
    QByteArray temporary = target + ".bw-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return ReplaceResult::Refused;
    const mode_t mode = exists ? mode_t(old.st_mode & 07777) : permissionsForNewFiles();
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || (mayCommit && !mayCommit(path))) {
        ::unlink(temporary.constData());
        return ReplaceResult::Refused;
    }
    if (exists &&
        ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
        // The temporary name now holds the old text.
        remover().remove(std::move(temporary));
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
    remover().finish();
}

#else

ReplaceResult replaceRegularFile(const QString&, const QByteArray&, const std::function<bool(const QString&)>&)
{
    return ReplaceResult::NotApplicable;
}

void finishPendingRemovals() {}

#endif

} // namespace brindle
