/*
 * Tests ScansioneSane against a fake SANE driver made of plain functions put into a LibreriaSane
 * table. All of them share one Driver through g_driver, which each test points at its own local
 * Driver before the scan is created. Avvia records the start and wakes waiters. Leggi hands out
 * 4-byte rows of 0x80 until righeDaDare are given, then returns dopoLeRighe or blocks until a
 * cancel. Cancella counts cancels and records the time of the first. The tests check the result
 * code, that exactly one cancel was sent, and for scans that read no data, how long after the
 * start the cancel came.
 */
#include "LibreriaSane.h"
#include "ScansioneSane.h"

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace
{
using Orologio = std::chrono::steady_clock;

// A driver that notes when a scan started and when it was cancelled. Some
// real drivers kill their reader thread asynchronously on cancel, and one
// killed during its start-up leaves the allocator locked: a cancel before any
// data must give the reader time to start.
struct Driver
{
    // Guards every field below, because the test thread and the thread blocked in Leggi both touch
    // them.
    std::mutex mutex;
    // Notified on each start and on each cancel; a blocked read and annullaAppenaAvviata wait on
    // it.
    std::condition_variable cambiato;
    // Number of 4-byte rows Leggi hands out before it turns to dopoLeRighe or blocks.
    int righeDaDare = 0;
    SANE_Status dopoLeRighe = SANE_STATUS_EOF;
    bool bloccaLaLettura = false; // the read waits for a cancel
    // Reset to zero by each start, so counting begins again with every scan.
    int righeDate = 0;
    // Counts every cancel, including any sent while the scan is closed; the tests require exactly
    // one.
    int cancellazioni = 0;
    bool avviata = false;
    Orologio::time_point avvio;
    // Time of the first cancel only; Cancella leaves it unchanged on later calls.
    Orologio::time_point cancellazione;
};
// The driver functions receive no context pointer, so they reach the shared state through this; it
// must point at a live Driver before any of them is called.
Driver *g_driver = nullptr;
// Only its address is used, as the handle given back on open.
int g_handle = 0;

SANE_Status Apri(SANE_String_Const, SANE_Handle *h)
{
    *h = &g_handle;
    return SANE_STATUS_GOOD;
}
void Chiudi(SANE_Handle) {}
SANE_Status Parametri(SANE_Handle, SANE_Parameters *p)
{
    *p = SANE_Parameters{SANE_FRAME_GRAY, SANE_TRUE, 4, 4, 2, 8};
    return SANE_STATUS_GOOD;
}
SANE_Status Avvia(SANE_Handle)
{
    std::lock_guard blocco(g_driver->mutex);
    g_driver->avvio = Orologio::now();
    g_driver->avviata = true;
    g_driver->righeDate = 0;
    g_driver->cambiato.notify_all();
    return SANE_STATUS_GOOD;
}
SANE_Status Leggi(SANE_Handle, SANE_Byte *dati, SANE_Int massimo, SANE_Int *letti)
{
    std::unique_lock blocco(g_driver->mutex);
    *letti = 0;
    // Gives one whole row per call, and only when the buffer can hold its 4 bytes; otherwise the
    // call falls through to the end-of-rows handling.
    if (g_driver->righeDate < g_driver->righeDaDare && massimo >= 4) {
        std::memset(dati, 0x80, 4);
        *letti = 4;
        ++g_driver->righeDate;
        return SANE_STATUS_GOOD;
    }
    if (g_driver->bloccaLaLettura) {
        // Because of the predicate, a cancel that came before the wait ends it at once instead of
        // being missed.
        g_driver->cambiato.wait(blocco, [] { return g_driver->cancellazioni > 0; });
        return SANE_STATUS_CANCELLED;
    }
    return g_driver->dopoLeRighe;
}
void Cancella(SANE_Handle)
{
    std::lock_guard blocco(g_driver->mutex);
    if (++g_driver->cancellazioni == 1)
        g_driver->cancellazione = Orologio::now();
    g_driver->cambiato.notify_all();
}

LibreriaSane LibreriaFinta()
{
    LibreriaSane l;
    l.open = Apri;
    l.close = Chiudi;
    l.get_parameters = Parametri;
    l.start = Avvia;
    l.read = Leggi;
    l.cancel = Cancella;
    return l;
}

// Milliseconds from the start to the first cancel.
qint64 DaAvvioACancellazione(const Driver &d)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(d.cancellazione - d.avvio).count();
}
} // namespace

