/*
 * Sets up the bench for the archiving tests and gives the tests helpers to run queries and build
 * files against it. The constructor fixes the program clock and then calls caricaModoServer on the
 * test program. The destructor clears the clock again. Archive paths and the connection string are
 * read from the shared state on each call, so the helpers follow whatever that loading set. Every
 * query opens its own connection, read-only when it only reads. Source documents go to a temporary
 * folder the bench owns, outside the archive.
 */
#include "BancoArchiviazione.h"

#include "Connessione.h"
#include "FileDiProva.h"
#include "Orologio.h"
#include "RegistroCollocazioni.h"
#include "StatoCondiviso.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTest>

#include <sys/stat.h>

BancoArchiviazione::BancoArchiviazione()
    : m_programma(std::make_unique<ProgrammaDiProva>())
{
    // The clock is fixed before caricaModoServer runs, so any date computed while loading or
    // filing is the same on every run.
    ImpostaOrologio([] { return QDateTime(QDate(2006, 3, 1), QTime(10, 0)); });
    m_programma->caricaModoServer();
}

BancoArchiviazione::~BancoArchiviazione()
{
    // Passing an empty function undoes the clock set in the constructor, so other tests in the
    // process do not inherit it.
    ImpostaOrologio({});
}

QString BancoArchiviazione::stringa() const
{
    return Stato().StringaConnessione;
}

QString BancoArchiviazione::archivio() const
{
    return Stato().CartellaDocumenti;
}

QString BancoArchiviazione::sorgente(const QString &nome, const QByteArray &contenuto) const
{
    // If the file cannot be opened nothing is written, but the path is still returned.
    const QString percorso = m_sorgenti.filePath(nome);
    QFile f(percorso);
    if (f.open(QIODevice::WriteOnly))
        f.write(contenuto);
    return percorso;
}

QStringList BancoArchiviazione::fileArchivio() const
{
    // Hidden and system entries are included so dot-named work files and marks show up in
    // comparisons; sorting by name keeps the list stable between snapshots.
    return QDir(archivio()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

void BancoArchiviazione::esegui(const QString &sql, const QVariantList &valori) const
{
    Connessione c(stringa());
    c.Esegui(sql, valori);
}

QString BancoArchiviazione::valore(const QString &sql, const QVariantList &valori) const
{
    Connessione c(stringa(), Connessione::Accesso::SolaLettura);
    QSqlQuery q = c.Esegui(sql, valori);
    // No row and a Null first column both give a null QString, so callers cannot tell them apart.
    return q.next() && !q.value(0).isNull() ? q.value(0).toString() : QString();
}

QStringList BancoArchiviazione::righe(const QString &sql) const
{
    Connessione c(stringa(), Connessione::Accesso::SolaLettura);
    QSqlQuery q = c.Esegui(sql);
    QStringList elenco;
    while (q.next()) {
        QStringList campi;
        for (int i = 0; i < q.record().count(); ++i)
            campi.append(q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        elenco.append(campi.join(QLatin1Char('|')));
    }
    return elenco;
}

QString BancoArchiviazione::contatore() const
{
    // For Numero 3 and anno 2006 this gives "3/2006"; it is empty when Protocollo has no row.
    return valore(QStringLiteral("SELECT Numero || '/' || anno FROM Protocollo"));
}

QString BancoArchiviazione::collocazioneUccisaCambiata() const
{
    const QString posto = archivio() + QStringLiteral("/Progetti");
    ScriviFile(posto + QStringLiteral("/2006/offerta.pdf"), "archiviata");
    // The folder's lstat is taken before the user's change below, so the mark describes the folder
    // as the interrupted filing left it.
    struct stat st {};
    ::lstat(QFile::encodeName(posto).constData(), &st);
    const QString segno = archivio() + QStringLiteral("/.archiviazione-in-corso/.archivia-0123456789abcdef.tmp");
    ScriviFile(segno, QByteArray());
    // The mark stores the folder's stat entry and its tree taken now, so a later filing can
    // compare the folder against them.
    RegistroCollocazioni::Annota(segno, {QStringLiteral(".copie-in-corso/0123abcd/copia"), QStringLiteral("Progetti"),
                                         RegistroCollocazioni::VoceDi(st), QString(), RegistroCollocazioni::Voce(),
                                         RegistroCollocazioni::AlberoDi(posto)});
    // This file is added after the mark was written, so the folder no longer matches the recorded
    // tree.
    ScriviFile(posto + QStringLiteral("/2006/nota.txt"), "dell'utente");
    return QStringLiteral("Il contenuto di Progetti, collocato da un'archiviazione interrotta, è cambiato in seguito: "
                          "resta nella cartella dei documenti.");
}
