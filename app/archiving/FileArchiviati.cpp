/*
 * Matches files against committed archive rows by name and by real location, and deletes the files
 * that no row claims.
 */
#include "FileArchiviati.h"

#include "Connessione.h"
#include "Errore.h"
#include "Percorsi.h"
#include "StringaConnessione.h"

#include <QFile>
#include <QFileInfo>

bool RiferitoDaUnaRiga(const QString &percorsoDatabase, const QString &cartellaArchivio, const QString &nome,
                       const QString &percorsoFile)
{
    Connessione lettura(CostruisciStringaConnessione(percorsoDatabase), Connessione::Accesso::SolaLettura);
    // Rows are picked by Stampa alone; several may share it, so each row's folder is compared in
    // turn.
    QSqlQuery q = lettura.Esegui(QStringLiteral("SELECT Percorso, Stampa FROM Posta WHERE Stampa = ?"), {nome});
    while (q.next()) {
        const QString cartella = q.value(0).toString();
        if (StessoFile(UnisciPercorso(cartella.isEmpty() ? cartellaArchivio : cartella, q.value(1).toString()),
                       percorsoFile))
            return true;
    }
    return false;
}

void EliminaNonArchiviati(const QStringList &file, const QString &percorsoDatabase, const QString &cartellaArchivio)
{
    for (const QString &percorso : file) {
        try {
            // A new read-only connection is opened for each file checked.
            if (RiferitoDaUnaRiga(percorsoDatabase, cartellaArchivio, QFileInfo(percorso).fileName(), percorso))
                continue;
        } catch (const Errore &) {
            continue;
        }
        QFile::remove(percorso);
    }
}