class TestScansione : public QObject
{
    Q_OBJECT

private slots:
    void cancellazioneDopoLAvvioDelLettore_data()
    {
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("stato");
        QTest::addColumn<int>("esito");
        QTest::addColumn<bool>("attende");
        // The two rows that end before any data expect the cancel to come late after the start.
        // After one row no delay is checked, and two rows give the full 4x2 image.
        QTest::newRow("fine senza dati") << 0 << int(SANE_STATUS_EOF) << int(TWAIN_IMMAGINE_INCOMPLETA) << true;
        QTest::newRow("inceppato subito") << 0 << int(SANE_STATUS_JAMMED) << int(TWAIN_INCEPPATO) << true;
        QTest::newRow("inceppato dopo i dati") << 1 << int(SANE_STATUS_JAMMED) << int(TWAIN_INCEPPATO) << false;
        QTest::newRow("immagine intera") << 2 << int(SANE_STATUS_EOF) << int(TWAIN_OK) << false;
    }
    void cancellazioneDopoLAvvioDelLettore()
    {
        QFETCH(int, righe);
        QFETCH(int, stato);
        QFETCH(int, esito);
        QFETCH(bool, attende);
        Driver driver;
        driver.righeDaDare = righe;
        driver.dopoLeRighe = SANE_Status(stato);
        // Set before the scan exists, since every driver call goes through it.
        g_driver = &driver;
        LibreriaSane sane = LibreriaFinta();
        {
            // The inner scope destroys the scan before the cancel count is read, so a cancel sent
            // while it closes is counted too.
            ScansioneSane scansione(sane);
            QCOMPARE(scansione.Apri(QStringLiteral("finto")), int(TWAIN_OK));
            QImage immagine;
            QCOMPARE(scansione.Acquisisci(immagine), esito);
            // An image is returned only together with TWAIN_OK.
            QCOMPARE(immagine.isNull(), esito != TWAIN_OK);
        }
        // Exactly one cancel, also through the closing.
        QCOMPARE(driver.cancellazioni, 1);
        // The lower bound is checked only for rows flagged attende; the failure message shows the
        // measured milliseconds.
        if (attende)
            QVERIFY2(DaAvvioACancellazione(driver) >= 290, qPrintable(QString::number(DaAvvioACancellazione(driver))));
    }

    // "Annulla" pressed as the scan starts, while the read waits for data.
    void annullaAppenaAvviata()
    {
        Driver driver;
        // With no rows to give, every read blocks until a cancel arrives.
        driver.bloccaLaLettura = true;
        g_driver = &driver;
        LibreriaSane sane = LibreriaFinta();
        ScansioneSane scansione(sane);
        QCOMPARE(scansione.Apri(QStringLiteral("finto")), int(TWAIN_OK));
        int risultato = -1;
        // Acquisisci blocks in the read, so it runs on its own thread; risultato is read only
        // after join.
        std::thread lavoro([&] {
            QImage immagine;
            risultato = scansione.Acquisisci(immagine);
        });
        {
            std::unique_lock blocco(driver.mutex);
            // Waits until Avvia has run, so that Annulla comes after the start.
            driver.cambiato.wait(blocco, [&driver] { return driver.avviata; });
        }
        // Runs while the other thread is blocked in Leggi. The read can only return after a
        // cancel, so the join below completes only once Annulla has caused one.
        scansione.Annulla();
        lavoro.join();
        QCOMPARE(risultato, int(TWAIN_ANNULLATO));
        QCOMPARE(driver.cancellazioni, 1);
        // The same minimum delay from the start applies when the cancel comes from the user.
        QVERIFY2(DaAvvioACancellazione(driver) >= 290, qPrintable(QString::number(DaAvvioACancellazione(driver))));
    }
};

// No widgets are shown here, so no GUI application is created.
QTEST_GUILESS_MAIN(TestScansione)
#include "test_scansione.moc"
