// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace metrolle::testing {

// Writes the bytes as the whole file; false when it cannot be written.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The whole file, or "<unreadable>" when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every file of a directory, hidden ones included, by name.
inline QMap<QString, QByteArray> filesIn(const QString &directory)
{
    QMap<QString, QByteArray> files;
    const QDir dir(directory);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        files.insert(name, readFile(dir.filePath(name)));
    return files;
}

// Takes from this process the right to write in a directory and its files, as
// on read-only media, until destroyed. Permission bits do not stop root, so
// root looks at the files as nobody (Linux's file-system user id).
class ReadOnlyDirectory
{
public:
    explicit ReadOnlyDirectory(QString path) : path_(std::move(path))
    {
        const QStringList names = QDir(path_).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names)
            QFile::setPermissions(path_ + u'/' + name,
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
#ifdef Q_OS_LINUX
        if (::geteuid() == 0) {
            ::setfsuid(nobody);
            asNobody_ = true;
        }
#endif
    }
    ReadOnlyDirectory(const ReadOnlyDirectory &) = delete;
    ReadOnlyDirectory &operator=(const ReadOnlyDirectory &) = delete;

    ~ReadOnlyDirectory()
    {
#ifdef Q_OS_LINUX
        if (asNobody_)
            ::setfsuid(0);
#endif
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QStringList names = QDir(path_).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names)
            QFile::setPermissions(path_ + u'/' + name, QFile::ReadOwner | QFile::WriteOwner);
    }

    // False where the directory still takes new files, or cannot be listed.
    bool holds() const
    {
        QFile probe(path_ + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            return false;
        }
        return QDir(path_).entryList(QDir::AllEntries).contains(QStringLiteral("."));
    }

private:
    static constexpr unsigned nobody = 65534;
    QString path_;
    bool asNobody_ = false;
};

// A tmpfs of the given size mounted on an empty directory until destroyed, to
// fill the disk on purpose. Only root mounts: mounted() is false elsewhere.
class SmallFileSystem
{
public:
    SmallFileSystem(QString path, const char *size) : path_(std::move(path))
    {
#ifdef Q_OS_LINUX
        const QByteArray options = QByteArray("size=") + size;
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(path_).constData(),
                                               "tmpfs", 0, options.constData()) == 0;
#else
        Q_UNUSED(size);
#endif
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    ~SmallFileSystem()
    {
#ifdef Q_OS_LINUX
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
#endif
    }

    bool mounted() const;

    // Fills the file system with the file at fillerPath until only the given
    // number of pages is left free.
    bool leaveFree(const QString &fillerPath, int pages) const
    {
        QFile filler(fillerPath);
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray page(pageSize, 'x');
        while (filler.write(page) == page.size()) {
        }
        const qint64 used = (filler.size() + pageSize - 1) / pageSize;
        return filler.resize(qMax<qint64>(0, (used - pages) * pageSize));
    }

private:
    static constexpr int pageSize = 4096;
    QString path_;
    bool mounted_ = false;
};

// Out of the class: clang-format 14 and 19 disagree on short functions after
// a preprocessor branch inside one.
inline bool SmallFileSystem::mounted() const
{
    return mounted_;
}

} // namespace metrolle::testing
