// Times a lookup over a large archive: the query read, the list filled and
// scrolled to its end, beside the limit: the same statement stepped through
// SQLite's C API. Usage: bench_zoziror [righe] [--png file] [--resta ms]
#include "CZozirorTabelle.h"
#include "Connessione.h"
#include "LarghezzeZoziror.h"
#include "RecordsetZoziror.h"
#include "SchemaDatabase.h"
#include "StringaConnessione.h"
#include "frmCercaTipoFatturazione.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTreeView>

#include <algorithm>
#include <cstdio>

#include <sqlite3.h>

namespace
{
const QString Sql = QStringLiteral(
    "SELECT Protocollo, DataArchivio, tipo, Argomento, Mittente, Dest, Stampa, IdAnagrafica FROM Posta ORDER BY DataArchivio, Protocollo");

void riempiArchivio(const QString &stringa, int righe)
{
    Connessione c(stringa);
    c.IniziaTransazione();
    const QStringList tipi = {"Fattura", "DDT", "Preventivo", "Contratto", "Lettera", "Ordine", "Offerta"};
    const QStringList nomi = {"Rossi S.p.A.", "Bianchi & Figli", "Verdi Costruzioni", "Studio Neri", "Ferri Trasporti srl",
                              "Comune di Pontevecchio", "Ufficio Acquisti"};
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT INTO Posta (Stampa, tipo, data, Protocollo, DataArchivio, Argomento, Mittente, Dest, IdAnagrafica)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate inizio(2015, 1, 1);
    for (int i = 0; i < righe; ++i) {
        const int anno = 2015 + i * 10 / righe;
        const QString protocollo = QStringLiteral("%1/%2").arg(i % 10000 + 1).arg(anno);
        const QString data = inizio.addDays(i * 3650LL / righe).toString(Qt::ISODate);
        q.addBindValue(QString(protocollo).replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral(".pdf"));
        q.addBindValue(tipi.at(i % tipi.size()));
        q.addBindValue(data);
        q.addBindValue(protocollo);
        q.addBindValue(data);
        q.addBindValue(QStringLiteral("Pratica %1 %2").arg(tipi.at(i % 5).toLower()).arg(i % 977));
        q.addBindValue(nomi.at(i % nomi.size()));
        q.addBindValue(nomi.at((i + 3) % nomi.size()));
        q.addBindValue(i % 500);
        if (!q.exec())
            throw ErroreDa(q.lastError());
    }
    c.ConfermaTransazione();
}

// The limit: the statement stepped through the C API, every cell read as text.
qint64 limite(const QString &percorso)
{
    QElapsedTimer t;
    t.start();
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_prepare_v2(db, Sql.toUtf8().constData(), -1, &st, nullptr);
    const int colonne = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < colonne; ++i)
            sqlite3_column_text(st, i);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return t.elapsed();
}

frmCercaTipoFatturazione *dialogo()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *f = qobject_cast<frmCercaTipoFatturazione *>(w);
        if (f && !f->scaricato())
            return f;
    }
    return nullptr;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int righe = 100000;
    QString png;
    int resta = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--png") && i + 1 < args.size())
            png = args.at(++i);
        else if (args.at(i) == QLatin1String("--resta") && i + 1 < args.size())
            resta = args.at(++i).toInt();
        else
            righe = args.at(i).toInt();
    }
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("dati.mdb"));
    CreaDatabase(percorso);
    const QString stringa = CostruisciStringaConnessione(percorso);
    riempiArchivio(stringa, righe);

    // The parts on their own.
    QElapsedTimer t;
    t.start();
    const RecordsetZoziror rs = RecordsetZoziror::Apri(stringa, Sql, {});
    const qint64 lettura = t.elapsed();
    t.restart();
    QTreeView prova;
    const QVector<int> larghezze = LarghezzeAdattate(rs, prova.font(), &prova);
    const qint64 misura = t.elapsed();
#ifdef NDEBUG
    out << "optimised build\n";
#else
    out << "debug build: an optimised build reads and fills about twice as fast\n";
#endif
    out << "rows " << rs.numeroRighe() << " x columns " << rs.numeroColonne() << "\n"
        << "  query read into texts: " << lettura << " ms\n"
        << "  column widths fitted:  " << misura << " ms\n";

    // The whole lookup as a user meets it.
    CZozirorTabelle z;
    z.setConnDatabase(stringa);
    z.setStringaSQL(Sql);
    t.restart();
    z.SetTitoloApplicazione(QStringLiteral("Seleziona il protocollo"));
    const qint64 carica = t.elapsed();
    z.AvviaZoziror();
    frmCercaTipoFatturazione *f = dialogo();
    auto *lista = f->findChild<QTreeView *>(QStringLiteral("Lista"));
    QElapsedTimer attesa;
    attesa.start();
    while (lista->model()->rowCount() != rs.numeroRighe() && attesa.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 finoAlleRighe = attesa.elapsed();
    t.restart();
    lista->repaint();
    lista->scrollToBottom();
    lista->repaint();
    lista->scrollToTop();
    lista->repaint();
    const qint64 scorri = t.elapsed();
    out << "lookup dialog:\n"
        << "  SetTitoloApplicazione (query opened and read): " << carica << " ms\n"
        << "  AvviaZoziror to rows listed: " << finoAlleRighe << " ms (of which 500 ms is the deliberate delay after activation)\n"
        << "  paint, scroll to the end and back:            " << scorri << " ms\n"
        << "  usable after " << carica + finoAlleRighe + scorri << " ms in all; " << carica + finoAlleRighe - 500 + scorri
        << " ms of work\n";
    const qint64 soglia = std::max<qint64>(1, std::min(limite(percorso), limite(percorso)));
    out << "limit, the statement stepped through the SQLite C API: " << soglia << " ms\n"
        << "ratio (work / limit): " << QString::number(double(carica + finoAlleRighe - 500 + scorri) / soglia, 'f', 2)
        << "\n";
    out.flush();

    if (!png.isEmpty() || resta > 0) {
        const QModelIndex riga = lista->model()->index(3, 0);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(riga).center());
        QTest::qWait(resta > 0 ? resta : 100);
        if (!png.isEmpty())
            f->grab().save(png);
    }
    f->Scarica();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return lista && finoAlleRighe < 10000 ? 0 : 1;
}
