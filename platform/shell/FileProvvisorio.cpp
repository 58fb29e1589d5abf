/*
 * Writes a file under a random hidden name beside its destination and renames it over the
 * destination only after flush and fsync. The destructor removes the temporary unless Conferma
 * succeeded. Static helpers build and recognise those names and sweep up leftovers. EliminaAvanzi
 * removes every exact match in a folder. EliminaAvanziAbbandonati reads the station and process id
 * that PrefissoDiProcesso puts into the name. It removes files whose process is gone on this
 * station, and files that nobody has touched for a day. The station is the cleaned host name plus
 * a hash of the boot id and the pid namespace.
 */
#include "FileProvvisorio.h"

#include "MotivoDiSistema.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>
#include <limits>

#include <signal.h>
#include <unistd.h>

namespace
{
// The leading dot hides the temporaries in ordinary Unix listings.
const QString Prefisso = QStringLiteral(".dossarin-");
const QString Suffisso = QStringLiteral(".tmp");
// A copy on a slow share may leave its first temporaries untouched while it
// writes the rest; none takes a day.
constexpr qint64 EtaDiAbbandono = 24 * 60 * 60;

QString host()
{
    QString nome = QSysInfo::machineHostName();
    // Characters outside letters, digits, ".", "_" and "-" become "_", so the host name can sit
    // inside a file name; an empty host gives "_".
    nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return nome.isEmpty() ? QStringLiteral("_") : nome;
}

// Process ids mean something only inside one pid namespace of one running
// kernel: two containers, or two machines, may share a host name and give
// the same ids. The boot's random id and the namespace tell them apart. When
// either cannot be read, a fresh random value: this process then never takes
// a temporary for one of its own station's.
QString stazione()
{
    // Computed once per process, so even the random fallback stays the same and this process keeps
    // recognising its own temporaries.
    static const QString valore = [] {
        QFile avvio(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        const QByteArray idAvvio = avvio.open(QIODevice::ReadOnly) ? avvio.readAll().trimmed() : QByteArray();
        const QByteArray spazio = QFile::symLinkTarget(QStringLiteral("/proc/self/ns/pid")).toUtf8();
        QByteArray chiave = idAvvio + '|' + spazio;
        if (idAvvio.isEmpty() || spazio.isEmpty())
            chiave = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        // The first 12 hex digits of the SHA-256 of the key.
        return QString::fromLatin1(QCryptographicHash::hash(chiave, QCryptographicHash::Sha256).toHex().left(12));
    }();
    return valore;
}

bool processoAttivo(qint64 pid)
{
    // Signal 0 only tests that the process exists. EPERM means it exists under another user. The
    // upper bound keeps a large number from being truncated into some other pid.
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}
} // namespace

FileProvvisorio::FileProvvisorio(const QString &destinazione)
    : m_destinazione(destinazione)
{
}

FileProvvisorio::~FileProvvisorio()
{
    // An empty name means Apri failed or was never called, so there is nothing of ours to remove.
    if (!m_confermato && !m_file.fileName().isEmpty()) {
        m_file.close();
        QFile::remove(m_file.fileName());
    }
}

bool FileProvvisorio::Apri()
{
    m_file.setFileName(NomeTemporaneo(QFileInfo(m_destinazione).path(), Prefisso));
    // NewOnly fails instead of opening an existing file, so a name clash never overwrites another
    // writer's file.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    m_errore = m_file.errorString();
    // The name is cleared so the destructor does not remove a file this object did not create.
    m_file.setFileName(QString());
    return false;
}

bool FileProvvisorio::Conferma()
{
    if (!m_file.isOpen()) {
        m_errore = QStringLiteral("File non aperto");
        return false;
    }
    // Order matters: earlier write errors first, then Qt's buffer, then fsync, so the renamed
    // file's bytes are on disk. The message is Qt's text when QFile recorded an error, else
    // errno's text.
    if (m_file.error() != QFileDevice::NoError || !m_file.flush() || ::fsync(m_file.handle()) != 0) {
        m_errore = m_file.error() != QFileDevice::NoError ? m_file.errorString()
                                                            : MotivoDiSistema();
        return false;
    }
    // Closing can report an error of its own, which is checked before the rename.
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) {
        m_errore = m_file.errorString();
        return false;
    }
    // rename() replaces the destination in one step; QFile::rename would refuse it.
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(),
                    QFile::encodeName(m_destinazione).constData()) != 0) {
        m_errore = MotivoDiSistema();
        return false;
    }
    // Marked as done, so the destructor no longer removes anything; the temporary name is gone
    // after the rename.
    m_confermato = true;
    return true;
}

