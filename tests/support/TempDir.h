#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace brindle::test {

// A scratch folder with small helpers for writing and reading exact bytes.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.filePath(relative); }
    QString write(const QString& relative, const QByteArray& bytes) const;
    static QByteArray read(const QString& absolutePath);

private:
    QTemporaryDir m_dir;
};

} // namespace brindle::test
