// Writes the stored properties of the main window's vertical menu (groups,
// items, captions, keys and the toolbar's pictures) with the control's own
// WriteProperties. Run at build time; the program reads the file when the
// main window is created.
#include "FileProprieta.h"
#include "IconeComandi.h"
#include "PropertyBag.h"
#include "VerticalMenu.h"

#include <QApplication>
#include <QTextStream>

namespace
{
struct VoceMenu
{
    int gruppo;
    const char *titoloGruppo; // on the first item of a group
    const char *testo;
    const char *chiave;
    const char *icona; // toolbar key of the picture
};

constexpr VoceMenu Voci[] = {
    {1, "Archivia Documenti", "Archivia Documenti", "Archiviazione", "Archivia"},
    {1, nullptr, "Archivia Cartella", "", "ArchiviaFolder"},
    {1, nullptr, "Archivia da Scanner", "Importa_Doc", "ArchiviaOttico"},
    {1, nullptr, "Modif. Archiviazione", "", "ModArch"},
    {1, nullptr, "Archivia email", "email", "email"},
    {1, nullptr, "Archivia Trasporti", "Trasporti", "trasporti"},
    {2, "Zoziror visualizza", "Zoziror visualizza", "Zoziror", "Ristampa"},
    {2, nullptr, "Crea Lista documenti", "", "SelStampe"},
    {3, "Anagrafica Contatti", "Anagrafica", "Anagrafica", "Anagrafica"},
    {4, "Impostazioni", "Imposta programma", "Impostazioni", "Impostazioni"},
    {5, "Uscita", "Esci", "", "Uscita"},
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream errori(stderr);
    if (argc != 2) {
        errori << "uso: scrivi_menu_principale FILE\n";
        return 2;
    }
    // In a panel, as in the main window: the item pictures are stored.
    QWidget picPrincipal;
    auto *vMenu = new VerticalMenu(&picPrincipal);
    vMenu->InitProperties();
    vMenu->setMenusMax(5);
    int voce = 0;
    for (const VoceMenu &v : Voci) {
        if (v.titoloGruppo) {
            vMenu->setMenuCurrent(v.gruppo);
            vMenu->setMenuCaption(QString::fromUtf8(v.titoloGruppo));
            voce = 0;
        }
        ++voce;
        if (voce > vMenu->MenuItemsMax())
            vMenu->setMenuItemsMax(voce);
        vMenu->setMenuItemCurrent(voce);
        vMenu->setMenuItemCaption(QString::fromUtf8(v.testo));
        vMenu->setMenuItemKey(QString::fromUtf8(v.chiave));
        vMenu->setMenuItemIcon(IconaComando(QLatin1String(v.icona)).pixmap(32, 32).toImage());
    }
    vMenu->setMenuCurrent(1);
    PropertyBag bag;
    vMenu->WriteProperties(bag);
    QString errore;
    if (!SalvaProprieta(QString::fromLocal8Bit(argv[1]), bag, &errore)) {
        errori << errore << '\n';
        return 1;
    }
    return 0;
}