QString FileProvvisorio::NomeTemporaneo(const QString &cartella, const QString &prefisso)
{
    // A 64-bit random value as 16 zero-padded lowercase hex digits: 42 gives "000000000000002a".
    const QString nome = prefisso
                         + QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
                         + Suffisso;
    return QDir(cartella).filePath(nome);
}

bool FileProvvisorio::NomeTemporaneoDi(const QString &nome, const QString &prefisso)
{
    constexpr int Cifre = 16;
    // The length is checked first: with ".dossarin-" a valid name is 10+16+4 = 30 characters.
    if (nome.size() != prefisso.size() + Cifre + Suffisso.size() || !nome.startsWith(prefisso)
        || !nome.endsWith(Suffisso))
        return false;
    for (const QChar c : QStringView(nome).mid(prefisso.size(), Cifre)) {
        // Only lowercase hex digits, as NomeTemporaneo writes them.
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    }
    return true;
}

void FileProvvisorio::EliminaAvanzi(const QString &cartella)
{
    const QDir dir(cartella);
    // The glob is a rough filter and NomeTemporaneoDi does the exact check; Hidden is needed
    // because the names start with a dot.
    const QStringList trovati =
        dir.entryList({Prefisso + QLatin1Char('*') + Suffisso}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &f : trovati) {
        if (NomeTemporaneoDi(f, Prefisso))
            QFile::remove(dir.filePath(f));
    }
}

QString FileProvvisorio::PrefissoDiProcesso(const QString &prefisso)
{
    // Prefix "p" on process 1234 gives "p<host>-<hash>-1234-", and NomeTemporaneo then appends the
    // hex digits and ".tmp".
    return prefisso + Stazione() + QLatin1Char('-') + QString::number(::getpid()) + QLatin1Char('-');
}

QString FileProvvisorio::Stazione()
{
    return host() + QLatin1Char('-') + stazione();
}

void FileProvvisorio::EliminaAvanziAbbandonati(const QString &cartella, const QString &prefisso)
{
    // Group 1 is greedy, so it takes the whole station including its dashes; group 2 is the
    // process id, at most 10 digits.
    const QRegularExpression nome(QLatin1Char('^') + QRegularExpression::escape(prefisso)
                                  + QStringLiteral("(.+)-([0-9]{1,10})-[0-9a-f]{16}") + QRegularExpression::escape(Suffisso)
                                  + QLatin1Char('$'));
    const QString questa = Stazione();
    const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-EtaDiAbbandono);
    const QDir dir(cartella);
    const QFileInfoList trovati =
        dir.entryInfoList({prefisso + QLatin1Char('*') + Suffisso}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : trovati) {
        const QRegularExpressionMatch m = nome.match(f.fileName());
        if (!m.hasMatch())
            continue;
        // Process ids are compared only for this station's names, because elsewhere the same id
        // may belong to another process.
        const bool mioMorto = m.captured(1) == questa && !processoAttivo(m.captured(2).toLongLong());
        // Any name older than a day by modification time goes, whoever wrote it.
        if (mioMorto || f.lastModified().toUTC() < limite)
            QFile::remove(f.absoluteFilePath());
    }
}
