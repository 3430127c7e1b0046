/*
 * Writes pages on one worker thread, one at a time. write() waits for the previous page, hands
 * over index, path and bytes under the mutex and sets m_busy; the worker clears m_busy when done.
 * Only the first failure is kept, and every later write, settle or finish sees it.
 */
#include "PageWriter.h"

#include "TextFiles.h"

namespace brindle
{

// m_thread is declared last, so every other member is initialised before the worker starts.
PageWriter::PageWriter() : m_thread([this] { work(); }) {}

PageWriter::~PageWriter()
{
    {
        std::unique_lock lock(m_mutex);
        // Waiting first means a page already handed over is still written before the worker is
        // told to stop.
        waitIdle(lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void PageWriter::waitIdle(std::unique_lock<std::mutex>& lock)
{
    m_changed.wait(lock, [this] { return !m_busy; });
}

void PageWriter::write(qsizetype index, const QString& path, QByteArray bytes)
{
    std::unique_lock lock(m_mutex);
    waitIdle(lock);
    if (m_failed)
        throw *m_failed;
    m_index = index;
    m_path = path;
    m_bytes = std::move(bytes);
    m_busy = true;
    lock.unlock();
    m_changed.notify_all();
}

std::optional<PageWriter::Failed> PageWriter::settle()
{
    std::unique_lock lock(m_mutex);
    waitIdle(lock);
    return m_failed;
}

void PageWriter::finish()
{
    if (const std::optional<Failed> failed = settle())
        throw *failed;
}

void PageWriter::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_busy || m_stopping; });
        if (!m_busy)
            return;
        const QString path = std::move(m_path);
        const QByteArray bytes = std::move(m_bytes);
        const qsizetype index = m_index;
        lock.unlock();
        std::exception_ptr error;
        try {
            writePageBytes(path, bytes);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error && !m_failed)
            m_failed = Failed{index, error};
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace brindle
