/*
 * Builds the search menu from the Righe table. Each row pairs a small button with a selection bar
 * carrying the same text and help context. The button opens its window by name through
 * RegistroFinestre and is enabled only when that name is registered. Accompagna ties a search
 * window to the menu: it hides the menu's frame and records the window in a shared list of guarded
 * pointers. Each close then defers a check that reopens the menu only when that list is empty and
 * the main window is still showing.
 */
#include "frmMenuZoziror.h"

#include "AzioneSuEvento.h"
#include "BarraSelezione.h"
#include "ControlliRicerca.h"
#include "GuidaContestuale.h"
#include "RegistroFinestre.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// This is both the menu's object name and the name used to find or reopen it through the registry.
constexpr char NomeMenu[] = "frmMenuZoziror";

// pulsante and barra become the suffixes of cmdZoziror_N and barSel_N. guida is the help context,
// also stored as the bar's Tag.
struct Riga
{
    int pulsante;
    int barra;
    const char *testo;
    const char *finestra;
    int guida;
};

// Top to bottom; button and bar of a row carry different indexes.
constexpr Riga Righe[] = {
    {0, 0, "Zoziror Documenti contabili", "frmRistampa", 2200},
    {1, 5, "Zoziror per protocollo", "frmRicProtocollo", 2300},
    {2, 4, "Zoziror per data archiviazione", "frmRicDataArch", 2400},
    {3, 7, "Zoziror per tipo Documento", "frmRicTipoDoc", 2500},
    {4, 1, "Zoziror per argomento", "frmRicArgomento", 2600},
    {8, 8, "Zoziror per nome documento", "frmRicNomeDoc", 2700},
    {5, 6, "Zoziror Ulteriore Descrizione", "frmRicDescrizione", 2800},
    {6, 2, "Zoziror per Mittente", "frmRicMitt", 2850},
    {7, 3, "Zoziror per destinatario", "frmRicDest", 2900},
    {9, 9, "Zoziror email archiviate", "frmRicEmail", 2900},
    {10, 10, "Zoziror documenti trasporti", "frmRicTrasporti", 2900},
};

// The search windows open now; the menu stays hidden while there is one.
QList<QPointer<QWidget>> &ricercheAperte()
{
    // An entry turns null once its window is destroyed, and mostraMenu sweeps those out.
    static QList<QPointer<QWidget>> aperte;
    return aperte;
}

void mostraMenu(QWidget *ricerca)
{
    // The closing window and any destroyed ones leave the list first, so the emptiness test counts
    // only windows still open.
    ricercheAperte().removeAll(ricerca);
    ricercheAperte().removeAll(nullptr);
    // Deferred: when the main window is closing it closes its children first
    // and is hidden by the time this runs, so the menu is not brought back
    // to keep the program alive.
    QMdiArea *area = RegistroFinestre::Area();
    // The timer call is dropped if the area is destroyed first. Without an area, the application
    // object carries it.
    QObject *contesto = area ? static_cast<QObject *>(area) : QCoreApplication::instance();
    // conArea records whether there was an area at all. A null guarded pointer later then means
    // the area went away, not that it never existed.
    QTimer::singleShot(0, contesto, [area = QPointer<QMdiArea>(area), conArea = area != nullptr] {
        if (QCoreApplication::closingDown() || !ricercheAperte().isEmpty())
            return;
        if (conArea && (!area || !area->window()->isVisible()))
            return;
        RegistroFinestre::Apri(QLatin1String(NomeMenu));
    });
}
} // namespace

frmMenuZoziror::frmMenuZoziror(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QLatin1String(NomeMenu));
    setWindowTitle(QStringLiteral("Zoziror Documenti Archiviati"));
    ImpostaContestoGuida(this, 2000);
    RegistroFinestre::InAltoASinistraAllaPrimaApertura(this);

    auto *intestazione = IntestazioneRicerca(QStringLiteral("  Gestione Zoziror Documentale"), this, 1.4);

    auto *griglia = new QGridLayout;
    griglia->setHorizontalSpacing(6);
    griglia->setVerticalSpacing(4);
    int r = 0;
    // r counts grid rows in table order, unrelated to the button and bar indexes.
    for (const Riga &riga : Righe) {
        auto *pulsante = new QPushButton(this);
        pulsante->setObjectName(QStringLiteral("cmdZoziror_%1").arg(riga.pulsante));
        pulsante->setAccessibleName(QLatin1String(riga.testo));
        pulsante->setFixedSize(26, 22);
        const QString finestra = QLatin1String(riga.finestra);
        connect(pulsante, &QPushButton::clicked, this, [finestra] { RegistroFinestre::Apri(finestra); });
        // A row whose window is not registered gets a disabled button, and a disabled bar below.
        pulsante->setEnabled(RegistroFinestre::Registrata(finestra));

        auto *barra = new BarraSelezione(QLatin1String(riga.testo), this);
        barra->setObjectName(QStringLiteral("barSel_%1").arg(riga.barra));
        barra->setProperty("Tag", QString::number(riga.guida));
        ImpostaContestoGuida(barra, riga.guida);
        barra->setEnabled(pulsante->isEnabled());

        griglia->addWidget(pulsante, r, 0);
        griglia->addWidget(barra, r, 1);
        ++r;
    }

    QHBoxLayout *basso = RigaEsci(this, QStringLiteral("Esci"), QStringLiteral("cmdExit"));

    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(intestazione);
    colonna->addLayout(griglia);
    colonna->addStretch();
    colonna->addLayout(basso);
}

void frmMenuZoziror::Accompagna(QWidget *ricerca, MenuDurante menu)
{
    // Brings the menu back when the search window closes; the search windows
    // never refuse to close.
    AzioneSuEvento(ricerca, QEvent::Close, mostraMenu);
    // With Visibile, the window is not added to the list, so it never keeps the menu hidden. Its
    // close still schedules the reopening check.
    if (menu == MenuDurante::Visibile)
        return;
    ricercheAperte().append(ricerca);
    // Trova finds nothing when the menu is not open, and then there is no frame to hide.
    if (QWidget *finestra = RegistroFinestre::Trova(QLatin1String(NomeMenu)))
        RegistroFinestre::Cornice(finestra)->hide();
}
