#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace brindle
{

// A step that rewrites every page of a site spends as long handing the new pages to the
// file system as it spends reading and changing them. This writes one page on a second
// thread while the step prepares the next. A page that cannot be written is reported, by
// its number, before the step goes further than the page after it; pages after a failed
// one are never written.
class PageWriter
{
  public:
    // A page could not be written: `index` as given to write(), `error` what writing raised.
    struct Failed {
        qsizetype index;
        std::exception_ptr error;
    };

    PageWriter();
    ~PageWriter(); // waits for the page being written
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    // Starts writing page `index` once the page before it is written. Throws Failed when an
    // earlier page could not be written.
    void write(qsizetype index, const QString& path, QByteArray bytes);
    // Waits for the last page. Throws Failed when a page could not be written.
    void finish();
    // Waits for the last page and says which one failed, if any, without throwing.
    std::optional<Failed> settle();

  private:
    void work();
    void waitIdle(std::unique_lock<std::mutex>& lock);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_busy = false;
    bool m_stopping = false;
    qsizetype m_index = -1;
    QString m_path;
    QByteArray m_bytes;
    std::optional<Failed> m_failed;
    std::thread m_thread;
};

} // namespace brindle
