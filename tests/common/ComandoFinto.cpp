/*
 * Installs a fake command: a shell script with the given name in its own temporary folder, which
 * the constructor puts first on PATH and the destructor removes by restoring the saved value. Each
 * run of the script logs its arguments into the chiamate folder. chiamate reads them back in call
 * order, and pid reads the pid file written by a call that waits.
 */
#include "ComandoFinto.h"

#include <QDir>
#include <QFile>

ComandoFinto::ComandoFinto(const QString &nome, int codiceUscita, const QString &azione,
                           std::chrono::milliseconds attesa)
    : m_log(m_dir.filePath(QStringLiteral("chiamate")))
    , m_pid(m_dir.filePath(QStringLiteral("pid")))
    , m_pathPrecedente(qgetenv("PATH"))
{
    QDir().mkpath(m_log);
    QString righe = azione;
    // With an attesa the script writes its shell's pid to a .t file and renames it, so pid never
    // reads half a number; 1500 ms becomes "sleep 1.5".
    if (attesa.count() > 0)
        righe = QStringLiteral("echo $$ > '%1'.t && mv '%1'.t '%1'\n%2\nsleep %3")
                    .arg(m_pid, azione, QString::number(attesa.count() / 1000.0));
    // One file per call, its arguments separated by NUL bytes. Calls may run
    // at once: each claims its number with mkdir, and its file appears whole.
    QFile f(m_dir.filePath(nome));
    f.open(QIODevice::WriteOnly);
    // mkdir either creates the folder or fails, so concurrent calls each take a different .N. The
    // NUL-separated file is then moved to a five-digit name such as 00003, and these names sort in
    // claim order.
    f.write(QStringLiteral("#!/bin/sh\nn=0\nwhile ! mkdir '%1'/.$n 2>/dev/null; do n=$((n + 1)); done\n"
                           "printf '%s\\0' \"$@\" > '%1'/.$n/a && mv '%1'/.$n/a '%1'/$(printf %05d $n)\n"
                           "%3\nexit %2\n")
                .arg(m_log)
                .arg(codiceUscita)
                .arg(righe)
                .toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    // Prepended, so a shell searching PATH finds the fake before any real command of that name.
    qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_pathPrecedente);
}

ComandoFinto::~ComandoFinto()
{
    qputenv("PATH", m_pathPrecedente);
}

pid_t ComandoFinto::pid() const
{
    QFile f(m_pid);
    return f.open(QIODevice::ReadOnly) ? pid_t(f.readAll().trimmed().toInt()) : 0;
}

QList<QStringList> ComandoFinto::chiamate() const
{
    QList<QStringList> risultato;
    const QStringList files = QDir(m_log).entryList(QDir::Files, QDir::Name);
    for (const QString &nome : files) {
        QFile f(QDir(m_log).filePath(nome));
        f.open(QIODevice::ReadOnly);
        QStringList argomenti;
        const QList<QByteArray> parti = f.readAll().split('\0');
        // printf ends every argument with a NUL, so split leaves an empty last piece, which the i
        // + 1 bound skips: "a\0b\0" gives a and b.
        for (int i = 0; i + 1 < parti.size(); ++i)
            argomenti.append(QString::fromUtf8(parti.at(i)));
        risultato.append(argomenti);
    }
    return risultato;
}
