/*
 * Points the shared state at a temporary program folder for the object's lifetime.
 * caricaModoServer writes a settings text and loads it.
 */
#include "ProgrammaDiProva.h"

#include "Impostazioni.h"
#include "StatoCondiviso.h"

#include <QFile>
#include <QTest>

ProgrammaDiProva::ProgrammaDiProva()
{
    InizializzaStato(m_dir.path());
}

ProgrammaDiProva::~ProgrammaDiProva()
{
    // The shared state is cleared here, before the temporary folder itself is deleted.
    InizializzaStato(QString());
}

void ProgrammaDiProva::scriviImpostazioni(const QByteArray &testo) const
{
    QFile f(Stato().FileImpostazioni);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

void ProgrammaDiProva::caricaModoServer() const
{
    scriviImpostazioni("[Percorsi]\nCollegaSorvena=0\n");
    QVERIFY(LeggiImpostazioni());
}
